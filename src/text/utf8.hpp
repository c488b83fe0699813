// UTF-8 characters in texts: where a character ends, and cutting a text only between whole
// characters. A byte that starts no valid character counts as a character of its own.
#pragma once

#include "text/wordmachine.hpp"

bool isContinuationByte(char c);
// The number of bytes of the whole character at the start of s (n bytes long): 1 to 4, 1 when s
// does not start with a whole valid character; 0 when n is 0.
int characterLength(const char* s, int n);
// A text cut where `next` would have followed keeps no part of a character it could not hold.
void stepBackToWholeCharacter(Word* w, char next);
