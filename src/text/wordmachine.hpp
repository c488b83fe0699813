// Word level of the console scanner and the shared text type Word: inputs end with ';' and are
// read either as blank-separated words or whole, as one sentence.
#pragma once

constexpr int NMax = 280;  // capacity of every text of the system
constexpr char MARK = ';';
constexpr char BLANK = ' ';
constexpr char NEWLINE = '\n';

struct Word {
    char chars[NMax];  // only the first `length` count; no terminating NUL
    int length;
};

void IgnoreBlanks();      // skips blanks and newlines
void IgnoreBackslashN();  // skips newlines only

void STARTWORD();
void ADVWORD();
void CopyWord();

void STARTKalimat();
void BacaKalimat();

void PrintWord(Word w);
bool IsAllBlank(Word w);
