/*
 * Wraps what it writes to stdout in an ANSI colour sequence and a reset, so that the colour does
 * not run on into whatever is printed next.
 */
#include "text/pcolor.hpp"

#include <cstdio>

static const char* const RED = "\x1b[31m";
static const char* const GREEN = "\x1b[32m";
static const char* const BLUE = "\x1b[34m";
static const char* const RESET = "\x1b[0m";

static void printColoured(const char* start, char c) {
    printf("%s%c", start, c);
    printf("%s", RESET);
}

void print_red(char c) {
    printColoured(RED, c);
}

void print_green(char c) {
    printColoured(GREEN, c);
}

void print_blue(char c) {
    printColoured(BLUE, c);
}

void printColouredBytes(Colour colour, const char* s, int n) {
    const char* start = colour == Colour::Red ? RED : colour == Colour::Green ? GREEN : BLUE;
    printf("%s", start);
    // Written by length, so s needs no terminating NUL.
    fwrite(s, 1, static_cast<size_t>(n), stdout);
    printf("%s", RESET);
}
