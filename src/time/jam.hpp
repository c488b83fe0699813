// TIME: a time of day, with second-by-second arithmetic that wraps at midnight.
// Kept whole as the system defines it: only creation, the validity test, printing, the
// conversions to and from seconds and TEQ have callers; the rest of the arithmetic has none.
#pragma once

struct TIME {
    int hour;
    int minute;
    int second;
};

bool IsTIMEValid(int hour, int minute, int second);
void CreateTime(TIME* out, int hour, int minute, int second);
void TulisTIME(TIME t);
long TIMEToDetik(TIME t);
TIME DetikToTIME(long n);
bool TEQ(TIME a, TIME b);
bool TNEQ(TIME a, TIME b);
bool TLT(TIME a, TIME b);
bool TGT(TIME a, TIME b);
TIME NextDetik(TIME t);
TIME NextNDetik(TIME t, int n);
TIME PrevDetik(TIME t);
TIME PrevNDetik(TIME t, int n);
long Durasi(TIME from, TIME to);
