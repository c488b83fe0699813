// Character level of the console scanner: one character of standard input at a time.
// The end of standard input is remembered once; from then on every read acts as the end mark.
#pragma once

// Reads a fresh character from standard input (the stream is always stdin).
void START();
// Reads the next character into currentChar and sets EOP when it is the end mark ';'.
// Once standard input has ended, currentChar is ';' and EOP holds for good.
void ADV();

// True once a read of standard input has failed: every loop that asks again stops on it.
bool isInputEnded();
// Forgets that standard input ended (for a test or fuzz harness that feeds a new stdin).
void resetInputEnded();
