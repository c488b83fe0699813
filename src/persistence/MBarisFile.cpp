#include "persistence/MBarisFile.hpp"

#include <cstdio>

#include "persistence/MKarFile.hpp"
#include "state/globalvar.hpp"

namespace {
bool tooLong = false;

// A line feed, a CR LF pair and a lone carriage return each end one line.
void consumeLineEnd() {
    if (EOPFile)
        return;
    if (currentCharFile == '\n') {
        advMKarFile();
    } else if (currentCharFile == '\r') {
        advMKarFile();
        if (!EOPFile && currentCharFile == '\n')
            advMKarFile();
    }
}
}  // namespace

void STARTBaris(const char* path) {
    tooLong = false;
    startMKarFile(path);
    if (EOPFile) {
        EndBaris = true;
        return;
    }
    EndBaris = false;
    CopyBaris();
    consumeLineEnd();
}

void ADVBaris() {
    if (EOPFile) {
        EndBaris = true;
        return;
    }
    CopyBaris();
    consumeLineEnd();
}

void CopyBaris() {
    // The copy stops at the capacity: a file without line ends (a device, a file of one huge
    // line) is never read further than one line's worth.
    currentBaris.length = copyMKarFileLine(currentBaris.chars, BARIS_CAP);
    tooLong = currentBaris.length == BARIS_CAP && !EOPFile && currentCharFile != '\n' &&
              currentCharFile != '\r';
}

bool isBarisTooLong() {
    return tooLong;
}

void STOPBaris() {
    stopMKarFile();
}

void PrintBaris(Word w) {
    for (int i = 0; i < w.length; i++) {
        if (w.chars[i] == '\n') {
            puts("ini slashn");
        } else {
            putchar(w.chars[i]);
        }
    }
}
