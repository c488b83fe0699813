// The thread file, utas.config: every thread, its main tweet named by id and its continuations.
// Read after the tweet file, from which each main tweet is rebuilt.
//
// Format (the line rules of every file are in configline.hpp; man/ciprik.5 sets it out for
// users, and a test checks its examples against this writer). With T threads:
//
//   T                    count: the number of threads written (an empty entry of the list is
//                        left out)
//   per thread, in id order (a thread's id is its position, from 1):
//     m                  number: the main tweet's id, a loaded tweet; one thread per tweet at
//                        most
//     S                  count: the continuations
//     per continuation, 3 lines, in thread order:
//       text             text
//       author           author
//       datetime         date-time
//
// The main tweet's author, date-time and text are not stored: they are the tweet's as loaded. A
// loaded list starts with LOADED_THREAD_SLOTS entries and grows as appending the T threads one by
// one would grow it.
// Damage, besides what every file refuses: "kicauan tidak dikenal", "utas kedua untuk kicauan
// yang sama".
#pragma once

bool WriteUtasConfig(const char* path);
// Replaces the thread list and IDUtas.
bool ReadUtasConfig(const char* path);
