/*
 * Checks the growable tweet list and the reply table that must keep pace with it. Slot 0 of a list
 * stays unused, so tweets start at index 1 and a list of capacity n is full at n - 1 tweets. An
 * insert into a full list adds 50 slots and widens the global ListBalasanData by the same amount,
 * whichever list was inserted into. Inserts also advance the global CURRENT_ID_KICAUAN, so the
 * tests rely on StateTest giving them fresh globals. The fixture frees its own list after a test,
 * while tables and copies made inside a test are released there.
 */
#include "tweets/listdinkicauan.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "support/test_support.hpp"

namespace {

// The date is fixed at 5 March 2024, 09:07:03, with one-digit parts so that the print test can see
// the zero padding: 05/03/2024 09:07:03.
Kicauan tweet(const std::string& text, const std::string& author = "budi") {
    DATETIME d;
    CreateDATETIME(&d, 5, 3, 2024, 9, 7, 3);
    Kicauan k;
    CreateKicauan(&k, 0, W(author), d, W(text));
    return k;
}

class TweetListTest : public StateTest {
  protected:
    // Starts out without a buffer, because TearDown frees it even in tests that never create it.
    ListDinKicauan list{nullptr, 0, 0};
    void TearDown() override {
        dealocateListDinKicauan(&list);
        StateTest::TearDown();
    }
};

TEST_F(TweetListTest, NewListOfFive) {
    // Capacity 5 leaves the four usable indexes 1 to 4; 0 and 5 are both out of range.
    ASSERT_TRUE(CreateListDinKicauan(&list, 5));
    EXPECT_EQ(list.capacity, 5);
    EXPECT_EQ(listLengthKicau(list), 0);
    EXPECT_TRUE(isEmptyListKicau(list));
    EXPECT_FALSE(isFullListKicau(list));
    // With no tweets, first and last index are both 0, which is not a valid index and so cannot be
    // mistaken for a tweet.
    EXPECT_EQ(getFirstIdxKicau(list), 0);
    EXPECT_EQ(getLastIdxKicau(list), 0);
    EXPECT_FALSE(isIdxValidKicau(list, 0));
    for (int i = 1; i <= 4; i++) {
        EXPECT_TRUE(isIdxValidKicau(list, i));
        // Valid means inside the capacity, effective means holding a tweet: index 1 is valid here
        // but not yet effective.
        EXPECT_FALSE(isIdxEffKicau(list, i));
    }
    EXPECT_FALSE(isIdxValidKicau(list, 5));
}

TEST_F(TweetListTest, InsertKeepsOrderAndCountsIds) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 5));
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu")));
    EXPECT_EQ(getFirstIdxKicau(list), 1);
    EXPECT_EQ(getLastIdxKicau(list), 1);
    ASSERT_TRUE(insertLastKicau(&list, tweet("dua")));
    EXPECT_EQ(S(list.buffer[1].text), "satu");
    EXPECT_EQ(S(list.buffer[2].text), "dua");
    EXPECT_TRUE(isIdxEffKicau(list, 2));
    EXPECT_FALSE(isIdxEffKicau(list, 3));
    EXPECT_FALSE(isIdxEffKicau(list, 0));
    // The counter is global, so it moves even though these tweets went into the fixture's list and
    // not into ListKicauanData.
    EXPECT_EQ(CURRENT_ID_KICAUAN, 2);
}

// A tweet of the list itself, appended just when the list must grow, is copied before the buffer
// moves.
TEST_F(TweetListTest, ATweetOfTheListItselfIsAppendedWhileTheListGrows) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 3));
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu", "ani")));
    ASSERT_TRUE(insertLastKicau(&list, tweet("dua")));
    // Two tweets fill the three slots, so this third insert grows the list to 3 + 50 = 53 while
    // its argument lies in the old buffer.
    ASSERT_TRUE(insertLastKicau(&list, list.buffer[1]));
    EXPECT_EQ(list.capacity, 53);
    EXPECT_EQ(S(list.buffer[3].text), "satu");
    EXPECT_EQ(S(list.buffer[3].author), "ani");
    // The same kind of insert without growth: 53 slots leave plenty of room, so the buffer stays
    // where it is.
    ASSERT_TRUE(insertLastKicau(&list, list.buffer[2]));
    EXPECT_EQ(S(list.buffer[4].text), "dua");
}

