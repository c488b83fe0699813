// One-character colour printers for an ANSI terminal.
#pragma once

void print_red(char c);
void print_green(char c);
void print_blue(char c);

enum class Colour { Red, Green, Blue };
// Prints the n bytes of one character of several bytes in the colour: one start sequence and
// one reset around all of them, since a sequence between them would break the character.
void printColouredBytes(Colour colour, const char* s, int n);
