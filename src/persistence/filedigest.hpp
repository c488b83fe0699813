// The digest that a commit mark gives of each file of a save: a 64-bit mix of the file's bytes,
// block by block at fixed offsets, so that the same bytes give the same digest whether they are
// read back from the file or taken as they are written.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t DIGEST_BLOCK = size_t{1} << 16;
constexpr uint64_t DIGEST_SEED = 0x2545F4914F6CDD1DULL;

// The digest so far (DIGEST_SEED for none) with one more block: DIGEST_BLOCK bytes, or fewer for
// the file's last.
uint64_t digestBlock(uint64_t h, const unsigned char* p, size_t n);