TEST_F(TweetListTest, FullListGrowsByFiftyWithTheReplyTable) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 3));
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu")));
    ASSERT_TRUE(insertLastKicau(&list, tweet("dua")));
    EXPECT_TRUE(isFullListKicau(list));
    // Being full does not grow the list by itself; the capacity stays 3 until the next insert.
    EXPECT_EQ(list.capacity, 3);
    ASSERT_EQ(ListBalasanData.capacity, 100);

    ASSERT_TRUE(insertLastKicau(&list, tweet("tiga")));
    EXPECT_EQ(list.capacity, 53);
    EXPECT_EQ(list.neff, 3);
    EXPECT_EQ(S(list.buffer[1].text), "satu");
    EXPECT_EQ(S(list.buffer[2].text), "dua");
    EXPECT_EQ(S(list.buffer[3].text), "tiga");
    EXPECT_EQ(ListBalasanData.capacity, 150);
    // Covers the 50 added slots as well: a slot without replies must hold nullptr, not leftover
    // memory.
    for (int i = 0; i < ListBalasanData.capacity; i++)
        EXPECT_EQ(ListBalasanData.buffer[i], nullptr);
    EXPECT_EQ(CURRENT_ID_KICAUAN, 3);
}

TEST_F(TweetListTest, GlobalListGrowsAfterItsNinetyNinthTweet) {
    // With slot 0 unused, 99 tweets fill the 100 slots, and the hundredth lands at index 100 after
    // the growth to 150.
    for (int i = 1; i <= 99; i++) ASSERT_TRUE(insertLastKicau(&ListKicauanData, tweet("t")));
    EXPECT_EQ(ListKicauanData.capacity, 100);
    EXPECT_TRUE(isFullListKicau(ListKicauanData));
    ASSERT_TRUE(insertLastKicau(&ListKicauanData, tweet("keseratus")));
    EXPECT_EQ(ListKicauanData.capacity, 150);
    EXPECT_EQ(ListBalasanData.capacity, 150);
    EXPECT_EQ(S(ListKicauanData.buffer[100].text), "keseratus");
    EXPECT_EQ(CURRENT_ID_KICAUAN, 100);
    // The counter equals the tweet count as long as inserts go to the global list alone.
    EXPECT_EQ(CURRENT_ID_KICAUAN, ListKicauanData.neff);
}

TEST_F(TweetListTest, ListNeverCreatedGetsItsFirstSlotsOnInsert) {
    releaseGlobalState();  // no buffers at all, as before the first load
    ASSERT_EQ(ListKicauanData.capacity, 0);
    ASSERT_TRUE(insertLastKicau(&ListKicauanData, tweet("pertama")));
    // Growth starts from capacity 0 here, so the new capacity is exactly one growth step, for the
    // list and for the reply table.
    EXPECT_EQ(ListKicauanData.capacity, KICAU_GROWTH);
    EXPECT_EQ(ListKicauanData.neff, 1);
    EXPECT_EQ(S(ListKicauanData.buffer[1].text), "pertama");
    EXPECT_EQ(ListBalasanData.capacity, KICAU_GROWTH);
    EXPECT_EQ(CURRENT_ID_KICAUAN, 1);
}

TEST_F(TweetListTest, ExpandKeepsTheTweets) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 5));
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu")));
    // Grows by the amount asked for, not by 50: 5 + 2 = 7, which makes 6 the last valid index.
    ASSERT_TRUE(expandListKicau(&list, 2));
    EXPECT_EQ(list.capacity, 7);
    EXPECT_EQ(list.neff, 1);
    EXPECT_EQ(S(list.buffer[1].text), "satu");
    EXPECT_TRUE(isIdxValidKicau(list, 6));
    EXPECT_FALSE(isIdxValidKicau(list, 7));
}

TEST_F(TweetListTest, ImpossibleGrowthChangesNothing) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 5));
    Kicauan* before = list.buffer;
    EXPECT_FALSE(expandListKicau(&list, -1));
    // 5 + INT_MAX does not fit in an int, so the call must refuse before it touches the capacity
    // or the buffer.
    EXPECT_FALSE(expandListKicau(&list, INT_MAX));
    EXPECT_EQ(list.capacity, 5);
    EXPECT_EQ(list.buffer, before);
    // A plain struct copy that remembers the old pointer and capacity for comparison; it shares
    // the buffer and must not be released.
    ListBalasan table = ListBalasanData;
    EXPECT_FALSE(expandListBalas(&ListBalasanData, INT_MAX));
    EXPECT_EQ(ListBalasanData.capacity, table.capacity);
    EXPECT_EQ(ListBalasanData.buffer, table.buffer);
}

