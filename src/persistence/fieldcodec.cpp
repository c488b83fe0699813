#include "persistence/fieldcodec.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The length of the run before the first of the three characters that an escape may involve.
// Most texts hold none: they are looked at sixteen bytes at a time, the rest byte by byte.
int plainRun(const char* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, backslash),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0)
            return i + __builtin_ctz(mask);
    }
#endif
    while (i < n && s[i] != '\\' && s[i] != '\n' && s[i] != '\r') i++;
    return i;
}

// The length of the run before the first backslash, looked for the same way.
int runBeforeBackslash(const char* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)));
        if (mask != 0)
            return i + __builtin_ctz(mask);
    }
#endif
    while (i < n && s[i] != '\\') i++;
    return i;
}
// Copies n bytes in sixteen-byte pieces from the start and the rest byte by byte: the line was
// just stored the same way by the scanner, so every load finds its bytes in one store (a load
// across two stores waits for both to reach the cache).
void copyPlain(char* out, const char* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    for (; i < n; i++) out[i] = s[i];
}
}  // namespace

int encodeText(const Word& w, char* out) {
    // Most texts hold nothing to escape: they go in sixteen-byte pieces from the word's array to
    // out (which has room for them), and the rest from the first character that may need it.
    int plain = 0;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    int n = w.length < 0 ? 0 : w.length > NMax ? NMax : w.length;
    for (; plain < n && plain + 16 <= NMax; plain += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.chars + plain));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, backslash),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + plain), v);
        if (n - plain < 16)
            mask &= (1u << (n - plain)) - 1;
        if (mask != 0) {
            plain += __builtin_ctz(mask);
            break;
        }
    }
    if (plain >= n) {
        plain = n;
    } else if (plain + 16 > NMax) {
        int rest = plainRun(w.chars + plain, n - plain);
        memcpy(out + plain, w.chars + plain, static_cast<size_t>(rest));
        plain += rest;
    }
#else
    plain = plainRun(w.chars, w.length);
    memcpy(out, w.chars, static_cast<size_t>(plain));
#endif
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

namespace {
// The escapes from `plain` on, the bytes before it already in out.
bool decodeFrom(const char* s, int n, int plain, Word* out) {
    int k = plain;
    for (int i = plain; i < n; i++) {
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
}  // namespace

bool decodeText(const char* s, int n, Word* out) {
    // Up to the first backslash nothing changes: that part goes in one copy.
    int plain = runBeforeBackslash(s, n);
    if (plain > NMax)
        return false;
    copyPlain(out->chars, s, plain);
    return decodeFrom(s, n, plain, out);
}

bool decodeText(const char* s, int n, int readable, Word* out) {
#if defined(__SSE2__)
    // Whole pieces fit in the word up to its last sixteen-byte boundary.
    if (n >= 0 && n <= NMax / 16 * 16 && readable >= n + 16) {
        const __m128i backslash = _mm_set1_epi8('\\');
        for (int i = 0; i < n; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)));
            if (n - i < 16)
                mask &= (1u << (n - i)) - 1;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out->chars + i), v);
            if (mask != 0)
                return decodeFrom(s, n, i + __builtin_ctz(mask), out);
        }
        out->length = n;
        return true;
    }
#else
    (void)readable;
#endif
    return decodeText(s, n, out);
}

#if !defined(__SSE2__)
namespace {
bool twoDigits(const char* s, int at, int* out) {
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9')
        return false;
    *out = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}
}  // namespace
#endif

bool parseDatetimeText(const char* s, int n, DATETIME* out) {
    if (n != DATETIME_TEXT_LENGTH)
        return false;
    int day, month, hi, lo, hour, minute, second;
#if defined(__SSE2__)
    // The form is checked sixteen characters at a time: DD/MM/YYYY HH:MM:SS read as 0 to 15 and 3
    // to 18, each place a digit or its separator.
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i separators =
        _mm_setr_epi8(0, 0, '/', 0, 0, '/', 0, 0, 0, 0, ' ', 0, 0, ':', 0, 0);
    const __m128i lastSeparator = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ':', 0, 0);
    __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3));
    __m128i headDigits = _mm_sub_epi8(head, zero);
    __m128i tailDigits = _mm_sub_epi8(tail, zero);
    unsigned digits = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(headDigits, nine), headDigits)));
    unsigned seps = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, separators)));
    unsigned tailOk = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(tailDigits, nine), tailDigits)));
    unsigned tailSep =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(tail, lastSeparator)));
    constexpr unsigned SEPARATOR_PLACES = (1u << 2) | (1u << 5) | (1u << 10) | (1u << 13);
    if ((digits & ~SEPARATOR_PLACES & 0xFFFF) != (~SEPARATOR_PLACES & 0xFFFF) ||
        (seps & SEPARATOR_PLACES) != SEPARATOR_PLACES || (tailOk & 0xC000) != 0xC000 ||
        (tailSep & (1u << 13)) == 0)
        return false;
    // Every place checked, each field is read from three eight-byte words of the text: with the
    // digits' low four bits kept, byte i of w * 10 + (w >> 8) is the number at places i and i + 1.
    uint64_t head8, middle8, tail8;
    memcpy(&head8, s, 8);        // DD/MM/YY
    memcpy(&middle8, s + 8, 8);  // YY HH:MM
    memcpy(&tail8, s + 11, 8);   // HH:MM:SS
    constexpr uint64_t LOW_BITS = 0x0F0F0F0F0F0F0F0FULL;
    auto pairs = [](uint64_t w) {
        uint64_t d = w & LOW_BITS;
        return d * 10 + (d >> 8);
    };
    uint64_t p0 = pairs(head8), p1 = pairs(middle8), p2 = pairs(tail8);
    auto byteAt = [](uint64_t w, int i) { return static_cast<int>((w >> (8 * i)) & 0xFF); };
    day = byteAt(p0, 0);
    month = byteAt(p0, 3);
    hi = byteAt(p0, 6);
    lo = byteAt(p1, 0);
    hour = byteAt(p1, 3);
    minute = byteAt(p1, 6);
    second = byteAt(p2, 6);
#else
    if (s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    if (!twoDigits(s, 0, &day) || !twoDigits(s, 3, &month) || !twoDigits(s, 6, &hi) ||
        !twoDigits(s, 8, &lo) || !twoDigits(s, 11, &hour) || !twoDigits(s, 14, &minute) ||
        !twoDigits(s, 17, &second))
        return false;
#endif
    int year = hi * 100 + lo;
    if (month < 1 || month > 12)
        return false;
    // Every month has 28 days: only a later day asks the calendar.
    if (day < 1 || (day > 28 && day > GetMaxDay(month, year)))
        return false;
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    CreateDATETIME(out, day, month, year, hour, minute, second);
    return true;
}
