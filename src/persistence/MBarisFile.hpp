// Line level of the configuration file scanner: each line, without its line end, in currentBaris.
#pragma once

#include "text/wordmachine.hpp"

// An encoded text can take up to 560 characters and a draft header adds a blank and a count,
// so a line holds more than a Word; only the decoded text is bound to 280.
constexpr int BARIS_CAP = 600;

struct Baris {
    char chars[BARIS_CAP];
    int length;
};

void STARTBaris(const char* path);
void ADVBaris();
// Copies the current line into currentBaris. A line longer than BARIS_CAP keeps its first
// BARIS_CAP characters, the rest is read and dropped, and isBarisTooLong() tells.
void CopyBaris();
// True when the line delivered last did not fit in currentBaris.
bool isBarisTooLong();
// Stops reading the current file and closes it.
void STOPBaris();
void PrintBaris(Word w);
