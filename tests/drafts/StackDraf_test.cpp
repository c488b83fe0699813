// The draft stack and the rule behind BanyakPenggunaDenganDraf.
#include "drafts/StackDraf.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"

namespace {

// Checks a linked stack of drafts through push, pop, reverse, copy and display, along with one
// global counter of the stacks that hold at least one draft. The helpers build drafts that differ
// in text and minute and read a stack back as plain texts, top first. Because all stacks share the
// counter, a test that fills a second stack empties it again, while the fixture frees the stack it
// owns.
Draf draf(const std::string& text, int minute = 0) {
    DATETIME d;
    CreateDATETIME(&d, 1, 2, 2024, 10, minute, 0);
    return CreateDraf(W(text), d);
}

// Walks the nodes through a copy of the head pointer, so the caller's stack is not popped or
// moved.
std::vector<std::string> texts(StackDraf s) {
    std::vector<std::string> out;
    for (NodeDraf* p = s; p != nullptr; p = p->next) out.push_back(S(p->info.text));
    return out;
}

class StackDrafTest : public StateTest {
  protected:
    StackDraf s = nullptr;
    void TearDown() override {
        // Tests may leave drafts in s, so its nodes are freed before the base fixture tears down.
        freeStackDraf(&s);
        StateTest::TearDown();
    }
};

TEST_F(StackDrafTest, PushAndPopFollowTheCounterRule) {
    CreateStackDraf(&s);
    EXPECT_TRUE(isEmptyStackDraf(s));
    EXPECT_EQ(lengthStackDraf(s), 0);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);

    ASSERT_TRUE(SimpanDraf(&s, draf("a")));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);  // the first push raises it
    ASSERT_TRUE(SimpanDraf(&s, draf("b")));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);  // a second push does not
    EXPECT_EQ(lengthStackDraf(s), 2);
    EXPECT_EQ(texts(s), (std::vector<std::string>{"b", "a"}));

    Draf out;
    DeleteDraf(&s, &out);
    EXPECT_EQ(S(out.text), "b");
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);  // popping from two does not lower it
    DeleteDraf(&s, &out);
    EXPECT_EQ(S(out.text), "a");
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);  // popping the last one does
    EXPECT_TRUE(isEmptyStackDraf(s));

    // Every stack counts, a second one included.
    StackDraf other = nullptr;
    SimpanDraf(&s, draf("x"));
    SimpanDraf(&other, draf("y"));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 2);
    DeleteDraf(&other, &out);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
}

TEST_F(StackDrafTest, ReverseKeepsTheCounter) {
    ReverseStackDraf(&s);
    EXPECT_TRUE(isEmptyStackDraf(s));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);

    SimpanDraf(&s, draf("only"));
    // Reversing a single node must keep that very node, not replace it with a fresh one.
    NodeDraf* node = s;
    ReverseStackDraf(&s);
    EXPECT_EQ(s, node);
    EXPECT_EQ(texts(s), (std::vector<std::string>{"only"}));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);

    SimpanDraf(&s, draf("2"));
    SimpanDraf(&s, draf("3"));
    ReverseStackDraf(&s);
    // From the top the stack was 3, 2, only; reversing swaps the ends and leaves 2 in the middle.
    EXPECT_EQ(texts(s), (std::vector<std::string>{"only", "2", "3"}));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
}

TEST_F(StackDrafTest, CopyLeavesTheGivenStackAsItWas) {
    StackDraf empty = nullptr;
    EXPECT_TRUE(isEmptyStackDraf(CopyStackDraf(empty)));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);

    SimpanDraf(&s, draf("old", 1));
    SimpanDraf(&s, draf("mid", 2));
    SimpanDraf(&s, draf("new", 3));
    NodeDraf* top = s;
    StackDraf copy = CopyStackDraf(s);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 2);  // one more non-empty stack
    EXPECT_NE(copy, s);
    EXPECT_EQ(texts(copy), texts(s));
    // Minute 3 belongs to "new", so the copy carries the date as well as the text.
    EXPECT_EQ(copy->info.datetime.time.minute, 3);

    Draf out;
    while (!isEmptyStackDraf(copy)) DeleteDraf(&copy, &out);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
    // Emptying the copy must not touch these nodes, which shows that the two stacks share none.
    EXPECT_EQ(s, top);
    EXPECT_EQ(texts(s), (std::vector<std::string>{"new", "mid", "old"}));
}

TEST_F(StackDrafTest, DisplayPrintsFromTheTopDown) {
    SimpanDraf(&s, draf("bawah", 1));
    SimpanDraf(&s, draf("atas", 2));
    EXPECT_EQ(runWithInput("", [&] { DisplayStackDraf(s); }),
              "\n| 01/02/2024 10:02:00\n| atas\n\n\n| 01/02/2024 10:01:00\n| bawah\n\n");
    EXPECT_EQ(runWithInput("", [] { DisplayStackDraf(nullptr); }), "");
}

}  // namespace
