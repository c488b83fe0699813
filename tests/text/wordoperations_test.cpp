/*
 * Pins down the Word helpers: comparison, conversion to and from C strings, integers and DATETIME,
 * appending, reversing and digit handling. Inputs and expected results are written as plain
 * strings, many of them in tables whose rows are printed on failure. The edges matter more than
 * the ordinary rows: the capacity of 280 characters, the empty word, and the int range at which
 * parsing saturates. Conversions that have an inverse are also run there and back.
 */
#include "text/wordoperations.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

TEST(WordOperations, IsSameWord) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"abc", "abc", true}, {"abc", "abcd", false}, {"Abc", "abc", false},
        {"", "", true},       {"a", "", false},       {"abd", "abc", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSameWord(W(c.a), W(c.b)), c.same) << c.a << "/" << c.b;
}

TEST(WordOperations, IsSameWordLooksOnlyBelowTheLength) {
    // The texts differ only in their fourth character. With length set to 3 that character stays
    // in the buffer but outside the word, so it must not count.
    Word a = W("abcX");
    Word b = W("abcY");
    a.length = b.length = 3;
    EXPECT_TRUE(isSameWord(a, b));
}

TEST(WordOperations, IsSameTextComparesWithAChoice) {
    EXPECT_TRUE(isSameText(W("YA"), "YA"));
    EXPECT_TRUE(isSameText(W(""), ""));
    // A trailing blank, a missing letter and the other case each make a difference. In the last
    // check the choice is the longer one, so matching all of the word's own characters is not
    // enough.
    EXPECT_FALSE(isSameText(W("YA "), "YA"));
    EXPECT_FALSE(isSameText(W("Y"), "YA"));
    EXPECT_FALSE(isSameText(W("ya"), "YA"));
    EXPECT_FALSE(isSameText(W("TIDAK"), "TIDAKK"));
}

TEST(WordOperations, StringToWordTakesTheCountGivenAndCutsAt280) {
    // The count decides how much is taken, not the terminator: 5 of the 7 characters give "MASUK".
    EXPECT_EQ(S(stringToWord("MASUKAN", 5)), "MASUK");
    EXPECT_EQ(stringToWord("", 0).length, 0);
    // Of the 300 characters the last 20 are dropped, because a word ends at 280.
    const std::string big(300, 'a');
    Word w = stringToWord(big.data(), 300);
    EXPECT_EQ(w.length, 280);
    EXPECT_EQ(S(w), std::string(280, 'a'));
}

TEST(WordOperations, WordToString) {
    char* s = wordToString(W("data/x"));
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "data/x");
    // The string belongs to the caller and must be released with free. That holds for the empty
    // word too, which gives an empty string and not null.
    free(s);
    Word empty;
    empty.length = 0;
    s = wordToString(empty);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s[0], '\0');
    free(s);
}

TEST(WordOperations, DisplayWordPrintsLikePrintWord) {
    const Word w = W("halo dunia\n");
    EXPECT_EQ(runWithInput("", [&] { displayWord(w); }), "halo dunia\n");
    EXPECT_EQ(runWithInput("", [&] { displayWord(w); }), runWithInput("", [&] { PrintWord(w); }));
}

TEST(WordOperations, Duplicates) {
    EXPECT_EQ(S(DuplicateWord(W("salin"))), "salin");
    // The old content is longer than the new one. A copy that kept the old length of 11 would
    // leave "baru sekali".
    Word dst = W("lama sekali");
    Word ret = PointerDuplicateWord(&dst, W("baru"));
    EXPECT_EQ(S(dst), "baru");
    EXPECT_EQ(S(ret), "baru");
}

