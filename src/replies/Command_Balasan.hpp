// The reply commands: reply to a tweet or a reply, list a tweet's replies, delete one's own.
#pragma once

void BALAS(int idKicau, int idBalasan);
void BALASAN(int idKicau);
void HAPUS_BALASAN(int idKicau, int idBalasan);
