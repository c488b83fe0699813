// Whole numbers as text: the one strict parser that every number typed or read from a file goes
// through, and the decimal writer. Parsers never read past the length they are given.
#pragma once

// An optional '-' and one or more decimal digits, nothing else, within the range of int.
bool parseInteger(const char* s, int n, int* out);
// Exactly `count` whole numbers separated by single blanks (a matrix line).
bool parseIntegerRow(const char* s, int n, int* out, int count);
// Writes v in decimal, as "%d" does; returns the number of characters (at most 11).
int formatInteger(int v, char* out);