TEST_F(TweetListTest, DealocateEmptiesTheList) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 3));
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu")));
    // TearDown frees this list a second time, which works because the first call leaves a null
    // buffer and zero counts.
    dealocateListDinKicauan(&list);
    EXPECT_EQ(list.buffer, nullptr);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(list.neff, 0);
    EXPECT_TRUE(isEmptyListKicau(list));
}

TEST_F(TweetListTest, CopyListKicau) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 4));
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu")));
    ASSERT_TRUE(insertLastKicau(&list, tweet("dua")));
    ListDinKicauan copy{nullptr, 0, 0};
    ASSERT_TRUE(copyListKicau(list, &copy));
    // The copy has its own buffer, so it has to be freed separately below; it takes over the
    // capacity of 4, not just the two used slots.
    EXPECT_NE(copy.buffer, list.buffer);
    EXPECT_EQ(copy.capacity, 4);
    EXPECT_EQ(copy.neff, 2);
    EXPECT_EQ(S(copy.buffer[2].text), "dua");
    dealocateListDinKicauan(&copy);
}

TEST_F(TweetListTest, PrintListNewestFirst) {
    ASSERT_TRUE(CreateListDinKicauan(&list, 5));
    EXPECT_EQ(runWithInput("", [&] { printList(list); }),
              "Tidak ada kicauan yang dapat ditampilkan!\n");
    ASSERT_TRUE(insertLastKicau(&list, tweet("satu", "budi")));
    ASSERT_TRUE(insertLastKicau(&list, tweet("dua", "ani")));
    // A tweet's block opens with a line break and ends without one, so the output has no newline
    // after the last like count.
    EXPECT_EQ(runWithInput("", [&] { printList(list); }),
              "\n| ID = 2\n| ani\n| 05/03/2024 09:07:03\n| dua\n| Disukai: 0"
              "\n| ID = 1\n| budi\n| 05/03/2024 09:07:03\n| satu\n| Disukai: 0");
}

TEST_F(TweetListTest, ReplyTableGrowth) {
    ListBalasan t{nullptr, 0};
    ASSERT_TRUE(CreateListBalasan(&t, 100));
    EXPECT_EQ(t.capacity, 100);
    for (int i = 0; i < 100; i++) EXPECT_EQ(t.buffer[i], nullptr);
    // Marker values stand in for reply trees; the table never looks at what its slots hold.
    auto mark = [](int i) {
        return reinterpret_cast<Tree>(static_cast<uintptr_t>(0x1000 + 16 * i));
    };
    // Slot 0 keeps its nullptr, and the others get distinct non-null values, such as 0x1010 for
    // slot 1, so a lost or shifted slot shows up after the growth.
    for (int i = 1; i < 100; i++) t.buffer[i] = mark(i);
    ASSERT_TRUE(expandListBalas(&t, 50));
    EXPECT_EQ(t.capacity, 150);
    for (int i = 1; i < 100; i++) EXPECT_EQ(t.buffer[i], mark(i));
    for (int i = 100; i < 150; i++) EXPECT_EQ(t.buffer[i], nullptr);
    EXPECT_FALSE(isIdxValidBalas(t, 0));
    EXPECT_TRUE(isIdxValidBalas(t, 1));
    EXPECT_TRUE(isIdxValidBalas(t, 149));
    EXPECT_FALSE(isIdxValidBalas(t, 150));
    // The slots still hold marker values, so this release must free the table alone and not follow
    // its entries.
    releaseListBalasan(&t);
}

TEST_F(TweetListTest, ReplyTableWithoutBufferGrowsFromNothing) {
    ListBalasan t{nullptr, 0};
    ASSERT_TRUE(expandListBalas(&t, 50));
    EXPECT_EQ(t.capacity, 50);
    for (int i = 0; i < 50; i++) EXPECT_EQ(t.buffer[i], nullptr);
    releaseListBalasan(&t);
}

}  // namespace
