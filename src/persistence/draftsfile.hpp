// The draft file, draf.config: the draft stack of every user that has drafts. Read after the
// user file, whose users it names; the user file leaves every stack empty.
//
// Format (the line rules of every file are in configline.hpp; man/ciprik.5 sets it out for
// users, and a test checks its examples against this writer). With U users that have drafts:
//
//   U                    count: the number of blocks, as many as the stacks written
//   per user with drafts, in user id order:
//     "nama D"           the user's name (escaped as a text), one blank, and D, the number of
//                        drafts, at least 1. A name may hold blanks: D is what follows the last
//                        one.
//     per draft, 2 lines, from the top of the stack (the newest) down:
//       text             text
//       datetime         date-time
//
// Damage, besides what every file refuses: "kepala blok draf tanpa spasi", "blok tanpa draf",
// "pengguna tidak dikenal" (the header's name), "blok draf kedua untuk pengguna yang sama", and
// a count after the blank that is no number ("bukan bilangan") or negative ("jumlah negatif").
#pragma once

// Writes the stacks as they are, read in place: neither copied nor changed.
bool WriteDrafConfig(const char* path);
// Replaces every loaded user's draft stack and BanyakPenggunaDenganDraf.
bool ReadDrafConfig(const char* path);
