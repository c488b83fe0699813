#include "text/visibletext.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char HEX[] = "0123456789ABCDEF";
constexpr size_t PRINT_PART = 512;

size_t putHex(char* out, unsigned char code) {
    out[0] = '\\';
    out[1] = 'x';
    out[2] = HEX[code >> 4];
    out[3] = HEX[code & 0x0F];
    return 4;
}

bool isC0OrDel(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isC1Byte(unsigned char c) {
    return c >= 0x80 && c <= 0x9F;
}

bool inRange(const char* s, size_t i, unsigned char low, unsigned char high) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 character at s[i] (no overlong form, no surrogate, nothing
// past U+10FFFF), 0 when none starts there. A byte 0x80 to 0x9F outside such a character is a C1
// control to a terminal that reads 8-bit controls.
size_t characterAt(const char* s, size_t i, size_t n) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > n)
        return 0;
    unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (!inRange(s, i + 1, low, high))
        return 0;
    for (size_t k = 2; k < length; k++)
        if (!inRange(s, i + k, 0x80, 0xBF))
            return 0;
    return length;
}

// The bytes that may not stand as they are: C0 controls but line feed and tab, DEL, and every
// byte of a character past ASCII, which is looked at whole.
constexpr struct MayChange {
    bool at[256] = {};
    constexpr MayChange() {
        for (int c = 0; c < 0x20; c++) at[c] = c != '\n' && c != '\t';
        at[0x7F] = true;
        for (int c = 0x80; c < 0x100; c++) at[c] = true;
    }
} mayChange;

// Copies the start of s[0..n) that is its own visible form to out and gives its length. Most
// texts hold no control at all, so plain stretches are tested and copied sixteen bytes at a time
// where the machine can, as far as s may be read (readable bytes, at least n); out has room for
// that many bytes.
size_t copyPlainRun(char* out, const char* s, size_t n, size_t readable) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i belowBlank = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(0x7F);
    for (; i < n && i + 16 <= readable; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        // Line feed and tab are among the hits; the byte-wise test below lets them pass. The
        // bytes past ASCII are hits by their top bit.
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, belowBlank), belowBlank),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, del), v));
        unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (n - i < 16)
            hits &= (1u << (n - i)) - 1;
        if (hits != 0) {
            i += static_cast<size_t>(__builtin_ctz(hits));
            break;
        }
        if (n - i <= 16)
            return n;
    }
#endif
    for (; i < n && !mayChange.at[static_cast<unsigned char>(s[i])]; i++) out[i] = s[i];
    return i;
}

size_t appendVisible(char* out, const char* s, size_t n, size_t readable) {
    size_t used = 0;
    size_t i = 0;
    for (;;) {
        // The rest has room: the visible form of a byte is never shorter than the byte.
        size_t run = copyPlainRun(out + used, s + i, n - i, readable - i);
        used += run;
        i += run;
        if (i == n)
            return used;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n') {
            out[used++] = '\r';
            out[used++] = '\n';
            i += 2;
            continue;
        }
        size_t length = c < 0x80 ? 0 : characterAt(s, i, n);
        if (length == 2 && c == 0xC2 && isC1Byte(static_cast<unsigned char>(s[i + 1]))) {
            used += putHex(out + used, static_cast<unsigned char>(s[i + 1]));
        } else if (length > 0) {
            for (size_t k = 0; k < length; k++) out[used++] = s[i + k];
        } else if (isC0OrDel(c) || isC1Byte(c)) {
            used += putHex(out + used, c);
            length = 1;
        } else {
            out[used++] = static_cast<char>(c);
            length = 1;
        }
        i += length;
    }
}

}  // namespace

size_t appendVisibleText(char* out, const char* s, size_t n) {
    return appendVisible(out, s, n, n);
}

size_t appendVisibleText(char* out, const char* s, size_t n, size_t readable) {
    return appendVisible(out, s, n, readable > n ? readable : n);
}

void printVisibleText(FILE* f, const char* s, size_t n) {
    char buf[visibleTextCap(PRINT_PART)];
    while (n > 0) {
        size_t part = n < PRINT_PART ? n : PRINT_PART;
        // A CR LF or a character of several bytes is not split between two parts: the cut steps
        // back over the continuation bytes it would fall among, to the character's first byte.
        if (part < n) {
            size_t start = part;
            while (part - start < 3 && isContinuation(s[start])) start--;
            if (!isContinuation(s[start]))
                part = start;
            if (s[part - 1] == '\r')
                part--;
        }
        fwrite(buf, 1, appendVisibleText(buf, s, part), f);
        s += part;
        n -= part;
    }
}

namespace {

bool boxedLines = false;

// The line feed that ends the first line of s[0..n), or null.
const char* lineFeedIn(const char* s, size_t n) {
    return static_cast<const char*>(memchr(s, '\n', n));
}

}  // namespace

void setBoxedTextLines(bool on) {
    boxedLines = on;
}

size_t boxedTextSpace(size_t n, size_t indent) {
    return boxedLines ? boxedTextCap(n, indent) : visibleTextCap(n);
}

size_t appendBoxedText(char* out, const char* s, size_t n, size_t readable, size_t indent) {
    if (!boxedLines)
        return appendVisibleText(out, s, n, readable);
    size_t used = 0;
    while (n > 0) {
        const char* lineFeed = lineFeedIn(s, n);
        // A line goes with its line feed, so that a CR LF stays whole.
        size_t part = lineFeed != nullptr ? static_cast<size_t>(lineFeed + 1 - s) : n;
        used += appendVisibleText(out + used, s, part);
        s += part;
        n -= part;
        if (lineFeed != nullptr) {
            memset(out + used, ' ', indent);
            used += indent;
            out[used++] = '|';
            out[used++] = ' ';
        }
    }
    return used;
}

void printBoxedText(FILE* f, const char* s, size_t n, size_t indent) {
    if (!boxedLines) {
        printVisibleText(f, s, n);
        return;
    }
    while (n > 0) {
        const char* lineFeed = lineFeedIn(s, n);
        size_t part = lineFeed != nullptr ? static_cast<size_t>(lineFeed + 1 - s) : n;
        printVisibleText(f, s, part);
        s += part;
        n -= part;
        if (lineFeed != nullptr)
            fprintf(f, "%*s| ", static_cast<int>(indent), "");
    }
}

int visibleChar(char c, char* out) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((isC0OrDel(u) && u != '\t') || isC1Byte(u))
        return static_cast<int>(putHex(out, u));
    out[0] = c;
    return 1;
}

bool holdsControl(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t length = c < 0x80 ? 0 : characterAt(s, i, n);
        if (length == 2 && c == 0xC2 && isC1Byte(static_cast<unsigned char>(s[i + 1])))
            return true;
        if (length > 1)
            i += length - 1;
        else if (isC0OrDel(c) || isC1Byte(c))
            return true;
    }
    return false;
}
