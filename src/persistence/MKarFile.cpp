#include "persistence/MKarFile.hpp"

#include <cstdio>

#include "shell/globalvar.hpp"

namespace {
FILE* pita = nullptr;
int retval = 0;  // 1 when the last read delivered a character, as a "%c" read counts it
bool readFailed = false;

void closePita() {
    if (pita != nullptr) {
        fclose(pita);
        pita = nullptr;
    }
}
}  // namespace

void startMKarFile(const char* path) {
    closePita();
    readFailed = false;
    pita = fopen(path, "r");
    if (pita == nullptr) {
        readFailed = true;
        retval = 0;
        EOPFile = true;
        return;
    }
    advMKarFile();
}

void advMKarFile() {
    if (pita == nullptr) {
        EOPFile = true;
        return;
    }
    // getc gives what a "%c" read gives, at a fraction of the cost; the program has one thread,
    // so the stream needs no lock per character.
    int c = getc_unlocked(pita);
    retval = c == EOF ? 0 : 1;
    if (retval == 1)
        currentCharFile = static_cast<char>(c);
    EOPFile = retval != 1;
    if (EOPFile) {
        readFailed = ferror(pita) != 0;
        closePita();
    }
}

void stopMKarFile() {
    closePita();
    EOPFile = true;
}

bool isMKarFileFailed() {
    return readFailed;
}
