// The index of one block's replies by id: every id added is found with its node, across the
// growth of the table and whatever the ids are; a new block forgets the ids of the one before.
#include "persistence/replyindex.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// Ids as a block can hold them: small and large, negative ones (no reader adds them, the index
// does not care), and runs that fall on the same slots.
std::vector<int> blockIds() {
    std::vector<int> ids = {INT_MIN, -1, 0, INT_MAX, 1, 2, 3};
    for (int i = 1; i <= 1000; i++) ids.push_back(i * 64 + 7);
    for (int i = 1; i <= 300; i++) ids.push_back(-i * 1024);
    return ids;
}

TEST(ReplyIndex, FindsEveryIdAddedWithItsNodeAcrossGrowth) {
    std::vector<int> ids = blockIds();
    auto nodes = std::make_unique<TreeNode[]>(ids.size());
    ReplyIndex index;
    index.startBlock();
    for (size_t i = 0; i < ids.size(); i++) {
        EXPECT_EQ(index.find(ids[i]), nullptr) << ids[i];
        index.add(ids[i], &nodes[i]);
        ReplyIndex::Entry* e = index.find(ids[i]);
        ASSERT_NE(e, nullptr) << ids[i];
        EXPECT_EQ(e->node, &nodes[i]);
        EXPECT_EQ(e->lastChild, nullptr);
        // The last reply of a node is kept in its entry through every later add.
        if (i > 0)
            index.find(ids[i - 1])->lastChild = &nodes[i];
    }
    for (size_t i = 0; i < ids.size(); i++) {
        ReplyIndex::Entry* e = index.find(ids[i]);
        ASSERT_NE(e, nullptr) << ids[i];
        EXPECT_EQ(e->node, &nodes[i]);
        EXPECT_EQ(e->lastChild, i + 1 < ids.size() ? &nodes[i + 1] : nullptr);
    }
    EXPECT_EQ(index.find(5), nullptr);
    EXPECT_EQ(index.find(64 * 1001 + 7), nullptr);
}

TEST(ReplyIndex, ANewBlockForgetsTheIdsOfTheOneBefore) {
    std::vector<int> ids = blockIds();
    auto nodes = std::make_unique<TreeNode[]>(ids.size());
    ReplyIndex index;
    index.startBlock();
    for (size_t i = 0; i < ids.size(); i++) index.add(ids[i], &nodes[i]);

    // A small block after a large one, then many small blocks: only the current block counts.
    TreeNode mine[2];
    for (int block = 0; block < 500; block++) {
        index.startBlock();
        for (int id : ids) ASSERT_EQ(index.find(id), nullptr) << "block " << block << " id " << id;
        index.add(1, &mine[0]);
        index.add(block + 2, &mine[1]);
        ASSERT_NE(index.find(1), nullptr);
        EXPECT_EQ(index.find(1)->node, &mine[0]);
        EXPECT_EQ(index.find(block + 2)->node, &mine[1]);
    }
}

}  // namespace
