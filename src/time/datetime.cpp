/*
 * Creates, checks, prints, compares and shifts calendar date-times, and measures the seconds
 * between two of them. The calendar rules sit in GetMaxDay and isLeapYear, on which validation,
 * day stepping and the count across years rely. Shifting moves one second at a time and carries
 * into minutes, hours and days, while a duration across years is summed from whole days. Text is
 * written either to standard output or into a buffer of the caller.
 */
#include "time/datetime.hpp"

#include <cstdio>
#include <ctime>
#include <initializer_list>

static bool isLeapYear(int year) {
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

// Rounds down where C++ division rounds toward zero: -1 / 4 is 0, but the result here is -1. This
// holds for a positive b, which is how it is called.
static long floorDiv(long a, long b) {
    return a / b - ((a % b != 0 && a < 0) ? 1 : 0);
}

// Number of leap years from year 1 up to y (negative for years before it); differences of two
// counts give the leap years between them without a walk over every year.
static long leapYearsUpTo(long y) {
    // Up to 2024 this gives 506 - 20 + 5 = 491 and up to 2022 it gives 505 - 20 + 5 = 490, so one
    // leap year lies between.
    return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

int GetMaxDay(int month, int year) {
    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;
    if (month == 2)
        return isLeapYear(year) ? 29 : 28;
    // A month outside 1 to 12 also ends here; IsDATETIMEValid asks for the day limit first and
    // refuses such a month by its own test.
    return 31;
}

bool IsDATETIMEValid(int day, int month, int year, int hour, int minute, int second) {
    return day >= 1 && day <= GetMaxDay(month, year) && month >= 1 && month <= 12 && year >= 1900 &&
           year <= 2030 && IsTIMEValid(hour, minute, second);
}

void CreateDATETIME(DATETIME* out, int day, int month, int year, int hour, int minute, int second) {
    out->day = day;
    out->month = month;
    out->year = year;
    CreateTime(&out->time, hour, minute, second);
}

void BacaDATETIME(DATETIME* out) {
    time_t now = time(nullptr);
    struct tm parts;
    // On failure *out keeps what it held, so a caller that needs a defined value must fill it
    // beforehand.
    if (localtime_r(&now, &parts) == nullptr)
        return;
    // The C library counts months from 0 and years from 1900, hence the two additions.
    CreateDATETIME(out, parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900, parts.tm_hour,
                   parts.tm_min, parts.tm_sec);
}

DATETIME SekarangDATETIME() {
    DATETIME now;
    // A fallback that stays in place if the local time cannot be read.
    CreateDATETIME(&now, 1, 1, 1970, 0, 0, 0);
    BacaDATETIME(&now);
    return now;
}

void TulisDATETIME(DATETIME d) {
    printf("%02d/%02d/%d ", d.day, d.month, d.year);
    TulisTIME(d.time);
}

static char digitOf(int v) {
    return static_cast<char>('0' + v);
}

namespace {
// "00" to "99": a field of two digits is one copy (a listing writes a date-time per item).
constexpr struct TwoDigits {
    // Pairs of digits without separators or a terminator: the text of v starts at 2 * v, so 42 is
    // at 84 and 85.
    char text[200] = {};
    constexpr TwoDigits() {
        for (int v = 0; v < 100; v++) {
            text[2 * v] = static_cast<char>('0' + v / 10);
            text[2 * v + 1] = static_cast<char>('0' + v % 10);
        }
    }
} TWO_DIGITS;

// v must lie within 0 to 99, or the read leaves the table.
void putTwo(char* out, int v) {
    out[0] = TWO_DIGITS.text[2 * v];
    out[1] = TWO_DIGITS.text[2 * v + 1];
}
}  // namespace

// Fills exactly 19 characters, out[0] to out[18], and adds no terminating NUL; a caller that needs
// a C string must add it.
void formatDatetime(const DATETIME& d, char* out) {
    // The fields are in range here (callers check or the record was made so); a field out of
    // range is still written digit by digit as before.
    bool inRange = d.day >= 0 && d.day <= 99 && d.month >= 0 && d.month <= 99 && d.year >= 0 &&
                   d.year <= 9999 && d.time.hour >= 0 && d.time.hour <= 99 && d.time.minute >= 0 &&
                   d.time.minute <= 99 && d.time.second >= 0 && d.time.second <= 99;
    if (inRange) {
        putTwo(out, d.day);
        out[2] = '/';
        putTwo(out + 3, d.month);
        out[5] = '/';
        // The year is written as two pairs: 2023 gives 20 and 23.
        putTwo(out + 6, d.year / 100);
        putTwo(out + 8, d.year % 100);
        out[10] = ' ';
        putTwo(out + 11, d.time.hour);
        out[13] = ':';
        putTwo(out + 14, d.time.minute);
        out[16] = ':';
        putTwo(out + 17, d.time.second);
        return;
    }
    out[0] = digitOf(d.day / 10);
    out[1] = digitOf(d.day % 10);
    out[2] = '/';
    out[3] = digitOf(d.month / 10);
    out[4] = digitOf(d.month % 10);
    out[5] = '/';
    out[6] = digitOf(d.year / 1000);
    out[7] = digitOf((d.year / 100) % 10);
    out[8] = digitOf((d.year / 10) % 10);
    out[9] = digitOf(d.year % 10);
    out[10] = ' ';
    out[11] = digitOf(d.time.hour / 10);
    out[12] = digitOf(d.time.hour % 10);
    out[13] = ':';
    out[14] = digitOf(d.time.minute / 10);
    out[15] = digitOf(d.time.minute % 10);
    out[16] = ':';
    out[17] = digitOf(d.time.second / 10);
    out[18] = digitOf(d.time.second % 10);
}

int formatTulisDATETIME(const DATETIME& d, char* out) {
    // The year must have four digits here because %d does not pad: 476 prints as three characters,
    // while formatDatetime would write 0476.
    bool plain = d.year >= 1000 && d.year <= 9999;
    for (int v : {d.day, d.month, d.time.hour, d.time.minute, d.time.second})
        plain = plain && v >= 0 && v <= 99;
    if (plain) {
        formatDatetime(d, out);
        return DATETIME_TEXT_LENGTH;
    }
    // Only a loaded file holds such a date-time, a year below 1000 above all.
    return snprintf(out, DATETIME_PRINT_CAP, "%02d/%02d/%d %02d:%02d:%02d", d.day, d.month, d.year,
                    d.time.hour, d.time.minute, d.time.second);
}

bool DEQ(DATETIME a, DATETIME b) {
    return a.day == b.day && a.month == b.month && a.year == b.year && TEQ(a.time, b.time);
}

bool DNEQ(DATETIME a, DATETIME b) {
    return !DEQ(a, b);
}

// The largest unit that differs decides; the time of day counts only when the dates are equal.
bool DLT(DATETIME a, DATETIME b) {
    if (a.year != b.year)
        return a.year < b.year;
    if (a.month != b.month)
        return a.month < b.month;
    if (a.day != b.day)
        return a.day < b.day;
    return TIMEToDetik(a.time) < TIMEToDetik(b.time);
}

bool DGT(DATETIME a, DATETIME b) {
    return !DLT(a, b) && !DEQ(a, b);
}

static void nextDay(DATETIME* d) {
    // The month's length depends on the year: 28/02/2023 moves on to 01/03, but 28/02/2024 to
    // 29/02.
    if (d->day == GetMaxDay(d->month, d->year)) {
        d->day = 1;
        if (d->month == 12) {
            d->month = 1;
            d->year++;
        } else {
            d->month++;
        }
    } else {
        d->day++;
    }
}

// Each field that is full returns to 0 and carries into the next, so 31/12/2023 23:59:59 becomes
// 01/01/2024 00:00:00.
static void nextSecond(DATETIME* d) {
    TIME* t = &d->time;
    if (t->second != 59) {
        t->second++;
        return;
    }
    t->second = 0;
    if (t->minute != 59) {
        t->minute++;
        return;
    }
    t->minute = 0;
    if (t->hour != 23) {
        t->hour++;
        return;
    }
    t->hour = 0;
    nextDay(d);
}

static void prevDay(DATETIME* d) {
    if (d->day == 1) {
        if (d->month == 1) {
            d->day = GetMaxDay(12, d->year - 1);
            d->month = 12;
            d->year--;
        } else {
            // The length of the month before is looked up while d->month still names the current
            // one: 01/03/2024 goes back to day 29 of month 2.
            d->day = GetMaxDay(d->month - 1, d->year);
            d->month--;
        }
    } else {
        d->day--;
    }
}

static void prevSecond(DATETIME* d) {
    TIME* t = &d->time;
    if (t->second != 0) {
        t->second--;
        return;
    }
    t->second = 59;
    if (t->minute != 0) {
        t->minute--;
        return;
    }
    t->minute = 59;
    if (t->hour != 0) {
        t->hour--;
        return;
    }
    t->hour = 23;
    prevDay(d);
}

// Works on its own copy of d, one step per second, so the time taken grows with n; zero or a
// negative n returns d unchanged.
DATETIME DATETIMENextNDetik(DATETIME d, int n) {
    for (int i = 0; i < n; i++) nextSecond(&d);
    return d;
}

DATETIME DATETIMEPrevNDetik(DATETIME d, int n) {
    for (int i = 0; i < n; i++) prevSecond(&d);
    return d;
}

long DATETIMEDurasi(DATETIME from, DATETIME to) {
    const long SECONDS_PER_DAY = 86400;
    if (from.year == to.year) {
        return static_cast<long>(to.month - from.month) * 2592000 +
               static_cast<long>(to.day - from.day) * SECONDS_PER_DAY + TIMEToDetik(to.time) -
               TIMEToDetik(from.time);
    }
    // Counting months forward from a later year would never meet the earlier one.
    if (to.year < from.year)
        return -DATETIMEDurasi(to, from);

    // Days left in the first month after the starting day; that day itself is added as a part day
    // at the end.
    long days = static_cast<long>(GetMaxDay(from.month, from.year)) - from.day;
    for (int m = from.month; m < 12; m++) days += GetMaxDay(m + 1, from.year);
    long wholeYears = static_cast<long>(to.year) - from.year - 1;
    // Only the years strictly between the two count here: from 2022 to 2025 that is 2 * 365 + 1 =
    // 731 days, for 2023 and 2024.
    days += wholeYears * 365 + leapYearsUpTo(to.year - 1L) - leapYearsUpTo(from.year);
    for (int m = 1; m < to.month && m <= 12; m++) days += GetMaxDay(m, to.year);
    days += static_cast<long>(to.day) - 1;
    // Adds the rest of the starting day and the elapsed part of the last. From 31/12/2022 23:59:59
    // to 01/01/2023 00:00:00 days is 0, and 86400 - 86399 + 0 gives 1 second.
    return days * SECONDS_PER_DAY + SECONDS_PER_DAY - TIMEToDetik(from.time) + TIMEToDetik(to.time);
}
