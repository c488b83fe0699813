// Lookups by name over the user table, the friendship test behind every privacy rule, and the
// YA/TIDAK question that several dialogues share.
#pragma once

#include "users/pengguna.hpp"

int getIdPengguna(Word nama);      // -1 when no registered user has that name
Pengguna* getPengguna(Word nama);  // null when no registered user has that name
// Symmetric; every user is his own friend; false when either name is not a registered user.
bool isBerteman(Word namaA, Word namaB);
// The privacy rule of tweets, replies and threads: content by author is closed to the logged-in
// user when author's account is private and the two are not friends. An author outside the user
// table (only a damaged file holds one) counts as a stranger with a public account.
bool isTertutupBagiPengguna(Word author);
