// DATETIME: a calendar date with a time of day; new items are stamped with the local time.
// Kept whole as the system defines it: IsDATETIMEValid, DNEQ, DGT and the steps by seconds have
// no caller in the program.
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

// The date-time text DD/MM/YYYY HH:MM:SS of every configuration file, the four-digit year
// padded with zeros. For a year of four digits it is also what TulisDATETIME prints.
constexpr int DATETIME_TEXT_LENGTH = 19;
// Writes the DATETIME_TEXT_LENGTH characters of d's text (no NUL); the one writer of that text.
void formatDatetime(const DATETIME& d, char* out);
// Room for what TulisDATETIME prints, whatever the fields hold.
constexpr int DATETIME_PRINT_CAP = 80;
// Writes what TulisDATETIME prints into out and returns its length: the file's text whenever
// every field has its usual digits, printf's unpadded year otherwise. For printers that build
// a block in a buffer.
int formatTulisDATETIME(const DATETIME& d, char* out);
bool DEQ(DATETIME a, DATETIME b);
bool DNEQ(DATETIME a, DATETIME b);
bool DLT(DATETIME a, DATETIME b);
bool DGT(DATETIME a, DATETIME b);
DATETIME DATETIMENextNDetik(DATETIME d, int n);
DATETIME DATETIMEPrevNDetik(DATETIME d, int n);
long DATETIMEDurasi(DATETIME from, DATETIME to);
