/*
 * Copies, compares, joins and reverses Word values and converts them to and from C strings, int
 * and DATETIME. A Word has no terminator, so its length decides how much of the array counts. The
 * number and date readers share digit helpers that check nothing, so their text has to hold digits
 * where digits are expected. No state is kept between calls.
 */
#include "text/wordoperations.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void copyWord(Word* to, const Word& from) {
    int n = from.length < 0 ? 0 : from.length > NMax ? NMax : from.length;
    // Sixteen bytes at a time: a short text is a few plain moves, where a copy of variable length
    // would start a string instruction. Bytes past the length are free to carry anything.
    int i = 0;
    // A block may run past n but not past the array: length 20 moves 32 bytes. At length 275 the
    // blocks stop at 272, since another would end at 288, and the loop below copies the last
    // three.
    for (; i < n && i + 16 <= NMax; i += 16) memcpy(to->chars + i, from.chars + i, 16);
    for (; i < n; i++) to->chars[i] = from.chars[i];
    to->length = from.length;
}

bool isSameText(const Word& w, const char* text) {
    size_t n = strlen(text);
    // Lengths are compared first, so memcmp stays within the word's own text.
    return w.length >= 0 && static_cast<size_t>(w.length) == n && memcmp(w.chars, text, n) == 0;
}

Word stringToWord(const char* s, int n) {
    Word w;
    if (n < 0)
        n = 0;
    if (n > NMax)
        n = NMax;
    for (int i = 0; i < n; i++) w.chars[i] = s[i];
    w.length = n;
    return w;
}

// Returns a malloc block that the caller has to free, or null when the allocation fails.
char* wordToString(const Word& w) {
    int n = w.length < 0 ? 0 : (w.length > NMax ? NMax : w.length);
    char* s = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (s == nullptr)
        return nullptr;
    memcpy(s, w.chars, static_cast<size_t>(n));
    s[n] = '\0';
    return s;
}

void displayWord(Word w) {
    if (w.length > 0)
        fwrite(w.chars, 1, static_cast<size_t>(w.length), stdout);
}

Word DuplicateWord(Word w) {
    Word copy;
    for (int i = 0; i < w.length; i++) copy.chars[i] = w.chars[i];
    copy.length = w.length;
    return copy;
}

Word PointerDuplicateWord(Word* dst, Word src) {
    *dst = DuplicateWord(src);
    return *dst;
}

void appendWord(Word* dst, Word src) {
    int room = NMax - dst->length;
    // What does not fit is dropped: with 275 characters in dst and 10 in src, 5 are added.
    int n = src.length < room ? src.length : room;
    for (int i = 0; i < n; i++) dst->chars[dst->length + i] = src.chars[i];
    if (n > 0)
        dst->length += n;
}

void reverseWord(Word* w) {
    // Swaps from both ends inwards; the middle character of an odd length stays put.
    for (int i = 0; i < w->length / 2; i++) {
        char c = w->chars[i];
        w->chars[i] = w->chars[w->length - 1 - i];
        w->chars[w->length - 1 - i] = c;
    }
}

int charToDigit(char c) {
    return c - '0';
}

char digitToChar(int d) {
    return static_cast<char>(d + '0');
}

int wordToInteger(Word w) {
    // A magnitude past this is out of the range of int in either direction.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    int sign = 1;
    int start = 0;
    if (w.length > 0 && w.chars[0] == '-') {
        sign = -1;
        start = 1;
    }
    long long value = 0;
    for (int i = start; i < w.length; i++) {
        value = value * 10 + charToDigit(w.chars[i]);
        // Clamping at every step keeps the next multiplication by ten within long long, however
        // long the text is.
        if (value > limit)
            value = limit;
        if (value < -limit)
            value = -limit;
    }
    value *= sign;
    // The limit is one above INT_MAX, so 9999999999 ends here as INT_MAX, while -9999999999
    // becomes exactly INT_MIN.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

Word integerToWord(int n) {
    Word w;
    w.length = 0;
    // Widened first, so that the most negative int has a magnitude.
    long long magnitude = n;
    if (magnitude < 0) {
        w.chars[w.length++] = '-';
        magnitude = -magnitude;
    }
    char digits[20];
    int count = 0;
    // Runs at least once, so that 0 gives one digit; digits come out lowest first and are copied
    // back in reverse.
    do {
        digits[count++] = digitToChar(static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    while (count > 0) w.chars[w.length++] = digits[--count];
    return w;
}

int makePuluhanfromWord(int i, int j, Word w) {
    return 10 * charToDigit(w.chars[i]) + charToDigit(w.chars[j]);
}

// Reads fixed positions: day at 0, month at 3, year at 6, hour at 11, minute at 14 and second at
// 17. The separators between them are not looked at, and w needs at least 19 characters.
DATETIME wordToDatetime(Word w) {
    int day = makePuluhanfromWord(0, 1, w);
    int month = makePuluhanfromWord(3, 4, w);
    int year = 1000 * charToDigit(w.chars[6]) + 100 * charToDigit(w.chars[7]) +
               10 * charToDigit(w.chars[8]) + charToDigit(w.chars[9]);
    int hour = makePuluhanfromWord(11, 12, w);
    int minute = makePuluhanfromWord(14, 15, w);
    int second = makePuluhanfromWord(17, 18, w);
    DATETIME d;
    CreateDATETIME(&d, day, month, year, hour, minute, second);
    return d;
}

Word datetimeToWord(DATETIME d) {
    Word w;
    formatDatetime(d, w.chars);
    w.length = DATETIME_TEXT_LENGTH;
    return w;
}
