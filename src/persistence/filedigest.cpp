/*
 * Folds one block into a running 64-bit digest, eight bytes at a time, then the leftover bytes and
 * the block's length.
 */
#include "persistence/filedigest.hpp"

#include <cstring>

namespace {
uint64_t mix(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}
}  // namespace

uint64_t digestBlock(uint64_t h, const unsigned char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = mix(h, w);
    }
    uint64_t tail = 0;
    for (size_t k = 0; i + k < n; k++) tail |= static_cast<uint64_t>(p[i + k]) << (8 * k);
    // Without n, tails 41 and 41 00 (hex) would both pack to 0x41 and give one digest.
    return mix(mix(h, tail), n);
}
