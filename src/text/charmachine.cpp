#include "text/charmachine.hpp"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>

#include "state/globalvar.hpp"
#include "text/cancel.hpp"
#include "text/inputkind.hpp"
#include "text/lineeditor.hpp"
#include "text/terminal.hpp"

static FILE* pita;
static int retval;
// Set by the read that fails; from then on the input reads as a run of end marks.
static bool inputEnded;
// Set by a read that Ctrl-C cancelled: the input reads as end marks until the command loop
// takes the cancel.
static bool inputCancelled;

// The bytes read from standard input: [next, filled) are not read by the scanner yet. Bytes up
// to `touched` may still hold earlier input, which a wipe must reach too.
static char buffer[4096];
static size_t next;
static size_t filled;
static size_t touched;
static bool secret;

// At a terminal each whole input, as the scanner reads it, goes into the history of the kind of
// input that its first character was read for. One read while a secret was read keeps it out.
static bool recording;
static char record[1024];
static size_t recordLength;
static bool recordTooLong;
static bool recordSecret;
static InputKind recordKind;

static void wipeRecord() {
    explicit_bzero(record, recordLength);
    recordLength = 0;
    recordTooLong = false;
    recordSecret = false;
}

static void noteRead(char c) {
    if (recordLength == 0 && !recordTooLong && !recordSecret)
        recordKind = currentInputKind();
    if (secret || currentInputKind() == InputKind::Secret)
        recordSecret = true;
    if (!recordSecret && recordLength < sizeof record)
        record[recordLength++] = c;
    else if (!recordSecret)
        recordTooLong = true;
    if (c != MARK)
        return;
    if (!recordSecret && !recordTooLong)
        lineEditorRemember(recordKind, record, recordLength);
    wipeRecord();
}

static bool refill() {
    int fd = pita != nullptr ? fileno(pita) : -1;
    if (fd < 0)
        return false;
    ssize_t n = readConsoleBytes(fd, buffer, sizeof buffer, secret);
    if (n == READ_CANCELLED) {
        inputCancelled = true;
        return false;
    }
    if (n <= 0) {
        inputEnded = true;
        return false;
    }
    recording = startConsole() == ConsoleSource::Terminal;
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
    if (!inputEnded && !inputCancelled) {
        if (next == filled && !refill()) {
            retval = EOF;
        } else {
            retval = 1;
            currentChar = buffer[next++];
            if (recording)
                noteRead(currentChar);
        }
    }
    if (inputEnded || inputCancelled)
        currentChar = MARK;
    EOP = (currentChar == MARK);
}

bool isInputEnded() {
    return inputEnded || inputCancelled;
}

bool isInputCancelled() {
    return inputCancelled;
}

bool takeInputCancel() {
    if (!inputCancelled && !cancelRequested())
        return false;
    // What the cancelled command still printed is not shown either.
    showOutputAgain();
    inputCancelled = false;
    explicit_bzero(buffer, touched);
    next = filled = touched = 0;
    wipeRecord();
    lineEditorDropInput();
    clearInterrupt();
    clearCancel();
    moveToFreshLine();
    return true;
}

bool reopenEndedInput() {
    if (!inputEnded || !isConsoleTerminal())
        return false;
    inputEnded = false;
    return true;
}

void resetInputEnded() {
    inputEnded = false;
    // What the cancelled command still printed is not shown either.
    fflush(stdout);
    inputCancelled = false;
    explicit_bzero(buffer, touched);
    next = filled = touched = 0;
    secret = false;
    recording = false;
    wipeRecord();
    resetConsoleSource();
}

void beginSecretInput() {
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
