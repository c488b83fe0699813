// Character level of the console scanner: one character of standard input at a time.
// Standard input is read with read(2) into a buffer of the scanner's own (the stdio buffer of
// stdin is never used); on a terminal the bytes come line by line from the line editor.
// The end of standard input is remembered once; from then on every read acts as the end mark.
#pragma once

// Reads a fresh character from standard input (the stream is always stdin).
void START();
// Reads the next character into currentChar and sets EOP when it is the end mark ';'.
// Once standard input has ended, currentChar is ';' and EOP holds for good.
void ADV();

// True once a read of standard input has failed: every loop that asks again stops on it.
bool isInputEnded();
// True once a read at a terminal was cancelled by Ctrl-C: like the end of input, every read
// ends at once and every loop that asks again stops, so the command being run gives up.
bool isInputCancelled();
// The command loop, back at its prompt, takes a cancel (a cancelled read, or Ctrl-C while the
// program worked): what was typed and not yet run is dropped, and the reads go on. True when
// there was one.
bool takeInputCancel();
// Ctrl-D at a terminal ends the input only for the reads of that moment: a question that must
// still be asked (the unsaved changes) reads on after it. True when the input could be opened
// again.
bool reopenEndedInput();
// Forgets that standard input ended and drops the bytes read ahead (for a test or fuzz harness
// that feeds a new stdin).
void resetInputEnded();

// The scanner's part of readSecretAnswer (text/answers), the one way a secret is read: while it
// is read, the bytes come straight from the terminal with echo off, never through the line
// editor, and a line typed ahead that the secret may consume stays out of the editor's history.
void beginSecretInput();
void endSecretInput();
// Wipes every byte of the input that has already been read (and the line editor's copy of its
// line), so that a password read from it does not stay in memory.
void wipeConsumedInput();
