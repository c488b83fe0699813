#include "text/answers.hpp"

#include <cstdio>

#include "shell/globalvar.hpp"
#include "text/charmachine.hpp"

Word readAnswerSentence(bool fromEmpty) {
    if (fromEmpty)
        currentWord.length = 0;
    STARTKalimat();
    // What did not fit must not reach the next read, where it would be taken as a command.
    if (!EndWord && currentWord.length == NMax && currentChar != MARK)
        dropRestOfInput();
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

Word readAnswerWord() {
    currentWord.length = 0;
    STARTWORD();
    return currentWord;
}

void dropRestOfInput() {
    while (!EOP) ADV();
}

static bool isText(const Word& w, const char* s) {
    int i = 0;
    while (s[i] != '\0') {
        if (i >= w.length || w.chars[i] != s[i])
            return false;
        i++;
    }
    return i == w.length;
}

JawabanYaTidak tanyaYaTidak(ModeBaca mode, const char* retryText,
                            const std::function<void()>& askAgain) {
    for (;;) {
        Word answer = mode == BACA_KATA ? readAnswerWord() : readAnswerSentence();
        if (isText(answer, "YA"))
            return JAWAB_YA;
        if (isText(answer, "TIDAK"))
            return JAWAB_TIDAK;
        if (isInputEnded())
            return JAWAB_BERAKHIR;
        fputs(retryText, stdout);
        if (askAgain)
            askAgain();
    }
}
