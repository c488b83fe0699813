#include "persistence/fieldcodec.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "support/test_support.hpp"

namespace {

std::string encoded(const std::string& text) {
    char buf[ENCODED_TEXT_CAP];
    Word w = W(text);
    return std::string(buf, static_cast<size_t>(encodeText(w, buf)));
}

bool decoded(const std::string& line, std::string* out) {
    Word w;
    if (!decodeText(line.data(), static_cast<int>(line.size()), &w))
        return false;
    *out = S(w);
    return true;
}

TEST(FieldCodec, EncodesLineEndsAndOnlyTheBackslashesThatWouldBeMisread) {
    struct Case {
        std::string text, file;
    } cases[] = {
        {"Halo dunia", "Halo dunia"},
        {"baris\nkedua", "baris\\nkedua"},
        {"cr\rlf\n", "cr\\rlf\\n"},
        {"\xC2\xAF\\_(\xE3\x83\x84)_/\xC2\xAF", "\xC2\xAF\\_(\xE3\x83\x84)_/\xC2\xAF"},
        {"C:\\tmp", "C:\\tmp"},
        {"a\\nb", "a\\\\nb"},
        {"a\\rb", "a\\\\rb"},
        {"\\\\", "\\\\\\"},
        {"akhir\\", "akhir\\"},
        {"\\\n", "\\\\\\n"},
        {"\\\r", "\\\\\\r"},
        {"", ""},
        {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encoded(c.text), c.file) << c.text;
        std::string back;
        ASSERT_TRUE(decoded(c.file, &back)) << c.file;
        EXPECT_EQ(back, c.text) << c.file;
    }
}

TEST(FieldCodec, EveryTextOfBackslashesAndLineEndsSurvives) {
    // All strings of length up to 6 over the characters that take part in an escape.
    const char alphabet[] = {'\\', 'n', 'r', '\n', '\r', 'x'};
    for (int len = 0; len <= 6; len++) {
        int total = 1;
        for (int i = 0; i < len; i++) total *= 6;
        for (int code = 0; code < total; code++) {
            std::string text;
            for (int i = 0, c = code; i < len; i++, c /= 6) text += alphabet[c % 6];
            std::string file = encoded(text);
            EXPECT_EQ(file.find('\n'), std::string::npos);
            EXPECT_EQ(file.find('\r'), std::string::npos);
            std::string back;
            ASSERT_TRUE(decoded(file, &back));
            ASSERT_EQ(back, text);
        }
    }
}

TEST(FieldCodec, ASpecFormatBackslashPairReadsAsTheEscape) {
    std::string back;
    ASSERT_TRUE(decoded("a\\nb", &back));
    EXPECT_EQ(back, "a\nb");
    ASSERT_TRUE(decoded("\\x\\", &back));
    EXPECT_EQ(back, "\\x\\");
}

TEST(FieldCodec, DecodedTextIsBoundTo280Characters) {
    std::string full(280, '\n');
    std::string file = encoded(full);
    EXPECT_EQ(file.size(), 560u);
    std::string back;
    ASSERT_TRUE(decoded(file, &back));
    EXPECT_EQ(back, full);
    EXPECT_FALSE(decoded(std::string(281, 'a'), &back));
    EXPECT_FALSE(decoded(file + "\\n", &back));
}

TEST(FieldCodec, IntegersAreStrict) {
    struct Case {
        std::string text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"123", true, 123},
        {"-45", true, -45},
        {"007", true, 7},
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
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        int v = -7;
        EXPECT_EQ(parseInteger(c.text.data(), static_cast<int>(c.text.size()), &v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            char buf[12];
            int n = formatInteger(v, buf);
            std::string back(buf, static_cast<size_t>(n));
            if (c.text[0] != '0' || c.text == "0") {
                EXPECT_EQ(back, c.text);
            }
        }
    }
}

TEST(FieldCodec, MatrixRowsHoldExactlyTheirCount) {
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

TEST(FieldCodec, DatetimeTextsAreCheckedFieldByField) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"05/03/2024 09:07:03", true},  {"29/02/2024 23:59:59", true},
        {"29/02/2000 00:00:00", true},  {"31/12/2031 12:00:00", true},
        {"01/01/1850 00:00:00", true},  {"29/02/2023 00:00:00", false},
        {"29/02/1900 00:00:00", false}, {"31/04/2024 00:00:00", false},
        {"00/01/2024 00:00:00", false}, {"01/13/2024 00:00:00", false},
        {"01/00/2024 00:00:00", false}, {"01/01/2024 24:00:00", false},
        {"01/01/2024 00:60:00", false}, {"01/01/2024 00:00:60", false},
        {"1/01/2024 00:00:00", false},  {"01-01-2024 00:00:00", false},
        {"01/01/2024T00:00:00", false}, {"01/01/2024 00:00:00 ", false},
        {"01/01/2024 0a:00:00", false}, {"", false},
    };
    for (const Case& c : cases) {
        DATETIME d;
        std::string t = c.text;
        EXPECT_EQ(parseDatetimeText(t.data(), static_cast<int>(t.size()), &d), c.ok) << t;
        if (c.ok) {
            char buf[DATETIME_TEXT_LENGTH];
            formatDatetime(d, buf);
            EXPECT_EQ(std::string(buf, DATETIME_TEXT_LENGTH), t);
        }
    }
}

}  // namespace
