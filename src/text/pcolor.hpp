// One-character colour printers for an ANSI terminal. Colours can be turned off for the whole
// process (NO_COLOR): the printers then write the same characters without any escape sequence.
#pragma once

void print_red(char c);
void print_green(char c);
void print_blue(char c);

enum class Colour { Red, Green, Blue };
// Prints the n bytes of one character of several bytes in the colour: one start sequence and
// one reset around all of them, since a sequence between them would break the character.
void printColouredBytes(Colour colour, const char* s, int n);

// Colours are on unless NO_COLOR is set in the environment and not empty; the program asks once,
// at its start. Tests set it directly.
void useColoursFromEnvironment();
void setColoursEnabled(bool enabled);
bool coloursEnabled();
