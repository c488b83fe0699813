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

// A C1 control (U+0080 to U+009F) starts at s[i]: the two bytes C2 80 to C2 9F.
bool isC1At(const char* s, size_t i, size_t n) {
    return static_cast<unsigned char>(s[i]) == 0xC2 && i + 1 < n &&
           static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(s[i + 1]) <= 0x9F;
}

// The bytes that may not stand as they are: C0 controls but line feed and tab, DEL, and the lead
// byte of the C1 controls.
constexpr struct MayChange {
    bool at[256] = {};
    constexpr MayChange() {
        for (int c = 0; c < 0x20; c++) at[c] = c != '\n' && c != '\t';
        at[0x7F] = true;
        at[0xC2] = true;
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
    const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(0xC2));
    for (; i < n && i + 16 <= readable; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        // Line feed and tab are among the hits; the byte-wise test below lets them pass.
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, belowBlank), belowBlank),
                                   _mm_or_si128(_mm_cmpeq_epi8(v, del), _mm_cmpeq_epi8(v, c1Lead)));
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
        } else if (isC0OrDel(c)) {
            used += putHex(out + used, c);
            i++;
        } else if (isC1At(s, i, n)) {
            used += putHex(out + used, static_cast<unsigned char>(s[i + 1]));
            i += 2;
        } else {
            out[used++] = static_cast<char>(c);
            i++;
        }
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
        // A CR LF or a C1 control is not split between two parts.
        if (part < n && (s[part - 1] == '\r' || static_cast<unsigned char>(s[part - 1]) == 0xC2))
            part--;
        if (part == 0)
            part = 1;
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
    if (isC0OrDel(u) && u != '\t')
        return static_cast<int>(putHex(out, u));
    out[0] = c;
    return 1;
}

bool holdsControl(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (isC0OrDel(static_cast<unsigned char>(s[i])) || isC1At(s, i, n))
            return true;
    }
    return false;
}
