#include "text/visibletext.hpp"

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

}  // namespace

size_t appendVisibleText(char* out, const char* s, size_t n) {
    size_t used = 0;
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n' || c == '\t') {
            out[used++] = static_cast<char>(c);
            i++;
        } else if (c == '\r' && i + 1 < n && s[i + 1] == '\n') {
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
            // Runs of plain bytes are copied at once: most texts hold no control at all.
            size_t start = i;
            do {
                i++;
            } while (i < n && !isC0OrDel(static_cast<unsigned char>(s[i])) &&
                     static_cast<unsigned char>(s[i]) != 0xC2);
            for (size_t k = start; k < i; k++) out[used++] = s[k];
        }
    }
    return used;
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
