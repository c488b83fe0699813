/*
 * Wraps characters in a colour sequence and a reset on standard output; one process-wide flag, set
 * from the environment or directly, decides for every printer whether the sequences are written.
 */
#include "text/pcolor.hpp"

#include <cstdio>
#include <cstdlib>

static const char* const RED = "\x1b[31m";
static const char* const GREEN = "\x1b[32m";
static const char* const BLUE = "\x1b[34m";
static const char* const RESET = "\x1b[0m";

static bool colours = true;

static void printColoured(const char* start, char c) {
    if (colours) {
        printf("%s%c", start, c);
        printf("%s", RESET);
    } else {
        putchar(c);
    }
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
    if (colours)
        printf("%s", start);
    // n must not be negative: the cast would turn -1 into a huge count.
    fwrite(s, 1, static_cast<size_t>(n), stdout);
    if (colours)
        printf("%s", RESET);
}

void useColoursFromEnvironment() {
    const char* noColour = getenv("NO_COLOR");
    colours = noColour == nullptr || noColour[0] == '\0';
}

// Overrides what the environment chose, until useColoursFromEnvironment runs again.
void setColoursEnabled(bool enabled) {
    colours = enabled;
}

bool coloursEnabled() {
    return colours;
}
