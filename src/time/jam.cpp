/*
 * Handles times of day by turning them into seconds since midnight, where comparing and stepping
 * are plain integer arithmetic, and turning the result back into hours, minutes and seconds. The
 * conversion back is where a step past midnight wraps.
 */
#include "time/jam.hpp"

#include <cstdio>

static const long SECONDS_PER_DAY = 86400;

bool IsTIMEValid(int hour, int minute, int second) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

void CreateTime(TIME* out, int hour, int minute, int second) {
    out->hour = hour;
    out->minute = minute;
    out->second = second;
}

void TulisTIME(TIME t) {
    printf("%02d:%02d:%02d", t.hour, t.minute, t.second);
}

long TIMEToDetik(TIME t) {
    return static_cast<long>(t.hour) * 3600 + static_cast<long>(t.minute) * 60 + t.second;
}

TIME DetikToTIME(long n) {
    // Only the upper end wraps, so n must not be negative: 86400 becomes 00:00:00.
    if (n > SECONDS_PER_DAY - 1)
        n %= SECONDS_PER_DAY;
    TIME t;
    CreateTime(&t, static_cast<int>(n / 3600), static_cast<int>((n % 3600) / 60),
               static_cast<int>(n % 60));
    return t;
}

bool TEQ(TIME a, TIME b) {
    return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
}

bool TNEQ(TIME a, TIME b) {
    return !TEQ(a, b);
}

bool TLT(TIME a, TIME b) {
    return TIMEToDetik(a) < TIMEToDetik(b);
}

bool TGT(TIME a, TIME b) {
    return TIMEToDetik(a) > TIMEToDetik(b);
}

TIME NextDetik(TIME t) {
    return DetikToTIME(TIMEToDetik(t) + 1);
}

TIME NextNDetik(TIME t, int n) {
    return DetikToTIME(TIMEToDetik(t) + n);
}

// Going back is going forward by a day less the step, so the result never goes negative.
TIME PrevDetik(TIME t) {
    return DetikToTIME(TIMEToDetik(t) + SECONDS_PER_DAY - 1);
}

TIME PrevNDetik(TIME t, int n) {
    // The remainder keeps the step under a day: 86401 seconds back from 00:00:00 adds 86400 - 1
    // and gives 23:59:59.
    return DetikToTIME(TIMEToDetik(t) + SECONDS_PER_DAY - (n % SECONDS_PER_DAY));
}

long Durasi(TIME from, TIME to) {
    long d = TIMEToDetik(to) - TIMEToDetik(from);
    // An end earlier than the start counts as the next day: 23:00:00 to 01:00:00 is 86400 - 79200
    // = 7200 seconds.
    if (d >= 0)
        return d;
    return SECONDS_PER_DAY - (TIMEToDetik(from) - TIMEToDetik(to));
}
