// Who may see a user's content: the friendship test by name and the privacy rule built on it.
// It stands above the user table and the friend graph, and every content command asks it.
#pragma once

#include "users/liststatikpengguna.hpp"

// Symmetric; every user is his own friend; false when either name is not a registered user.
bool isBerteman(const Word& namaA, const Word& namaB);
// The privacy rule of tweets, replies and threads: content by author is closed to the logged-in
// user when author's account is private and the two are not friends. An author outside the user
// table (only a damaged file holds one) counts as a stranger with a public account.
bool isTertutupBagiPengguna(const Word& author);
