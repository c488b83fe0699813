// Line level of the configuration file scanner: each line, without its line end, in currentBaris.
// PrintBaris, the system's diagnostic printer, has no caller in the program.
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
// Copies the current line into currentBaris. Of a line longer than BARIS_CAP only the first
// BARIS_CAP characters are read: isBarisTooLong() tells, and the rest would come as the next
// line (a reader refuses the file there).
void CopyBaris();
// True when the line delivered last did not fit in currentBaris.
bool isBarisTooLong();
// Stops reading the current file and closes it.
void STOPBaris();
void PrintBaris(Word w);
