// The reply file, balasan.config: the reply tree of every tweet that has replies, with every
// reply's stored id. Read after the tweet file, whose tweets it names.
//
// Format (the line rules of every file are in configline.hpp; man/ciprik.5 sets it out for
// users, and a test checks its examples against this writer). With K tweets that have
// replies:
//
//   K                    count: the number of blocks, as many as the trees written
//   per tweet with replies, in increasing tweet id:
//     t                  number: the tweet's id, a loaded tweet; one block per tweet at most
//     R                  count: the replies in the tree at every depth, at least 1
//     per reply, 4 lines, in walk order (below):
//       "parentId id"    two numbers and one blank between: the id of the reply it answers,
//                        -1 for a reply to the tweet itself, and its own id, above 0 and not
//                        repeated in the block
//       text             text
//       author           author
//       datetime         date-time
//
// Walk order: a reply, then the replies of its next sibling's walk, then its own replies. So
// the replies to the tweet come first, in their order, and every reply comes after the one it
// answers: the reader appends each as the last reply of its parent and rebuilds the same tree.
// A tweet's reply counter becomes the largest id of its block, so the ids of deleted replies,
// which are not stored, are never given again.
//
// Damage, besides what every file refuses: "kicauan tidak dikenal", "blok balasan kedua untuk
// kicauan yang sama", "blok tanpa balasan", "baris id balasan tidak sah", "id balasan bukan
// bilangan positif", "id balasan berulang", and "balasan induk tidak ada sebelumnya" (a parent
// that is not an earlier reply of the block).
#pragma once

#include <cstdio>

#include "replies/treebalasan.hpp"

bool WriteBalasanConfig(const char* path);
// Writes the replies of t in walk order; nothing for an empty tree. Kept for the interface the
// system defines: the writer above walks every tree itself.
void WriteBalasanToFile(Tree t, FILE* f);
// Replaces the reply table (one slot per slot of the tweet list) and
// JUMLAH_KICAUAN_DENGAN_BALASAN, and sets the reply counter of every tweet with replies.
bool ReadBalasanConfig(const char* path);
// Splits a reply's first line, "parentId id"; false when it is not two numbers and one blank.
bool parseId(int* parentId, int* id, const char* line, int length);
