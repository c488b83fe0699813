// The answer readers: how a handler reads what the user types in reply to its prompt (a
// sentence, one word, a YA/TIDAK question), and how the rest of an input is dropped.
#pragma once

#include <functional>

#include "text/wordmachine.hpp"

// Each reader starts from the empty word, so an answer of only ';' is the empty text, never the
// previous input.
// readAnswerSentence: one sentence; an answer that fills all 280 characters is cut there and the
// rest of that input, up to its ';', is read and dropped. With fromEmpty false the read keeps
// currentWord as it was when the answer is empty (the retry reads of the profile dialogue).
Word readAnswerSentence(bool fromEmpty = true);
// readTextAnswer: prints question (a line) and reads the text as readAnswerSentence does; a text
// of blanks only (the empty one too) is refused: blankRefusal is printed as it stands, and false.
bool readTextAnswer(const char* question, const char* blankRefusal, Word* text);
// readAnswerWord: one word (STARTWORD); the rest of the input stays in the stream.
Word readAnswerWord();
// Reads and drops what is left of the current input, up to and including its ';'.
void dropRestOfInput();

enum JawabanYaTidak { JAWAB_YA, JAWAB_TIDAK, JAWAB_BERAKHIR };
enum ModeBaca { BACA_KALIMAT, BACA_KATA };

// Reads YA or TIDAK (exact, case-sensitive) in the given read mode; the caller has printed the
// question. Any other answer prints retryText as it stands, then calls askAgain (when given) and
// reads again. Gives JAWAB_BERAKHIR once standard input has ended without a YA or TIDAK.
JawabanYaTidak tanyaYaTidak(ModeBaca mode, const char* retryText,
                            const std::function<void()>& askAgain = {});
