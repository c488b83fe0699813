// The strict integer parser of typed arguments and file fields, and the decimal writer.
#include "text/number.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The parser takes an optional '-' and digits up to the end of the text, within the range of int.
// Leading zeros are allowed; a plus sign, blanks and a trailing line feed are not.
TEST(Number, IntegersAreStrict) {
    struct Case {
        std::string text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"123", true, 123},
        {"-45", true, -45},
        {"-1", true, -1},
        {"007", true, 7},
        {"-0", true, 0},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1a", false, 0},
        {"a1", false, 0},
        {"1-", false, 0},
        {"--1", false, 0},
        {"3\n", false, 0},
    };
    for (const Case& c : cases) {
        // A refused text must leave the target untouched. No case has the value -7, so a stray
        // write would show.
        int v = -7;
        EXPECT_EQ(parseInteger(c.text.data(), static_cast<int>(c.text.size()), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            // The longest result, "-2147483648", has 11 characters. The string is built from the
            // returned count, so no terminator is relied on.
            char buf[12];
            int n = formatInteger(v, buf);
            std::string back(buf, static_cast<size_t>(n));
            // "007" is written back as "7" and "-0" as "0", so those two cannot match their own
            // text.
            bool canonical = c.text == "0" || (c.text[0] != '0' && c.text != "-0");
            if (canonical) {
                EXPECT_EQ(back, c.text);
            }
        } else {
            EXPECT_EQ(v, -7) << c.text;
        }
    }
}

TEST(Number, IntegersAreWrittenAsPrintfWritesThem) {
    std::vector<int> values = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1};
    for (int v = -1100; v <= 1100; v++) values.push_back(v);
    // The number of digits changes around powers of ten: 99, 100, 101. Counting in long long lets
    // the last step reach 10000000000 without overflow, while 1000000001 still fits an int.
    for (long long p = 10; p <= 1000000000LL; p *= 10)
        for (long long d : {-1LL, 0LL, 1LL}) {
            values.push_back(static_cast<int>(p + d));
            values.push_back(static_cast<int>(-(p + d)));
        }
    for (int v : values) {
        char buf[12], expected[16];
        int n = formatInteger(v, buf);
        snprintf(expected, sizeof expected, "%d", v);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), expected) << v;
    }
}

// Exactly one blank separates the numbers, with none at either end; too few and too many numbers
// both fail.
TEST(Number, MatrixRowsHoldExactlyTheirCount) {
    int row[3];
    std::string ok = "10 11 3";
    ASSERT_TRUE(parseIntegerRow(ok.data(), static_cast<int>(ok.size()), row, 3));
    EXPECT_EQ(row[0], 10);
    EXPECT_EQ(row[1], 11);
    EXPECT_EQ(row[2], 3);
    for (std::string bad :
         {"10 11", "10 11 3 4", "10  11 3", "10 11 3 ", " 10 11 3", "10 x 3", ""}) {
        EXPECT_FALSE(parseIntegerRow(bad.data(), static_cast<int>(bad.size()), row, 3)) << bad;
    }
}

}  // namespace
