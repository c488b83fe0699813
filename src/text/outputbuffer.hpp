// The printers of blocks that come by the thousand (tweets, replies, thread parts, drafts): each
// block is built by hand in one buffer, byte for byte what printf would write, and the buffer
// goes to standard output in large writes, when it fills and when the printer is done with it.
// A listing then costs little more than writing its bytes. The small steps are inline: a reply
// block is a dozen of them.
#pragma once

#include <cstddef>
#include <cstring>

#include "text/number.hpp"
#include "text/visibletext.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"

class OutputBuffer {
  public:
    OutputBuffer() = default;
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    // What is still held is written: output keeps the order of the calls that made it.
    ~OutputBuffer() { flush(); }

    void literal(const char* s, size_t n) {
        if (n <= CAP - used_) {
            memcpy(chars_ + used_, s, n);
            used_ += n;
        } else {
            longLiteral(s, n);
        }
    }
    template <size_t N>
    void literal(const char (&s)[N]) {
        literal(s, N - 1);
    }
    void character(char c) {
        room(1);
        chars_[used_++] = c;
    }
    // n blanks; none for n <= 0.
    void blanks(int n) {
        if (n > 0 && static_cast<size_t>(n) <= CAP - used_) {
            memset(chars_ + used_, ' ', static_cast<size_t>(n));
            used_ += static_cast<size_t>(n);
        } else if (n > 0) {
            manyBlanks(n);
        }
    }
    // As "%d".
    void number(int v) {
        room(12);
        used_ += static_cast<size_t>(formatInteger(v, chars_ + used_));
    }
    // As TulisDATETIME.
    void datetime(const DATETIME& d) {
        room(DATETIME_PRINT_CAP);
        used_ += static_cast<size_t>(formatTulisDATETIME(d, chars_ + used_));
    }
    // A text of a user or a file, as PrintWord shows it: its controls made visible. The word's
    // whole array may be read, so plain stretches go sixteen bytes at a time.
    void userText(const Word& w) {
        size_t n = static_cast<size_t>(w.length < 0 ? 0 : w.length > NMax ? NMax : w.length);
        if (n == 0)
            return;
        room(visibleTextCap(n) + 16);
        used_ += appendVisibleText(chars_ + used_, w.chars, n, NMax);
    }
    // A user's text that may hold line ends: at a terminal its lines stay inside the block, whose
    // edge is `indent` blanks in (as printBoxedText).
    void boxedText(const Word& w, int indent);
    void flush();

  private:
    static constexpr size_t CAP = 8192;
    // Makes room for n bytes (n <= CAP), writing out what is held when they would not fit.
    void room(size_t n) {
        if (n > CAP - used_)
            flush();
    }
    void longLiteral(const char* s, size_t n);
    void manyBlanks(int n);
    char chars_[CAP];
    size_t used_ = 0;
};
