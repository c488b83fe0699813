/*
 * Cuts the console's characters into currentWord, either at blanks or whole up to the mark. The
 * readers share currentChar and go on from where the last one stopped, so startInput must come
 * before ADVWORD. When EndWord turns true, no new word was copied.
 */
#include "text/wordmachine.hpp"

#include <cstdio>

#include "state/globalvar.hpp"
#include "text/charmachine.hpp"
#include "text/visibletext.hpp"

void IgnoreBlanks() {
    while (currentChar == BLANK || currentChar == NEWLINE) ADV();
}

void IgnoreBackslashN() {
    while (currentChar == NEWLINE) ADV();
}

void startInput(void (*skip)(), void (*read)()) {
    START();
    skip();
    if (currentChar == MARK) {
        EndWord = true;
    } else {
        EndWord = false;
        read();
    }
}

void STARTWORD() {
    startInput(IgnoreBlanks, CopyWord);
}

void ADVWORD() {
    IgnoreBlanks();
    if (currentChar == MARK) {
        EndWord = true;
    } else {
        CopyWord();
        IgnoreBlanks();
    }
}

void CopyWord() {
    int i = 0;
    // A newline does not end a word. Of 281 characters without a blank, 280 are taken and the next
    // ADVWORD gives the last one as its own word.
    while (currentChar != MARK && currentChar != BLANK && i < NMax) {
        currentWord.chars[i] = currentChar;
        i++;
        ADV();
    }
    currentWord.length = i;
}

void STARTKalimat() {
    startInput(IgnoreBackslashN, BacaKalimat);
}

void BacaKalimat() {
    IgnoreBackslashN();
    int i = 0;
    while (currentChar != MARK && i < NMax) {
        currentWord.chars[i] = currentChar;
        i++;
        ADV();
    }
    // Matters only after a stop at NMax, since otherwise currentChar is the mark.
    IgnoreBackslashN();
    currentWord.length = i;
}

// Every word printed this way comes from a user or a file, so its controls are made visible.
void PrintWord(Word w) {
    if (w.length > 0)
        printVisibleText(stdout, w.chars, static_cast<size_t>(w.length));
}

bool IsAllBlank(Word w) {
    for (int i = 0; i < w.length; i++) {
        if (w.chars[i] != BLANK)
            return false;
    }
    // An empty word also counts as blank.
    return true;
}
