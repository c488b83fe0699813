// The answer readers: how a handler reads what the user types in reply to its prompt (a
// sentence, one word, a YA/TIDAK question), and how the rest of an input is dropped.
#pragma once

#include <functional>

#include "text/inputkind.hpp"
#include "text/wordmachine.hpp"

// Each reader starts from the empty word, so an answer of only ';' is the empty text, never the
// previous input, and tells the terminal what kind of input it asks for: the text readers a
// Text, the name reader a Name, the others an Answer unless the caller names another kind.
//
// A text keeps its line ends, but the line feeds before its first character are dropped with
// the carriage returns next to them (a CR LF script's text starts where it should); at a
// terminal the line ends just before its closing ';' go too.
//
// readAnswerSentence: one sentence; an answer that fills all 280 characters is cut there and the
// rest of that input, up to its ';', is read and dropped. With fromEmpty false the read keeps
// currentWord as it was when the answer is empty (the retry reads of the profile dialogue).
Word readAnswerSentence(bool fromEmpty = true);
// readTextAnswer: prints question (a line) and reads the text as readAnswerSentence does; a text
// of blanks only (the empty one too) is refused: blankRefusal is printed as it stands, and false.
bool readTextAnswer(const char* question, const char* blankRefusal, Word* text);
// Reads and drops what is left of the current input, up to and including its ';'.
void dropRestOfInput();

// Values (the command line, names, passwords, YA/TIDAK answers, menu choices, the phone number,
// the weton, the folder, the picture's words) are read as what the person meant, not as the
// lines they were typed in: line ends (LF, CR LF, a lone CR) at the start and at the end of the
// input are dropped, and one inside separates words like a blank. No value is cut inside a
// UTF-8 character.
// readValueSentence: the whole input as one value, each line end inside it a blank; over 280
// characters it is cut and the rest dropped. fromEmpty as for readAnswerSentence.
Word readValueSentence(bool fromEmpty = true, InputKind kind = InputKind::Answer);
// readSecretAnswer: a password, read as readValueSentence reads a value: at a terminal with echo
// off and never through the line editor or into its history; the scanner's copies are wiped.
Word readSecretAnswer();
// readValueWord: the first word of the input; the rest of the input is read and dropped.
Word readValueWord(InputKind kind = InputKind::Answer);
// readValueName: the words of the input joined by single blanks (a name that holds a blank).
Word readValueName();
// The first word of a new input into currentWord (the empty word when the input is empty); the
// rest stays for nextValueWord.
void startValueWord(InputKind kind = InputKind::Answer);
// The next word of the current input into currentWord and *out; false at the input's end mark.
bool nextValueWord(Word* out);
// The rest of the current input's words joined by single blanks; false when there is none.
bool joinValueWords(Word* out);

enum JawabanYaTidak { JAWAB_YA, JAWAB_TIDAK, JAWAB_BERAKHIR };
enum ModeBaca { BACA_KALIMAT, BACA_KATA };

// What a YA/TIDAK question of the program says to an answer that is neither.
constexpr const char* YA_TIDAK_RETRY = "(YA/TIDAK) huruf besar!\n";

// Reads YA or TIDAK (exact, case-sensitive) in the given read mode; the caller has printed the
// question. Any other answer prints retryText as it stands, then calls askAgain (when given) and
// reads again. Gives JAWAB_BERAKHIR once standard input has ended without a YA or TIDAK.
JawabanYaTidak tanyaYaTidak(ModeBaca mode, const char* retryText,
                            const std::function<void()>& askAgain = {});
