// The tweet file, kicauan.config: every tweet, in id order. A tweet's id is its position, so
// the replies and threads, which name tweets by id, are read after it.
//
// Format (the line rules of every file are in configline.hpp; man/ciprik.5 sets it out for
// users, and a test checks its examples against this writer). With n tweets:
//
//   n                    count
//   per tweet, 5 lines, ids 1 to n:
//     id                 number: the tweet's position, written as such; read but not used, so
//                        the k-th tweet of the file becomes tweet k
//     text               text
//     likes              count
//     author             author: the name of a loaded user
//     datetime           date-time
//
// The reply counter is not stored: the reply file restores it. A loaded list starts with
// LOADED_TWEET_SLOTS slots and has the capacity that appending the n tweets one by one gives it.
// Damage: only what every file refuses.
#pragma once

bool WriteKicauanConfig(const char* path);
// Replaces the tweet list and CURRENT_ID_KICAUAN.
bool ReadKicauanConfig(const char* path);
