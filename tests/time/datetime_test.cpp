/*
 * Checks how DATETIME values are validated, compared, stepped by seconds, measured against each
 * other and written as text. The dt helper builds the inputs and show captures what TulisDATETIME
 * prints, so many expectations compare readable text instead of single fields. Stepping is tested
 * in both directions from one table, and spans are tested with their ends swapped. The tests share
 * no state, so they can run in any order.
 */
#include "time/datetime.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

// Nothing is validated here: the printing tests pass a day of -5, a month of 100 and INT_MIN
// through it.
DATETIME dt(int day, int month, int year, int hour, int minute, int second) {
    DATETIME d;
    CreateDATETIME(&d, day, month, year, hour, minute, second);
    return d;
}

// Printing reads no input, hence the empty string; the result is the captured output.
std::string show(DATETIME d) {
    return runWithInput("", [&] { TulisDATETIME(d); });
}

TEST(DateTime, GetMaxDay) {
    struct Case {
        int month, year, days;
    };
    // 2000 is a leap year because 400 divides it, while 1900 is divisible by 100 only and keeps 28
    // days. Months 0 and 13 give 31 instead of an error, so a caller has to check the month
    // separately.
    const std::vector<Case> cases = {
        {2, 2000, 29},  {2, 1900, 28},  {2, 2024, 29},  {2, 2025, 28}, {2, 2023, 28},
        {13, 2024, 31}, {0, 2024, 31},  {1, 2024, 31},  {4, 2024, 30}, {6, 2024, 30},
        {9, 2024, 30},  {11, 2024, 30}, {12, 2024, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMaxDay(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// Accepted years run from 1900 to 2030, both included. The dates one day outside, 31/12/1899 and
// 1/1/2031, pin the two edges.
TEST(DateTime, IsDATETIMEValid) {
    EXPECT_TRUE(IsDATETIMEValid(29, 2, 2000, 0, 0, 0));
    EXPECT_FALSE(IsDATETIMEValid(29, 2, 1900, 0, 0, 0));
    EXPECT_TRUE(IsDATETIMEValid(31, 12, 2030, 23, 59, 59));
    EXPECT_FALSE(IsDATETIMEValid(1, 1, 2031, 0, 0, 0));
    EXPECT_TRUE(IsDATETIMEValid(1, 1, 1900, 0, 0, 0));
    EXPECT_FALSE(IsDATETIMEValid(31, 12, 1899, 0, 0, 0));
    EXPECT_FALSE(IsDATETIMEValid(1, 1, 2000, 0, 0, 60));
    EXPECT_FALSE(IsDATETIMEValid(1, 1, 2000, 24, 0, 0));
    EXPECT_FALSE(IsDATETIMEValid(0, 1, 2000, 0, 0, 0));
    // Day 31 is within the general range but April has 30 days, so the limit must come from the
    // month.
    EXPECT_FALSE(IsDATETIMEValid(31, 4, 2000, 0, 0, 0));
    EXPECT_FALSE(IsDATETIMEValid(1, 13, 2000, 0, 0, 0));
}

TEST(DateTime, TulisDATETIME) {
    EXPECT_EQ(show(dt(1, 1, 2000, 0, 0, 0)), "01/01/2000 00:00:00");
    EXPECT_EQ(show(dt(5, 3, 2024, 9, 7, 3)), "05/03/2024 09:07:03");
}

// The text of the configuration files: always 19 characters, the year padded to four digits, and
// the printed form for every year of four digits.
TEST(DateTime, FormatDatetimeWritesTheFileText) {
    struct Case {
        DATETIME d;
        const char* text;
    };
    const Case cases[] = {
        {dt(5, 3, 2024, 9, 7, 3), "05/03/2024 09:07:03"},
        {dt(31, 12, 9999, 23, 59, 59), "31/12/9999 23:59:59"},
        {dt(1, 1, 1000, 0, 0, 0), "01/01/1000 00:00:00"},
        {dt(1, 1, 5, 0, 0, 0), "01/01/0005 00:00:00"},
        {dt(29, 2, 0, 12, 0, 1), "29/02/0000 12:00:01"},
    };
    for (const Case& c : cases) {
        // The extra zeroed byte ends the string after the 19 characters.
        char buf[DATETIME_TEXT_LENGTH + 1] = {};
        formatDatetime(c.d, buf);
        EXPECT_EQ(std::string(buf), c.text);
        // TulisDATETIME does not pad the year: year 5 is 0005 in the file text but prints as 5.
        // The two forms agree only from year 1000 on.
        if (c.d.year >= 1000) {
            EXPECT_EQ(show(c.d), c.text);
        }
    }
}

// What block printers build must be the bytes TulisDATETIME prints, odd values included.
TEST(DateTime, FormatTulisDATETIMEIsWhatTulisDATETIMEPrints) {
    // The rows vary the width and sign of the fields. With 32-bit int the INT_MIN row is the
    // longest: six numbers of 11 characters and five separators make 71.
    const DATETIME cases[] = {
        dt(5, 3, 2024, 9, 7, 3),
        dt(1, 1, 5, 0, 0, 0),
        dt(31, 12, 999, 23, 59, 59),
        dt(1, 1, 10000, 0, 0, 0),
        dt(-5, 100, -1, 10, 9, -10),
        dt(0, 9, 0, 99, 100, 7),
        dt(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN),
    };
    for (const DATETIME& d : cases) {
        char buf[DATETIME_PRINT_CAP];
        int n = formatTulisDATETIME(d, buf);
        // ASSERT stops the test here, because a larger n would make the next line read past the
        // end of buf.
        ASSERT_LT(n, DATETIME_PRINT_CAP);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), show(d));
    }
}

TEST(DateTime, BacaDATETIMETakesTheLocalTime) {
    // The old starting year makes the test fail if BacaDATETIME leaves the value untouched. The
    // clock moves, so only ranges can be checked, and the machine's date must be 2024 or later.
    DATETIME d = dt(1, 1, 1970, 0, 0, 0);
    BacaDATETIME(&d);
    EXPECT_GE(d.year, 2024);
    EXPECT_TRUE(d.month >= 1 && d.month <= 12);
    EXPECT_TRUE(d.day >= 1 && d.day <= GetMaxDay(d.month, d.year));
    EXPECT_TRUE(IsTIMEValid(d.time.hour, d.time.minute, d.time.second));
}

TEST(DateTime, Comparisons) {
    const DATETIME a = dt(10, 5, 2024, 12, 0, 0);
    EXPECT_TRUE(DEQ(a, a));
    EXPECT_FALSE(DNEQ(a, a));
    EXPECT_FALSE(DLT(a, a));
    EXPECT_FALSE(DGT(a, a));
    // Each entry is later by a larger unit, while its smaller units are equal or lower: 1/6 has a
    // smaller day than 10/5. Comparing the day before the month would fail.
    const std::vector<DATETIME> later = {dt(10, 5, 2024, 12, 0, 1), dt(11, 5, 2024, 0, 0, 0),
                                         dt(1, 6, 2024, 0, 0, 0), dt(1, 1, 2025, 0, 0, 0)};
    for (const DATETIME& b : later) {
        EXPECT_TRUE(DLT(a, b));
        EXPECT_FALSE(DLT(b, a));
        EXPECT_TRUE(DGT(b, a));
        EXPECT_FALSE(DGT(a, b));
        EXPECT_TRUE(DNEQ(a, b));
    }
    // The year decides before the month and the day.
    EXPECT_TRUE(DLT(dt(31, 12, 2023, 23, 59, 59), dt(1, 1, 2024, 0, 0, 0)));
}

TEST(DateTime, StepsAcrossMonthYearAndLeapDay) {
    // The forward value is the expected result of stepping on from `from`, and also the start for
    // stepping back by the same n.
    struct Case {
        DATETIME from;
        int n;
        DATETIME forward;
    };
    const std::vector<Case> cases = {
        {dt(31, 12, 2023, 23, 59, 59), 1, dt(1, 1, 2024, 0, 0, 0)},
        {dt(28, 2, 2024, 23, 59, 59), 1, dt(29, 2, 2024, 0, 0, 0)},
        {dt(29, 2, 2024, 23, 59, 59), 1, dt(1, 3, 2024, 0, 0, 0)},
        {dt(28, 2, 2023, 23, 59, 59), 1, dt(1, 3, 2023, 0, 0, 0)},
        {dt(28, 2, 1900, 23, 59, 59), 1, dt(1, 3, 1900, 0, 0, 0)},
        {dt(30, 4, 2024, 23, 0, 0), 3600, dt(1, 5, 2024, 0, 0, 0)},
        {dt(1, 1, 2024, 0, 0, 0), 86400, dt(2, 1, 2024, 0, 0, 0)},
        {dt(1, 1, 2024, 10, 59, 58), 3, dt(1, 1, 2024, 11, 0, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(DATETIMENextNDetik(c.from, c.n)), show(c.forward)) << show(c.from);
        EXPECT_EQ(show(DATETIMEPrevNDetik(c.forward, c.n)), show(c.from)) << show(c.forward);
    }
    // Going back from 1 March must take the length of February from the year: 29 days in 2024, 28
    // in 2023.
    EXPECT_EQ(show(DATETIMEPrevNDetik(dt(1, 3, 2024, 0, 0, 0), 1)), "29/02/2024 23:59:59");
    EXPECT_EQ(show(DATETIMEPrevNDetik(dt(1, 3, 2023, 0, 0, 0), 1)), "28/02/2023 23:59:59");
}

// A negative count is not a step in the other direction; -5 behaves like 0.
TEST(DateTime, NonPositiveStepsChangeNothing) {
    const DATETIME d = dt(1, 1, 2024, 0, 0, 0);
    EXPECT_TRUE(DEQ(DATETIMENextNDetik(d, 0), d));
    EXPECT_TRUE(DEQ(DATETIMENextNDetik(d, -5), d));
    EXPECT_TRUE(DEQ(DATETIMEPrevNDetik(d, 0), d));
    EXPECT_TRUE(DEQ(DATETIMEPrevNDetik(d, -5), d));
}

TEST(DateTime, DurasiWithinOneYearCountsThirtyDayMonths) {
    EXPECT_EQ(DATETIMEDurasi(dt(1, 1, 2024, 0, 0, 0), dt(1, 1, 2024, 0, 0, 0)), 0);
    EXPECT_EQ(DATETIMEDurasi(dt(1, 1, 2024, 0, 0, 0), dt(1, 1, 2024, 1, 1, 1)), 3661);
    // Two months of 30 days, less the 30 days from day 31 back to day 1, leave 2592000 seconds.
    EXPECT_EQ(DATETIMEDurasi(dt(31, 1, 2024, 0, 0, 0), dt(1, 3, 2024, 0, 0, 0)),
              2 * 2592000L - 30 * 86400L);
    // February 2024 has 29 days, yet the expected span is 30 days, negative because the second
    // date is earlier.
    EXPECT_EQ(DATETIMEDurasi(dt(1, 3, 2024, 0, 0, 0), dt(1, 2, 2024, 0, 0, 0)), -2592000);
}

TEST(DateTime, DurasiAcrossYears) {
    struct Case {
        DATETIME from, to;
        long seconds;
    };
    // Between different years real calendar days count. 2000 to 2010 holds the leap days of 2000,
    // 2004 and 2008, so 3650 + 3 = 3653 days; 1899 to 1901 gets none from 1900. The last row also
    // passes the 2030 limit of IsDATETIMEValid.
    const std::vector<Case> cases = {
        {dt(31, 12, 2023, 23, 59, 59), dt(1, 1, 2024, 0, 0, 0), 1},
        {dt(15, 6, 2023, 12, 0, 0), dt(15, 6, 2024, 12, 0, 0), 366 * 86400L},
        {dt(15, 6, 2024, 12, 0, 0), dt(15, 6, 2025, 12, 0, 0), 365 * 86400L},
        {dt(1, 1, 2000, 0, 0, 0), dt(1, 1, 2010, 0, 0, 0), 3653 * 86400L},
        {dt(1, 3, 1899, 0, 0, 0), dt(1, 3, 1901, 0, 0, 0), 730 * 86400L},
        {dt(31, 12, 2030, 23, 0, 0), dt(1, 1, 2031, 1, 0, 0), 7200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DATETIMEDurasi(c.from, c.to), c.seconds) << show(c.from) << " -> " << show(c.to);
        // An earlier `to` gives the same span, negative, instead of counting for ever.
        EXPECT_EQ(DATETIMEDurasi(c.to, c.from), -c.seconds) << show(c.to) << " -> " << show(c.from);
    }
}

}  // namespace
