// Texts that come from users or from files, shown so that none of their bytes can steer the
// viewer's terminal. A line end (LF, or CR LF) and a tab are kept; every other C0 control, DEL,
// the C1 controls (U+0080 to U+009F in UTF-8) and a byte 0x80 to 0x9F that is no part of a
// well-formed UTF-8 character (an 8-bit C1 control to some terminals) are shown as \xHH, HH being
// the control's code in capital hex digits: ESC is \x1B, a backspace \x08, a lone CR \x0D, CSI
// \x9B. The program's own colour codes never pass through here. Saved files keep the texts as
// they are.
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
// At a terminal a text of several lines stays inside the box it is printed in: each line feed of
// the text is followed by the box's left edge, `indent` blanks and "| ". Off until the program
// turns it on for a terminal; a pipe and a file get the text's lines as they are.
void setBoxedTextLines(bool on);
// The most bytes the boxed form of n bytes can take at this indent: a control takes four, a line
// feed itself and the edge after it.
constexpr size_t boxedTextCap(size_t n, size_t indent) {
    return indent + 3 > 4 ? n * (indent + 3) : visibleTextCap(n);
}
// The room the boxed form of n bytes needs now: boxedTextCap when boxed lines are on, else
// visibleTextCap.
size_t boxedTextSpace(size_t n, size_t indent);
// The visible form of s[0..n) at out (room for boxedTextCap(n, indent) bytes), boxed when boxed
// lines are on; s may be read up to s + readable, as for appendVisibleText.
size_t appendBoxedText(char* out, const char* s, size_t n, size_t readable, size_t indent);
// Prints the boxed form of s[0..n) to f.
void printBoxedText(FILE* f, const char* s, size_t n, size_t indent);
// True when s[0..n) holds a control character of any kind: C0 (tab and line end included), DEL
// or C1 (as a code point or as a byte of its own).
bool holdsControl(const char* s, size_t n);
// The visible form of one byte standing alone (a picture cell), into out (room for 4); returns
// its length.
int visibleChar(char c, char* out);
