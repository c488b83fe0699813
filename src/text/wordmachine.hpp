// Word level of the console scanner and the shared text type Word: inputs end with ';' and are
// read either as blank-separated words or whole, as one sentence.
// STARTWORD, ADVWORD and STARTKalimat are the system's scanner interface; the command prompt and
// the answer readers go through startInput, so they have no caller in the program.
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

// Starts a new input: skip() passes what precedes its first word or sentence, then read() reads
// that unless the end mark comes first (EndWord tells which). STARTWORD and STARTKalimat are two.
void startInput(void (*skip)(), void (*read)());
void STARTWORD();
void ADVWORD();
void CopyWord();

void STARTKalimat();
void BacaKalimat();

void PrintWord(Word w);
bool IsAllBlank(Word w);
