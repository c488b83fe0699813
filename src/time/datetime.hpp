// DATETIME: a calendar date with a time of day; new items are stamped with the local time.
#pragma once

#include "time/jam.hpp"

struct DATETIME {
    int day;
    int month;
    int year;
    TIME time;
};

int GetMaxDay(int month, int year);
bool IsDATETIMEValid(int day, int month, int year, int hour, int minute, int second);
void CreateDATETIME(DATETIME* out, int day, int month, int year, int hour, int minute, int second);
void BacaDATETIME(DATETIME* out);
// The current local date-time for a new item: BacaDATETIME from a defined value, so a clock
// that cannot be broken down stamps 01/01/1970 00:00:00 instead of leaving garbage.
DATETIME SekarangDATETIME();
void TulisDATETIME(DATETIME d);
bool DEQ(DATETIME a, DATETIME b);
bool DNEQ(DATETIME a, DATETIME b);
bool DLT(DATETIME a, DATETIME b);
bool DGT(DATETIME a, DATETIME b);
DATETIME DATETIMENextNDetik(DATETIME d, int n);
DATETIME DATETIMEPrevNDetik(DATETIME d, int n);
long DATETIMEDurasi(DATETIME from, DATETIME to);
