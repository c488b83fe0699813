/*
 * Paths of the block buffer that may need more than one fill: bytes gather in chars_, and a flush
 * comes before whatever would not fit, keeping output in call order.
 */
#include "text/outputbuffer.hpp"

#include <cstdio>

void OutputBuffer::flush() {
    if (used_ > 0)
        fwrite(chars_, 1, used_, stdout);
    used_ = 0;
}

void OutputBuffer::boxedText(const Word& w, int indent) {
    size_t n = static_cast<size_t>(w.length < 0 ? 0 : w.length > NMax ? NMax : w.length);
    if (n == 0)
        return;
    size_t edge = static_cast<size_t>(indent > 0 ? indent : 0);
    size_t need = boxedTextSpace(n, edge) + 16;
    if (need > CAP) {
        // A text of many lines deep in a tree: written on its own, after what is held.
        flush();
        printBoxedText(stdout, w.chars, n, edge);
        return;
    }
    room(need);
    used_ += appendBoxedText(chars_ + used_, w.chars, n, NMax, edge);
}

void OutputBuffer::longLiteral(const char* s, size_t n) {
    while (n > 0) {
        // A text longer than the buffer takes all of it in turn: 20000 bytes go as 8192, 8192 and
        // 3616.
        room(n < CAP ? n : CAP);
        size_t k = CAP - used_ < n ? CAP - used_ : n;
        memcpy(chars_ + used_, s, k);
        used_ += k;
        s += k;
        n -= k;
    }
}

void OutputBuffer::manyBlanks(int n) {
    while (n > 0) {
        // One free byte is enough, so each pass writes at least one blank and the loop ends.
        room(1);
        size_t k = CAP - used_;
        if (k > static_cast<size_t>(n))
            k = static_cast<size_t>(n);
        memset(chars_ + used_, ' ', k);
        used_ += k;
        n -= static_cast<int>(k);
    }
}
