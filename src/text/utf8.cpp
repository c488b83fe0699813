#include "text/utf8.hpp"

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

namespace {
// The number of bytes a character that starts with this byte takes; 1 for a byte that starts none.
int declaredLength(unsigned char lead) {
    return lead >= 0xF0 && lead < 0xF5   ? 4
           : lead >= 0xE0 && lead < 0xF0 ? 3
           : lead >= 0xC2 && lead < 0xE0 ? 2
                                         : 1;
}
}  // namespace

int characterLength(const char* s, int n) {
    if (n <= 0)
        return 0;
    int length = declaredLength(static_cast<unsigned char>(s[0]));
    if (length > n)
        return 1;
    for (int i = 1; i < length; i++)
        if (!isContinuationByte(s[i]))
            return 1;
    return length;
}

void stepBackToWholeCharacter(Word* w, char next) {
    if (!isContinuationByte(next))
        return;
    // Only a character whose lead byte asks for more bytes than the text holds of it goes on in
    // `next`; it is dropped whole.
    int lead = w->length - 1;
    while (lead > 0 && w->length - lead < 4 && isContinuationByte(w->chars[lead])) lead--;
    if (lead >= 0 && declaredLength(static_cast<unsigned char>(w->chars[lead])) > w->length - lead)
        w->length = lead;
}
