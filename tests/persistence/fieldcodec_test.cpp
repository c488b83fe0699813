/*
 * Tests the text form of two kinds of saved field: free text, whose line ends and ambiguous
 * backslashes are escaped so that it fits on one line, and date-times in a fixed-width layout. The
 * text tests go through two helpers, one that encodes into a buffer and one that decodes by both
 * decoder entry points and demands the same answer. Hand-picked cases pin the exact bytes, while
 * generated ones check that what is written reads back. No state is shared between tests.
 */
#include "persistence/fieldcodec.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_support.hpp"

namespace {

// The string is built from the length encodeText returns, not up to a terminator, so a NUL inside
// the text is kept.
std::string encoded(const std::string& text) {
    char buf[ENCODED_TEXT_CAP];
    Word w = W(text);
    return std::string(buf, static_cast<size_t>(encodeText(w, buf)));
}

// Decoded both ways, which must agree: strictly within the line, and where the line may be read
// sixteen bytes past its end (a line in place in the scanner's block).
bool decoded(const std::string& line, std::string* out) {
    Word w;
    bool ok = decodeText(line.data(), static_cast<int>(line.size()), &w);
    // Backslashes are the telling filler: if the decoder let bytes past n count, a line ending in
    // a backslash would find a partner for it there.
    std::string padded = line + std::string(16, '\\');
    Word v;
    int n = static_cast<int>(line.size());
    bool fast = decodeText(padded.data(), n, n + 16, &v);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. On a refused line, out keeps its old content.
    EXPECT_EQ(fast, ok) << line;
    if (!ok)
        return false;
    EXPECT_EQ(S(v), S(w)) << line;
    *out = S(w);
    return true;
}

TEST(FieldCodec, EncodesLineEndsAndOnlyTheBackslashesThatWouldBeMisread) {
    // A backslash is doubled only when the next character would make it read as an escape: n, r,
    // another backslash, or a line end, whose own escape starts with one. So a backslash and a
    // line feed become three backslashes and an n: the first two read back as one backslash, the
    // rest as the line feed.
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
            // The digits of code in base 6, lowest first, pick the characters: len 2 and code 8
            // give index 2, then 1, so "rn".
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

// Before any other character, or at the end of the line, a backslash stands for itself.
TEST(FieldCodec, ABackslashPairReadsAsTheEscape) {
    std::string back;
    ASSERT_TRUE(decoded("a\\nb", &back));
    EXPECT_EQ(back, "a\nb");
    ASSERT_TRUE(decoded("\\x\\", &back));
    EXPECT_EQ(back, "\\x\\");
}

TEST(FieldCodec, DecodedTextIsBoundTo280Characters) {
    std::string full(280, '\n');
    std::string file = encoded(full);
    // Each line feed takes two bytes in the file, so the limit must count decoded characters, not
    // file bytes.
    EXPECT_EQ(file.size(), 560u);
    std::string back;
    ASSERT_TRUE(decoded(file, &back));
    EXPECT_EQ(back, full);
    EXPECT_FALSE(decoded(std::string(281, 'a'), &back));
    EXPECT_FALSE(decoded(file + "\\n", &back));
    // The bound holds whether the text goes in one copy or escape by escape.
    std::string plain(280, 'a');
    ASSERT_TRUE(decoded(plain, &back));
    EXPECT_EQ(back, plain);
    EXPECT_FALSE(decoded(plain + "\\n", &back));
    // 281 bytes in the file, but 280 characters once decoded, so it is accepted.
    ASSERT_TRUE(decoded(std::string(279, 'a') + "\\n", &back));
    EXPECT_EQ(back, std::string(279, 'a') + "\n");
    // Longer than the 560 bytes that 280 characters can take at most.
    EXPECT_FALSE(decoded(std::string(600, 'a'), &back));
}

TEST(FieldCodec, DatetimeTextsAreCheckedFieldByField) {
    // 2000 is a leap year because 400 divides it; 1900 is not, as only 100 does.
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
    // Every place of a good text holding a wrong character: a digit's place a separator or a
    // letter, a separator's place a digit or another separator.
    const std::string good = "28/02/2024 23:59:59";
    for (size_t i = 0; i < good.size(); i++)
        for (char c : {'x', '/', ':', ' ', '7', '\0', '\xff', '\x3a'}) {
            bool digitPlace = good[i] >= '0' && good[i] <= '9';
            bool digit = c >= '0' && c <= '9';
            // A digit in a digit's place may still give a valid date, such as 27/02/2024, so it
            // proves nothing here.
            if (c == good[i] || (digitPlace && digit))
                continue;
            std::string t = good;
            t[i] = c;
            DATETIME d;
            EXPECT_FALSE(parseDatetimeText(t.data(), static_cast<int>(t.size()), &d)) << i;
        }
    for (const Case& c : cases) {
        DATETIME d;
        std::string t = c.text;
        EXPECT_EQ(parseDatetimeText(t.data(), static_cast<int>(t.size()), &d), c.ok) << t;
        if (c.ok) {
            // Exactly the text's length, with no room for a terminator, so formatDatetime must not
            // write one.
            char buf[DATETIME_TEXT_LENGTH];
            formatDatetime(d, buf);
            EXPECT_EQ(std::string(buf, DATETIME_TEXT_LENGTH), t);
        }
    }
}

TEST(FieldCodec, EveryDayOfTheCalendarAndEveryTimeOfDayReadsBack) {
    // Days 0 to 32 of every month of common, leap and century years, with times that run
    // through every hour, minute and second and just past them.
    for (int year : {1900, 2000, 2023, 2024, 9999})
        for (int month = 0; month <= 13; month++)
            for (int day = 0; day <= 32; day++) {
                // Each modulus is one above the valid count, so the first bad value turns up too:
                // day 23 of month 1 gives hour 24, which must be refused though the date is good.
                int hour = (day + month) % 25, minute = (day * 7 + month) % 61,
                    second = (day * 11 + month * 3) % 61;
                char t[32];
                snprintf(t, sizeof t, "%02d/%02d/%04d %02d:%02d:%02d", day, month, year, hour,
                         minute, second);
                // The month is checked before GetMaxDay is called with it. Month lengths come from
                // that function here; the literal cases of the test above pin the leap days
                // independently.
                bool ok = month >= 1 && month <= 12 && day >= 1 && day <= GetMaxDay(month, year) &&
                          hour < 24 && minute < 60 && second < 60;
                DATETIME d;
                ASSERT_EQ(parseDatetimeText(t, DATETIME_TEXT_LENGTH, &d), ok) << t;
                if (ok) {
                    EXPECT_EQ(d.day, day) << t;
                    EXPECT_EQ(d.month, month) << t;
                    EXPECT_EQ(d.year, year) << t;
                    EXPECT_EQ(d.time.hour, hour) << t;
                    EXPECT_EQ(d.time.minute, minute) << t;
                    EXPECT_EQ(d.time.second, second) << t;
                }
            }
}

}  // namespace
