#include "tweets/ADT_Kicauan.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "support/test_support.hpp"

namespace {

Kicauan makeTweet(const char* author, const char* text, int likes) {
    DATETIME d;
    CreateDATETIME(&d, 5, 3, 2024, 9, 7, 3);
    Kicauan k;
    CreateKicauan(&k, likes, W(author), d, W(text));
    return k;
}

TEST(Kicauan, CreateStartsWithoutReplies) {
    Kicauan k;
    k.replyCounter = 9;
    DATETIME d;
    CreateDATETIME(&d, 1, 2, 2025, 3, 4, 5);
    CreateKicauan(&k, 7, W("ani"), d, W("halo"));
    EXPECT_EQ(S(k.author), "ani");
    EXPECT_EQ(S(k.text), "halo");
    EXPECT_EQ(k.likes, 7);
    EXPECT_EQ(k.replyCounter, 0);
    EXPECT_TRUE(DEQ(k.datetime, d));
}

TEST(Kicauan, AddLikeStopsAtTheLimit) {
    Kicauan k = makeTweet("budi", "x", 0);
    AddLike(&k);
    AddLike(&k);
    EXPECT_EQ(k.likes, 2);
    k.likes = INT_MAX - 1;
    AddLike(&k);
    AddLike(&k);
    EXPECT_EQ(k.likes, INT_MAX);
}

TEST(Kicauan, EditTweetChangesOnlyTheText) {
    Kicauan k = makeTweet("budi", "lama", 4);
    k.replyCounter = 3;
    const DATETIME before = k.datetime;
    EditTweet(&k, W("baru"));
    EXPECT_EQ(S(k.text), "baru");
    EXPECT_EQ(S(k.author), "budi");
    EXPECT_TRUE(DEQ(k.datetime, before));
    EXPECT_EQ(k.likes, 4);
    EXPECT_EQ(k.replyCounter, 3);
}

TEST(Kicauan, PrintKicauanBlock) {
    const Kicauan k = makeTweet("budi", "selamat pagi", 2);
    EXPECT_EQ(runWithInput("", [&] { PrintKicauan(4, k); }),
              "\n| ID = 4\n| budi\n| 05/03/2024 09:07:03\n| selamat pagi\n| Disukai: 2");
}

}  // namespace
