// The fields of a configuration file line: texts with their escapes, whole numbers (their parser
// and writer are text/number's) and the 19-character date-time text DD/MM/YYYY HH:MM:SS.
// Parsers are strict and never read past the length they are given, unless told how far they may.
#pragma once

#include "text/number.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"

// A line end inside a text is written as \n or \r; a backslash is doubled only where a single
// one would be read as one of those escapes (before n, r, a backslash or a line end).
constexpr int ENCODED_TEXT_CAP = 2 * NMax;

// Writes the encoded form of w into out (room for ENCODED_TEXT_CAP); returns its length.
int encodeText(const Word& w, char* out);
// Turns \n, \r and \\ back into a line feed, a carriage return and a backslash; any other
// backslash stays. False when the decoded text would pass 280 characters.
bool decodeText(const char* s, int n, Word* out);
// The same where s may be read up to s + readable: a text without a backslash then goes in whole
// sixteen-byte pieces.
bool decodeText(const char* s, int n, int readable, Word* out);

// The 19-character form with every field in range: day 1 to GetMaxDay, month 1 to 12, any
// four-digit year, hour 0 to 23, minute and second 0 to 59.
bool parseDatetimeText(const char* s, int n, DATETIME* out);
// Its writer is formatDatetime (time/datetime).
