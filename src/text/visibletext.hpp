// Texts that come from users or from files, shown so that none of their bytes can steer the
// viewer's terminal. A line end (LF, or CR LF) and a tab are kept; every other C0 control, DEL
// and the C1 controls (U+0080 to U+009F in UTF-8) are shown as \xHH, HH being the control's code
// in capital hex digits: ESC is \x1B, a backspace \x08, a lone CR \x0D, CSI \x9B. The program's
// own colour codes never pass through here. Saved files keep the texts as they are.
#pragma once

#include <cstddef>
#include <cstdio>

// The most bytes the visible form of n bytes can take.
constexpr size_t visibleTextCap(size_t n) {
    return 4 * n;
}

// Writes the visible form of s[0..n) at out, which has room for visibleTextCap(n) bytes; returns
// the number of bytes written.
size_t appendVisibleText(char* out, const char* s, size_t n);
// The same where s may be read up to s + readable (a word's whole array): plain stretches then go
// sixteen bytes at a time to the end, and out needs room for visibleTextCap(n) + 16 bytes.
size_t appendVisibleText(char* out, const char* s, size_t n, size_t readable);
// Prints the visible form of s[0..n) to f.
void printVisibleText(FILE* f, const char* s, size_t n);
// True when s[0..n) holds a control character of any kind: C0 (tab and line end included), DEL
// or C1.
bool holdsControl(const char* s, size_t n);
// The visible form of one byte standing alone (a picture cell), into out (room for 4); returns
// its length.
int visibleChar(char c, char* out);
