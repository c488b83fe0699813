// The replies of one block of the reply file by id: a hash index from reply id to its tree node
// and the node's last reply so far, so that the reader attaches every reply in constant time
// however long its sibling list grows.
#pragma once

#include <cstddef>
#include <vector>

#include "replies/treebalasan.hpp"

class ReplyIndex {
  public:
    struct Entry {
        TreeNode* node;
        TreeNode* lastChild;  // the last reply attached to node, null while it has none
        int id;
    };

    // Starts a block (the first one too, before any find): forgets every id of the block
    // before. Slots of earlier blocks are told apart by their
    // generation, so a new block costs nothing to start however large the last one was.
    void startBlock();
    // The entry of id in this block, null when id was not added since startBlock. Inline: the
    // reader asks twice for every reply.
    Entry* find(int id) {
        size_t mask = slots_.size() - 1;
        for (size_t i = hash(id) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.generation != generation_)
                return nullptr;
            if (s.id == id)
                return &entries_[s.entry];
        }
    }
    // Adds id (not in the block yet) for node. Entries found before are no longer valid after an
    // add.
    void add(int id, TreeNode* node);

  private:
    struct Slot {
        int id;
        unsigned generation;
        int entry;
    };

    static size_t hash(int id) {
        return static_cast<size_t>(static_cast<unsigned>(id) * 2654435761u);
    }
    void place(int id, int entry);
    void rehash(size_t size);

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    unsigned generation_ = 0;
};
