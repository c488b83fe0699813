// Lookups by name over the user table, the friendship test behind every privacy rule, and the
// YA/TIDAK question that several dialogues share.
#pragma once

#include "users/pengguna.hpp"

int getIdPengguna(Word nama);
Pengguna* getPengguna(Word nama);
bool isBerteman(Word namaA, Word namaB);
