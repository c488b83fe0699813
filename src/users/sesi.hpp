// The session: whether somebody is logged in, and the logged-in user's copy of his record
// (currentPengguna), which follows his slot in the user table.
#pragma once

#include "users/liststatikpengguna.hpp"

// The one refusal of a command to somebody not logged in: prints "Maaf, anda belum login!" and
// gives true when nobody is logged in; gives false, printing nothing, otherwise.
bool tolakBelumLogin();
// The logged-in user's slot in the user table, or null when the copy names nobody there.
Pengguna* slotCurrentPengguna();
// A change to the logged-in user is written into his slot; this refreshes the copy from it.
void syncCurrentPengguna();
