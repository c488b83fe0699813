#include "text/charmachine.hpp"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>

#include "state/globalvar.hpp"
#include "text/lineeditor.hpp"

static FILE* pita;
static int retval;
// Set by the read that fails; from then on the input reads as a run of end marks.
static bool inputEnded;

// The bytes read from standard input: [next, filled) are not read by the scanner yet. Bytes up
// to `touched` may still hold earlier input, which a wipe must reach too.
static char buffer[4096];
static size_t next;
static size_t filled;
static size_t touched;
static bool secret;

static bool isLineEndOrBlank(char c) {
    return c == '\n' || c == '\r' || c == ' ';
}

static bool refill() {
    int fd = pita != nullptr ? fileno(pita) : -1;
    if (fd < 0)
        return false;
    ssize_t n = readConsoleBytes(fd, buffer, sizeof buffer, secret);
    if (n <= 0)
        return false;
    next = 0;
    filled = static_cast<size_t>(n);
    if (filled > touched)
        touched = filled;
    return true;
}

void START() {
    pita = stdin;
    ADV();
}

void ADV() {
    if (pita == nullptr)
        pita = stdin;  // an ADV before any START still reads the console
    if (!inputEnded) {
        if (next == filled && !refill()) {
            retval = EOF;
            inputEnded = true;
        } else {
            retval = 1;
            currentChar = buffer[next++];
        }
    }
    if (inputEnded)
        currentChar = MARK;
    EOP = (currentChar == MARK);
}

bool isInputEnded() {
    return inputEnded;
}

void resetInputEnded() {
    inputEnded = false;
    explicit_bzero(buffer, touched);
    next = filled = touched = 0;
    secret = false;
    resetConsoleSource();
}

void beginSecretInput() {
    bool typedAhead = lineEditorHoldsUnread();
    for (size_t i = next; i < filled && !typedAhead; i++) typedAhead = !isLineEndOrBlank(buffer[i]);
    if (typedAhead)
        lineEditorForgetLine();
    secret = true;
}

void endSecretInput() {
    secret = false;
}

void wipeConsumedInput() {
    explicit_bzero(buffer, next);
    if (touched > filled)
        explicit_bzero(buffer + filled, touched - filled);
    touched = filled;
    lineEditorWipeLine();
}
