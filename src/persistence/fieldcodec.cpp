#include "persistence/fieldcodec.hpp"

#include <cstring>

int encodeText(const Word& w, char* out) {
    // Most texts hold nothing to escape: copy up to the first character that may need it.
    int plain = 0;
    while (plain < w.length && w.chars[plain] != '\n' && w.chars[plain] != '\r' &&
           w.chars[plain] != '\\')
        plain++;
    memcpy(out, w.chars, static_cast<size_t>(plain));
    int k = plain;
    for (int i = plain; i < w.length; i++) {
        char c = w.chars[i];
        if (c == '\n') {
            out[k++] = '\\';
            out[k++] = 'n';
        } else if (c == '\r') {
            out[k++] = '\\';
            out[k++] = 'r';
        } else if (c == '\\') {
            out[k++] = '\\';
            if (i + 1 < w.length) {
                char d = w.chars[i + 1];
                if (d == 'n' || d == 'r' || d == '\\' || d == '\n' || d == '\r')
                    out[k++] = '\\';
            }
        } else {
            out[k++] = c;
        }
    }
    return k;
}

bool decodeText(const char* s, int n, Word* out) {
    int k = 0;
    for (int i = 0; i < n; i++) {
        char c = s[i];
        if (c == '\\' && i + 1 < n) {
            char d = s[i + 1];
            if (d == 'n') {
                c = '\n';
                i++;
            } else if (d == 'r') {
                c = '\r';
                i++;
            } else if (d == '\\') {
                i++;
            }
        }
        if (k == NMax)
            return false;
        out->chars[k++] = c;
    }
    out->length = k;
    return true;
}

namespace {
bool twoDigits(const char* s, int at, int* out) {
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9')
        return false;
    *out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

char digitOf(int v) {
    return static_cast<char>('0' + v);
}
}  // namespace

bool parseDatetimeText(const char* s, int n, DATETIME* out) {
    if (n != DATETIME_TEXT_LENGTH)
        return false;
    if (s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    int day, month, hi, lo, hour, minute, second;
    if (!twoDigits(s, 0, &day) || !twoDigits(s, 3, &month) || !twoDigits(s, 6, &hi) ||
        !twoDigits(s, 8, &lo) || !twoDigits(s, 11, &hour) || !twoDigits(s, 14, &minute) ||
        !twoDigits(s, 17, &second))
        return false;
    int year = hi * 100 + lo;
    if (month < 1 || month > 12)
        return false;
    if (day < 1 || day > GetMaxDay(month, year))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    CreateDATETIME(out, day, month, year, hour, minute, second);
    return true;
}

void formatDatetime(const DATETIME& d, char* out) {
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
