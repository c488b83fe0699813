#include "text/wordmachine.hpp"

#include <cstdio>

#include "shell/globalvar.hpp"
#include "text/charmachine.hpp"

void IgnoreBlanks() {
    while (currentChar == BLANK || currentChar == NEWLINE) ADV();
}

void IgnoreBackslashN() {
    while (currentChar == NEWLINE) ADV();
}

void STARTWORD() {
    START();
    IgnoreBlanks();
    if (currentChar == MARK) {
        EndWord = true;
    } else {
        EndWord = false;
        CopyWord();
    }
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
    while (currentChar != MARK && currentChar != BLANK && i < NMax) {
        currentWord.chars[i] = currentChar;
        i++;
        ADV();
    }
    currentWord.length = i;
}

void STARTKalimat() {
    START();
    IgnoreBackslashN();
    if (currentChar == MARK) {
        EndWord = true;
    } else {
        EndWord = false;
        BacaKalimat();
    }
}

void BacaKalimat() {
    IgnoreBackslashN();
    int i = 0;
    while (currentChar != MARK && i < NMax) {
        currentWord.chars[i] = currentChar;
        i++;
        ADV();
    }
    IgnoreBackslashN();
    currentWord.length = i;
}

void PrintWord(Word w) {
    if (w.length > 0)
        fwrite(w.chars, 1, static_cast<size_t>(w.length), stdout);
}

bool IsAllBlank(Word w) {
    for (int i = 0; i < w.length; i++) {
        if (w.chars[i] != BLANK)
            return false;
    }
    return true;
}
