/*
 * Keeps a block's replies in a list and finds them by linear probing in a slot table reused across
 * blocks.
 */
#include "persistence/replyindex.hpp"

void ReplyIndex::startBlock() {
    entries_.clear();
    if (slots_.empty())
        slots_.assign(64, Slot{0, 0, 0});
    // After a wrap old marks could match again, so all return to 0, which no block uses.
    if (++generation_ == 0) {
        for (Slot& s : slots_) s.generation = 0;
        generation_ = 1;
    }
}

void ReplyIndex::add(int id, TreeNode* node) {
    entries_.push_back(Entry{node, nullptr, id});
    // At most half the slots are in use, so every probe ends at a free slot.
    if (entries_.size() * 2 > slots_.size()) {
        // The 33rd entry gives 66 > 64, hence 128 slots; rehash places the new entry too.
        rehash(slots_.size() * 2);
    } else {
        place(id, static_cast<int>(entries_.size() - 1));
    }
}

void ReplyIndex::place(int id, int entry) {
    // Masking needs a power of two: 64, then its doublings.
    size_t mask = slots_.size() - 1;
    size_t i = hash(id) & mask;
    while (slots_[i].generation == generation_) i = (i + 1) & mask;
    slots_[i] = Slot{id, generation_, entry};
}

void ReplyIndex::rehash(size_t size) {
    slots_.assign(size, Slot{0, 0, 0});
    generation_ = 1;
    for (size_t e = 0; e < entries_.size(); e++) place(entries_[e].id, static_cast<int>(e));
}
