#include "text/answers.hpp"

#include <string.h>

#include <cstdio>

#include "state/globalvar.hpp"
#include "text/charmachine.hpp"
#include "text/terminal.hpp"
#include "text/utf8.hpp"
#include "text/wordoperations.hpp"

namespace {

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isSeparator(char c) {
    return c == BLANK || isLineEnd(c);
}

void skipSeparators() {
    while (isSeparator(currentChar)) ADV();
}

bool endsValueWord(char c) {
    return c == MARK || isSeparator(c);
}

// One word up to a blank, a line end or the end mark, at most 280 characters. What does not fit
// is dropped: as a word of its own it would start inside a character.
void copyValueWord(Word* w) {
    int i = 0;
    while (!endsValueWord(currentChar) && i < NMax) {
        w->chars[i++] = currentChar;
        ADV();
    }
    w->length = i;
    if (i == NMax)
        stepBackToWholeCharacter(w, currentChar);
    while (!endsValueWord(currentChar)) ADV();
}

// Appends part to out after a blank, as much as fits in whole characters.
void appendNameWord(Word* out, const Word& part) {
    if (out->length > 0) {
        if (out->length >= NMax)
            return;
        out->chars[out->length++] = BLANK;
    }
    int room = NMax - out->length;
    Word piece = part;
    if (piece.length > room) {
        char next = piece.chars[room];
        piece.length = room;
        stepBackToWholeCharacter(&piece, next);
    }
    for (int i = 0; i < piece.length; i++) out->chars[out->length++] = piece.chars[i];
}

}  // namespace

Word readAnswerSentence(bool fromEmpty) {
    setInputKind(InputKind::Text);
    if (fromEmpty)
        currentWord.length = 0;
    START();
    // The line feeds before the text go, and so does a carriage return next to one of them.
    bool afterLineFeed = false;
    bool keptReturn = false;
    for (;;) {
        if (currentChar == NEWLINE) {
            afterLineFeed = true;
            ADV();
        } else if (currentChar == '\r') {
            ADV();
            if (currentChar != NEWLINE && !afterLineFeed) {
                keptReturn = true;
                break;
            }
        } else {
            break;
        }
    }
    if (currentChar == MARK && !keptReturn) {
        EndWord = true;
        return currentWord;
    }
    EndWord = false;
    int i = 0;
    if (keptReturn)
        currentWord.chars[i++] = '\r';
    while (currentChar != MARK && i < NMax) {
        currentWord.chars[i++] = currentChar;
        ADV();
    }
    currentWord.length = i;
    // What did not fit must not reach the next read, where it would be taken as a command.
    if (i == NMax && currentChar != MARK) {
        stepBackToWholeCharacter(&currentWord, currentChar);
        dropRestOfInput();
    } else if (isConsoleTerminal()) {
        // At a terminal the Enter before the closing ';' only ended the line the ';' came on.
        while (currentWord.length > 0 && isLineEnd(currentWord.chars[currentWord.length - 1]))
            currentWord.length--;
    }
    return currentWord;
}

bool readTextAnswer(const char* question, const char* blankRefusal, Word* text) {
    puts(question);
    *text = readAnswerSentence();
    if (!IsAllBlank(*text))
        return true;
    fputs(blankRefusal, stdout);
    return false;
}

Word readValueSentence(bool fromEmpty, InputKind kind) {
    setInputKind(kind);
    if (fromEmpty)
        currentWord.length = 0;
    START();
    Word value;
    value.length = 0;
    // Line ends wait until a character follows them: at the end of the input they are dropped.
    int pendingBlanks = 0;
    bool afterReturn = false;
    bool cut = false;
    while (currentChar != MARK) {
        char c = currentChar;
        if (c == '\r' || (c == NEWLINE && !afterReturn)) {
            pendingBlanks++;
        } else if (c != NEWLINE && !cut) {
            if (value.length > 0)
                for (; pendingBlanks > 0 && value.length < NMax; pendingBlanks--)
                    value.chars[value.length++] = BLANK;
            pendingBlanks = 0;
            if (value.length < NMax) {
                value.chars[value.length++] = c;
            } else if (!cut) {
                cut = true;
                stepBackToWholeCharacter(&value, c);
            }
        }
        afterReturn = c == '\r';
        ADV();
    }
    if (value.length == 0) {
        EndWord = true;
        return currentWord;
    }
    EndWord = false;
    currentWord = value;
    return currentWord;
}

Word readSecretAnswer() {
    beginSecretInput();
    Word w = readValueSentence(true, InputKind::Secret);
    endSecretInput();
    // The scanner's copies of the secret are not needed by anyone once it is read.
    explicit_bzero(currentWord.chars, sizeof currentWord.chars);
    currentWord.length = 0;
    wipeConsumedInput();
    return w;
}

void startValueWord(InputKind kind) {
    setInputKind(kind);
    currentWord.length = 0;
    startInput(skipSeparators, [] { copyValueWord(&currentWord); });
}

bool nextValueWord(Word* out) {
    skipSeparators();
    if (currentChar == MARK)
        return false;
    copyValueWord(&currentWord);
    *out = currentWord;
    return true;
}

bool joinValueWords(Word* out) {
    out->length = 0;
    Word part;
    while (nextValueWord(&part)) appendNameWord(out, part);
    return out->length > 0;
}

Word readValueWord(InputKind kind) {
    startValueWord(kind);
    Word w = currentWord;
    dropRestOfInput();
    return w;
}

Word readValueName() {
    setInputKind(InputKind::Name);
    START();
    Word name;
    EndWord = !joinValueWords(&name);
    currentWord = name;
    return name;
}

void dropRestOfInput() {
    while (!EOP) ADV();
}

JawabanYaTidak tanyaYaTidak(ModeBaca mode, const char* retryText,
                            const std::function<void()>& askAgain) {
    for (;;) {
        Word answer = mode == BACA_KATA ? readValueWord() : readValueSentence();
        if (isSameText(answer, "YA"))
            return JAWAB_YA;
        if (isSameText(answer, "TIDAK"))
            return JAWAB_TIDAK;
        if (isInputEnded())
            return JAWAB_BERAKHIR;
        fputs(retryText, stdout);
        if (askAgain)
            askAgain();
    }
}
