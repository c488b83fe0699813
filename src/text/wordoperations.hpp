// Operations on Word: comparison, conversion to and from strings, numbers and the
// 19-character date-time text DD/MM/YYYY HH:MM:SS that every configuration file uses.
// Kept whole as the system defines it: PointerDuplicateWord, appendWord, reverseWord, the number
// and date-time conversions of Word have no caller in the program (files use text/number and
// formatDatetime).
#pragma once

#include <cstring>

#include "text/wordmachine.hpp"
#include "time/datetime.hpp"

// Same length, same characters. Inline: the lookups by name ask it for every user, and names of
// one table often share their start (budi1, budi2), so the last character tells most apart before
// the whole comparison.
inline bool isSameWord(const Word& a, const Word& b) {
    if (a.length != b.length)
        return false;
    if (a.length <= 0)
        return true;
    if (a.chars[a.length - 1] != b.chars[a.length - 1])
        return false;
    return memcmp(a.chars, b.chars, static_cast<size_t>(a.length)) == 0;
}
// Copies the characters in use and the length; the characters past the length are not copied
// (a record holds two 280-character texts, mostly short, and the records are copied by the
// hundred thousand in a load).
void copyWord(Word* to, const Word& from);
// w holds exactly the characters of text: a typed answer against a choice such as "YA".
bool isSameText(const Word& w, const char* text);
Word stringToWord(const char* s, int n);  // cut at 280 characters
char* wordToString(
    const Word& w);  // malloc'ed, NUL-terminated; null without memory; the caller frees it
void displayWord(Word w);
Word DuplicateWord(Word w);
Word PointerDuplicateWord(Word* dst, Word src);
void appendWord(Word* dst, Word src);  // cut at 280 characters
void reverseWord(Word* w);
int charToDigit(char c);
char digitToChar(int d);
int wordToInteger(Word w);  // clamps at the limits of int instead of overflowing
Word integerToWord(int n);  // digits in reading order, "0" for 0, '-' for negatives
int makePuluhanfromWord(int i, int j, Word w);
DATETIME wordToDatetime(Word w);
Word datetimeToWord(DATETIME d);