TEST(WordOperations, AppendWord) {
    struct Case {
        std::string dst, src, result;
    };
    // 270 characters leave room for 10, so only the digits of the 13-character source fit. A
    // destination already at 280 takes nothing.
    const std::string x270(270, 'x');
    const std::vector<Case> cases = {
        {"data", "/", "data/"},
        {"", "abc", "abc"},
        {"abc", "", "abc"},
        {x270, "0123456789abc", x270 + "0123456789"},
        {std::string(280, 'f'), "more", std::string(280, 'f')},
    };
    for (const Case& c : cases) {
        Word d = W(c.dst);
        appendWord(&d, W(c.src));
        EXPECT_EQ(S(d), c.result) << c.dst.size() << " + " << c.src;
    }
}

TEST(WordOperations, ReverseWord) {
    // Odd and even lengths both appear, since an odd word has a middle character that must stay in
    // place.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "cba"}, {"abcd", "dcba"}, {"a", "a"}, {"", ""}};
    for (const auto& [in, out] : cases) {
        Word w = W(in);
        reverseWord(&w);
        EXPECT_EQ(S(w), out);
    }
}

TEST(WordOperations, Digits) {
    EXPECT_EQ(charToDigit('0'), 0);
    EXPECT_EQ(charToDigit('7'), 7);
    EXPECT_EQ(digitToChar(0), '0');
    EXPECT_EQ(digitToChar(9), '9');
    EXPECT_EQ(makePuluhanfromWord(0, 1, W("42")), 42);
    // The first index names the tens digit and the second the units: index 3 holds '5' and index 1
    // holds '7', so 5 * 10 + 7 = 57.
    EXPECT_EQ(makePuluhanfromWord(3, 1, W("x7x5")), 57);
}

TEST(WordOperations, WordToInteger) {
    struct Case {
        std::string text;
        int value;
    };
    // The limits themselves parse exactly, and anything beyond them is held at the nearer limit,
    // even with 280 digits. A lone minus sign and the empty word both give 0.
    const std::vector<Case> cases = {
        {"123", 123},
        {"-45", -45},
        {"", 0},
        {"-", 0},
        {"007", 7},
        {"0", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
        {std::string(280, '9'), INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordToInteger(W(c.text)), c.value) << "[" << c.text << "]";
}

TEST(WordOperations, IntegerToWord) {
    struct Case {
        int value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {0, "0"},
        {7, "7"},
        {123, "123"},
        {-45, "-45"},
        {100, "100"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(integerToWord(c.value)), c.text);
        // The way back includes INT_MIN, whose positive counterpart does not fit in an int, so the
        // sign cannot simply be removed by negating first.
        EXPECT_EQ(wordToInteger(integerToWord(c.value)), c.value);
    }
}

TEST(WordOperations, DatetimeText) {
    DATETIME d;
    CreateDATETIME(&d, 1, 1, 2000, 0, 0, 0);
    Word w = datetimeToWord(d);
    // 10 characters of date, one blank and 8 of time make 19. Zero padding keeps the length the
    // same for every field value used here.
    EXPECT_EQ(w.length, 19);
    EXPECT_EQ(S(w), "01/01/2000 00:00:00");
    EXPECT_TRUE(DEQ(wordToDatetime(w), d));

    CreateDATETIME(&d, 5, 3, 2024, 9, 7, 3);
    EXPECT_EQ(S(datetimeToWord(d)), "05/03/2024 09:07:03");
    CreateDATETIME(&d, 31, 12, 2031, 23, 59, 59);
    EXPECT_EQ(S(datetimeToWord(d)), "31/12/2031 23:59:59");
    EXPECT_TRUE(DEQ(wordToDatetime(datetimeToWord(d)), d));
}

TEST(WordOperations, WordToDatetimeIgnoresTheSeparators) {
    // The fields are found by position: day at 0, month at 3, year at 6, hour at 11, minute at 14
    // and second at 17. What stands between them does not matter.
    DATETIME d = wordToDatetime(W("17x08y1945z10_20+30"));
    DATETIME want;
    CreateDATETIME(&want, 17, 8, 1945, 10, 20, 30);
    EXPECT_TRUE(DEQ(d, want));
}

}  // namespace
