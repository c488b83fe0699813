#include "text/charmachine.hpp"

#include <cstdio>

#include "shell/globalvar.hpp"

static FILE* pita;
static int retval;
// Set by the read that fails; from then on the input reads as a run of end marks.
static bool inputEnded;

void START() {
    pita = stdin;
    ADV();
}

void ADV() {
    if (pita == nullptr)
        pita = stdin;  // an ADV before any START still reads the console
    if (!inputEnded) {
        retval = fscanf(pita, "%c", &currentChar);
        if (retval != 1)
            inputEnded = true;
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
}
