#include "text/number.hpp"

#include <climits>

bool parseInteger(const char* s, int n, int* out) {
    // Most numbers of the files are short and not negative: nine digits cannot pass INT_MAX.
    if (n > 0 && n <= 9) {
        int value = 0;
        int i = 0;
        for (; i < n; i++) {
            unsigned d = static_cast<unsigned>(s[i] - '0');
            if (d > 9)
                break;
            value = value * 10 + static_cast<int>(d);
        }
        if (i == n) {
            *out = value;
            return true;
        }
    }
    int i = 0;
    bool negative = false;
    if (i < n && s[i] == '-') {
        negative = true;
        i++;
    }
    if (i == n)
        return false;
    // Accumulated as a negative number, whose range is the larger one.
    long long value = 0;
    for (; i < n; i++) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 - (s[i] - '0');
        if (value < INT_MIN)
            return false;
    }
    if (!negative) {
        value = -value;
        if (value > INT_MAX)
            return false;
    }
    *out = static_cast<int>(value);
    return true;
}

bool parseIntegerRow(const char* s, int n, int* out, int count) {
    int start = 0;
    for (int k = 0; k < count; k++) {
        int end = start;
        while (end < n && s[end] != ' ') end++;
        // On failure the numbers before the bad one are already in out.
        if (!parseInteger(s + start, end - start, &out[k]))
            return false;
        if (k + 1 < count) {
            if (end == n)
                return false;
            start = end + 1;
        } else if (end != n) {
            return false;
        }
    }
    return count > 0 || n == 0;
}

namespace {
// "00" to "99": ids and counts are written two digits at a time (a listing and a save write
// hundreds of thousands of them).
constexpr struct DigitPairs {
    char text[200] = {};
    constexpr DigitPairs() {
        for (int v = 0; v < 100; v++) {
            text[2 * v] = static_cast<char>('0' + v / 10);
            text[2 * v + 1] = static_cast<char>('0' + v % 10);
        }
    }
} DIGIT_PAIRS;
}  // namespace

int formatInteger(int v, char* out) {
    // The magnitude as an unsigned number, so that INT_MIN has one too; 32-bit division by a
    // hundred is a multiplication. The digits are written from the last, in place.
    unsigned m = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    int len = 0;
    if (v < 0)
        out[len++] = '-';
    int digits = 1;
    for (unsigned above = 10; digits < 10 && m >= above; above *= 10) digits++;
    char* p = out + len + digits;
    while (m >= 100) {
        unsigned pair = m % 100;
        m /= 100;
        p -= 2;
        p[0] = DIGIT_PAIRS.text[2 * pair];
        p[1] = DIGIT_PAIRS.text[2 * pair + 1];
    }
    if (m >= 10) {
        p[-2] = DIGIT_PAIRS.text[2 * m];
        p[-1] = DIGIT_PAIRS.text[2 * m + 1];
    } else {
        p[-1] = static_cast<char>('0' + m);
    }
    return len + digits;
}
