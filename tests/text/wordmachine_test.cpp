/*
 * Feeds scripted stdin to the scanner and checks what a read leaves in the globals currentWord,
 * currentChar, EndWord and EOP. Sequences of reads are written as steps, which expectSteps plays
 * through perform on a single input. The globals carry over from read to read, and a read
 * continues from the character where the last one stopped, so the order of the steps matters and
 * the scanner is reset before a new input. The last tests cover printing a word and recognising a
 * blank one.
 */
#include "text/wordmachine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/charmachine.hpp"

namespace {

// The two starts move on past the character the scanner stands on, also when it is a ';'. ADVWORD
// begins with that character, so on a ';' it reports the end and stays there.
enum class Read { StartWord, AdvWord, StartKalimat };

// The state expected after one read. When endWord is true the read met the mark before any
// character, and word is then still the one from before.
struct Step {
    Read read;
    std::string word;  // currentWord afterwards
    char current;      // currentChar afterwards
    bool endWord;
};

void perform(Read r) {
    switch (r) {
        case Read::StartWord:
            STARTWORD();
            break;
        case Read::AdvWord:
            ADVWORD();
            break;
        case Read::StartKalimat:
            STARTKalimat();
            break;
    }
}

// Runs the reads one after the other on one stdin and checks what each leaves behind.
void expectSteps(const std::string& input, const std::vector<Step>& steps) {
    resetScanner();
    runWithInput(input, [&] {
        for (size_t i = 0; i < steps.size(); i++) {
            perform(steps[i].read);
            EXPECT_EQ(S(currentWord), steps[i].word) << "step " << i;
            EXPECT_EQ(currentChar, steps[i].current) << "step " << i;
            EXPECT_EQ(EndWord, steps[i].endWord) << "step " << i;
            // EOP has to agree with currentChar at every step: it is true exactly when the scanner
            // stands on ';'.
            EXPECT_EQ(EOP, currentChar == ';') << "step " << i;
        }
    });
}

// "def" stays in currentWord through two reads that find nothing. The raw reads do not clear it,
// so a caller must look at EndWord before using the word. The sentence start keeps the blanks
// around "a b", which the word start would skip.
TEST(Scanner, WhatEachReadLeavesBehind) {
    expectSteps("  abc def;  ;\n a b ;;", {
                                              {Read::StartWord, "abc", ' ', false},
                                              {Read::AdvWord, "def", ';', false},
                                              {Read::AdvWord, "def", ';', true},
                                              {Read::StartWord, "def", ';', true},
                                              {Read::StartKalimat, " a b ", ';', false},
                                              {Read::StartKalimat, " a b ", ';', true},
                                          });
}

// Line feeds before a word are skipped, but one behind it does not end the word: the second read
// gives "MASUK\n", which is not equal to "MASUK".
TEST(Scanner, WordsAtLineStarts) {
    expectSteps("MASUK;\nMASUK\n;\nKELUAR;", {
                                                 {Read::StartWord, "MASUK", ';', false},
                                                 {Read::StartWord, "MASUK\n", ';', false},
                                                 {Read::StartWord, "KELUAR", ';', false},
                                             });
}

TEST(Scanner, WhatIsLeftAfterTheEndMark) {
    // A newline left there is skipped by both starts; a blank only by the word start.
    expectSteps("a;\nb;\nc; d; e;", {
                                        {Read::StartWord, "a", ';', false},
                                        {Read::StartWord, "b", ';', false},
                                        {Read::StartKalimat, "c", ';', false},
                                        {Read::StartKalimat, " d", ';', false},
                                        {Read::StartWord, "e", ';', false},
                                    });
}

TEST(Scanner, SentenceKeepsInnerNewlinesAndTrailingBlanks) {
    expectSteps("\n\nsatu\ndua \n;", {{Read::StartKalimat, "satu\ndua \n", ';', false}});
}

// A full word of 280 stops with the 281st character in currentChar. The mark is then still unread,
// so the following start finds it and reports an empty sentence instead of reading a new one.
TEST(Scanner, SentencesAtTheCapacity) {
    const std::string exact(280, 'x');
    const std::string longer = std::string(280, 'y') + "z";
    expectSteps(exact + ";" + longer + ";",
                {
                    {Read::StartKalimat, exact, ';', false},
                    {Read::StartKalimat, std::string(280, 'y'), 'z', false},
                    // The 281st is dropped, the ';' met at once.
                    {Read::StartKalimat, std::string(280, 'y'), ';', true},
                });
}

// Nothing is lost here, because ADVWORD takes up the 'e' waiting in currentChar. One typed word of
// 284 characters thus arrives as two.
TEST(Scanner, OverLongWordContinuesAsTheNextWord) {
    const std::string head(280, 'k');
    expectSteps(head + "ekor;", {
                                    {Read::StartWord, head, 'e', false},
                                    {Read::AdvWord, "ekor", ';', false},
                                });
}

// The line feeds behind the 280th character are passed over and end up neither in the word nor in
// currentChar.
TEST(Scanner, OverLongSentenceSkipsNewlinesBeforeThe281st) {
    const std::string head(280, 'q');
    expectSteps(head + "\n\nr;", {{Read::StartKalimat, head, 'r', false}});
}

// EndWord and isInputEnded answer different questions. For "abc" without a mark the input has
// ended, yet EndWord is false because a word was read; a caller that looked at the end of input
// alone would lose it.
TEST(Scanner, EndOfInputActsAsTheEndMark) {
    struct Case {
        std::string input;
        Read read;
        std::string word;
        bool endWord;
    };
    const std::vector<Case> cases = {
        {"", Read::StartWord, "", true},        {"", Read::StartKalimat, "", true},
        {"   \n  ", Read::StartWord, "", true}, {"\n\n", Read::StartKalimat, "", true},
        {"abc", Read::StartWord, "abc", false}, {"ab c ", Read::StartKalimat, "ab c ", false},
    };
    for (const Case& c : cases) {
        resetScanner();
        runWithInput(c.input, [&] {
            perform(c.read);
            EXPECT_EQ(S(currentWord), c.word) << "input [" << c.input << "]";
            EXPECT_EQ(EndWord, c.endWord) << "input [" << c.input << "]";
            EXPECT_EQ(currentChar, ';');
            EXPECT_TRUE(EOP);
            EXPECT_TRUE(isInputEnded());
            // Every later read ends at once.
            ADV();
            EXPECT_EQ(currentChar, ';');
            STARTKalimat();
            EXPECT_TRUE(EndWord);
            ADVWORD();
            EXPECT_TRUE(EndWord);
        });
    }
}

// Reading stops on the ';' without looking further, so the end of input is noticed by the next
// read and not by the one that took the last word.
TEST(Scanner, InputThatEndsWithItsMarkHasNotEnded) {
    resetScanner();
    runWithInput("abc;", [] {
        STARTWORD();
        EXPECT_FALSE(isInputEnded());
        STARTWORD();
        EXPECT_TRUE(isInputEnded());
        EXPECT_TRUE(EndWord);
    });
}

TEST(Scanner, ResetInputEndedReadsAgain) {
    resetScanner();
    runWithInput("", [] {
        STARTWORD();
        EXPECT_TRUE(isInputEnded());
        // This clears the flag without reading, so the answer is false although stdin is still
        // empty.
        resetInputEnded();
        EXPECT_FALSE(isInputEnded());
    });
}

TEST(WordOutput, PrintWordWritesExactlyItsCharacters) {
    Word w = W("abcdef");
    // The length decides what is printed, not the characters stored behind it.
    w.length = 3;
    EXPECT_EQ(runWithInput("", [&] { PrintWord(w); }), "abc");
    Word empty;
    empty.length = 0;
    EXPECT_EQ(runWithInput("", [&] { PrintWord(empty); }), "");
}

TEST(WordOutput, IsAllBlank) {
    struct Case {
        std::string text;
        bool blank;
    };
    // Just the space counts as blank; a tab or a line feed makes the word non-blank, and the empty
    // word is blank.
    const std::vector<Case> cases = {
        {"", true}, {"   ", true}, {" a", false}, {"\n", false}, {"  \t", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAllBlank(W(c.text)), c.blank) << "[" << c.text << "]";
}

}  // namespace
