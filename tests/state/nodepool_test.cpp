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

}  // namespace
