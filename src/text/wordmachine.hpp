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

// The way handlers read an answer. Each starts from the empty word, so an answer of only ';'
// is the empty text, never the previous input.
// readAnswerSentence: one sentence; an answer that fills all 280 characters is cut there and the
// rest of that input, up to its ';', is read and dropped. With fromEmpty false the read keeps
// currentWord as it was when the answer is empty (the retry reads of the profile dialogue).
Word readAnswerSentence(bool fromEmpty = true);
// readAnswerWord: one word (STARTWORD); the rest of the input stays in the stream.
Word readAnswerWord();
// Reads and drops what is left of the current input, up to and including its ';'.
void dropRestOfInput();
