/*
 * Checks a single tweet: how it is created, liked, edited and printed. The makeTweet helper fixes
 * the date, so printed blocks can be compared exactly, while W and S convert between ordinary
 * strings and the Word fields.
 */
#include "tweets/ADT_Kicauan.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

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
    // A value other than zero is put in first, so the test passes only if CreateKicauan resets the
    // counter itself.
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
    // The first like reaches INT_MAX and the second must leave it there, since adding one more
    // would overflow a signed int.
    k.likes = INT_MAX - 1;
    AddLike(&k);
    AddLike(&k);
    EXPECT_EQ(k.likes, INT_MAX);
}

TEST(Kicauan, EditTweetChangesOnlyTheText) {
    Kicauan k = makeTweet("budi", "lama", 4);
    // Likes, replies and date get known values before the edit, so that a rebuilt tweet with fresh
    // counters would be noticed.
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

// The block is formatted by hand; it must be the bytes of the printf formats for any value a
// loaded file can hold, odd ones included.
TEST(Kicauan, PrintKicauanMatchesThePrintfFormats) {
    struct Case {
        int id, likes, day, month, year, hour, minute, second;
    };
    // Negative numbers, three-digit fields and the int limits check that padding to two digits is
    // a minimum width: 100 stays 100 and -5 gets no zero.
    const Case cases[] = {
        {1, 0, 1, 1, 2000, 0, 0, 0},
        {INT_MAX, INT_MAX, 31, 12, 9999, 23, 59, 59},
        {INT_MIN, INT_MIN, -5, 100, -1, 10, 9, -10},
        {-1, 10, 0, 9, 0, 99, 100, 7},
        {7, 1, 1, 1, 5, 0, 0, 0},
        {2, 3, 29, 2, 1000, 1, 2, 3},
    };
    for (const Case& c : cases) {
        DATETIME d;
        CreateDATETIME(&d, c.day, c.month, c.year, c.hour, c.minute, c.second);
        Kicauan k;
        CreateKicauan(&k, c.likes, W("ani"), d, W(std::string(NMax, 'x')));
        // snprintf cuts its result to this size, so the buffer must hold the whole block with its
        // NMax characters of text; raise it if NMax grows.
        char expected[1024];
        snprintf(expected, sizeof expected,
                 "\n| ID = %d\n| ani\n| %02d/%02d/%d %02d:%02d:%02d\n| %s\n| Disukai: %d", c.id,
                 c.day, c.month, c.year, c.hour, c.minute, c.second, std::string(NMax, 'x').c_str(),
                 c.likes);
        EXPECT_EQ(runWithInput("", [&] { PrintKicauan(c.id, k); }), expected) << c.id;
    }
}

}  // namespace
