#include "text/utf8.hpp"

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int characterLength(const char* s, int n) {
    if (n <= 0)
        return 0;
    unsigned char lead = static_cast<unsigned char>(s[0]);
    int length = lead < 0x80                   ? 1
                 : lead >= 0xF0 && lead < 0xF5 ? 4
                 : lead >= 0xE0                ? 3
                 : lead >= 0xC2                ? 2
                                               : 1;
    if (length > n || lead >= 0xF5)
        return 1;
    for (int i = 1; i < length; i++)
        if (!isContinuationByte(s[i]))
            return 1;
    return length;
}

void stepBackToWholeCharacter(Word* w, char next) {
    if (!isContinuationByte(next))
        return;
    while (w->length > 0 && isContinuationByte(w->chars[w->length - 1])) w->length--;
    if (w->length > 0)
        w->length--;
}
