// The thread commands: make a thread, insert and delete continuations, print a thread.
#pragma once

void UTAS(int idKicau);
void SAMBUNG_UTAS(int idUtas, int position);
void HAPUS_UTAS(int idUtas, int position);
void CETAK_UTAS(int idUtas);
