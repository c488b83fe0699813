// The node pool: nodes are distinct, aligned and whole across blocks, a node given back is the
// next one taken, and the sanitizer build's malloc path behaves the same from outside.
#include "state/nodepool.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct Node {
    char bytes[613];  // not a multiple of 8
    int id;
};

void fillAndCheck(bool pooled) {
    NodePool pool(sizeof(Node), pooled);
    // More nodes than one block holds, so the pool moves on to further blocks.
    constexpr int COUNT = 40000;
    std::vector<Node*> nodes;
    for (int i = 0; i < COUNT; i++) {
        Node* n = static_cast<Node*>(pool.take());
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(n) % alignof(Node), 0u);
        memset(n->bytes, i & 0x7F, sizeof n->bytes);
        n->id = i;
        nodes.push_back(n);
    }
    std::set<Node*> distinct(nodes.begin(), nodes.end());
    EXPECT_EQ(distinct.size(), nodes.size());
    for (int i = 0; i < COUNT; i++) {
        ASSERT_EQ(nodes[i]->id, i);
        ASSERT_EQ(nodes[i]->bytes[0], static_cast<char>(i & 0x7F));
        ASSERT_EQ(nodes[i]->bytes[sizeof nodes[i]->bytes - 1], static_cast<char>(i & 0x7F));
    }
    pool.give(nullptr);
    for (Node* n : nodes) pool.give(n);
}

TEST(NodePool, NodesAreDistinctAlignedAndWholeAcrossBlocks) {
    fillAndCheck(true);
    fillAndCheck(false);
}

TEST(NodePool, ANodeGivenBackIsTakenAgain) {
    NodePool pool(sizeof(Node), true);
    void* a = pool.take();
    void* b = pool.take();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    pool.give(a);
    pool.give(b);
    EXPECT_EQ(pool.take(), b);
    EXPECT_EQ(pool.take(), a);
    void* c = pool.take();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

// The address space left is too small for a block of huge pages but not for a node.
TEST(NodePool, ANodeIsTakenWhenNoBlockCanBeMapped) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        FILE* statm = fopen("/proc/self/statm", "r");
        if (statm == nullptr || fscanf(statm, "%ld", &pages) != 1)
            _exit(2);
        fclose(statm);
        NodePool pool(sizeof(Node), true);
        rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        struct rlimit limit = {used + (rlim_t{4} << 20), used + (rlim_t{4} << 20)};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(2);
        Node* n = static_cast<Node*>(pool.take());
        if (n == nullptr)
            _exit(1);
        n->id = 7;
        pool.give(n);
        _exit(pool.take() == n ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A buffer grown from a few slots past the size where it becomes a mapping, and on in small
// steps as a list grows, keeps every slot written so far; so does the malloc path.
void growAndCheck(bool mapped) {
    constexpr size_t STEP = 50 * 613;
    constexpr int STEPS = 200;  // about 6 MB: malloc first, then a mapping grown many times
    unsigned char* buffer = static_cast<unsigned char*>(takeSlots(100, mapped));
    ASSERT_NE(buffer, nullptr);
    memset(buffer, 0xA5, 100);
    size_t size = 100;
    for (int i = 1; i <= STEPS; i++) {
        unsigned char* grown =
            static_cast<unsigned char*>(resizeSlots(buffer, size + STEP, mapped));
        ASSERT_NE(grown, nullptr);
        buffer = grown;
        memset(buffer + size, i & 0xFF, STEP);
        size += STEP;
    }
    for (size_t b = 0; b < 100; b++) ASSERT_EQ(buffer[b], 0xA5);
    for (int i = 1; i <= STEPS; i++) {
        size_t from = 100 + static_cast<size_t>(i - 1) * STEP;
        ASSERT_EQ(buffer[from], i & 0xFF);
        ASSERT_EQ(buffer[from + STEP - 1], i & 0xFF);
    }
    giveSlots(buffer);
}

TEST(SlotBuffers, GrowingKeepsEverySlot) {
    growAndCheck(true);
    growAndCheck(false);
    giveSlots(nullptr);
    void* fresh = resizeSlots(nullptr, 8 << 20, true);
    ASSERT_NE(fresh, nullptr);
    giveSlots(fresh);
}

// Growing a mapped buffer leaves it one mapping, however often it grows: the kernel can then move
// or extend it without copying a byte.
TEST(SlotBuffers, AMappedBufferStaysOneMapping) {
    size_t size = size_t{4} << 20;
    void* buffer = takeSlots(size, true);
    ASSERT_NE(buffer, nullptr);
    for (int i = 1; i <= 100; i++) {
        size += 30000;
        void* grown = resizeSlots(buffer, size, true);
        ASSERT_NE(grown, nullptr);
        buffer = grown;
        static_cast<char*>(buffer)[size - 1] = 1;
    }
    uintptr_t at = reinterpret_cast<uintptr_t>(buffer);
    FILE* maps = fopen("/proc/self/maps", "r");
    ASSERT_NE(maps, nullptr);
    char line[512];
    bool whole = false;
    while (fgets(line, sizeof line, maps) != nullptr) {
        unsigned long from, to;
        if (sscanf(line, "%lx-%lx", &from, &to) == 2 && from <= at && at < to)
            whole = at + size <= to;
    }
    fclose(maps);
    EXPECT_TRUE(whole);
    giveSlots(buffer);
}

}  // namespace
