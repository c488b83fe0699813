// The answer readers of the handlers: sentence and word answers, dropping the rest of an input,
// and the YA/TIDAK question.
#include "text/answers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/charmachine.hpp"

namespace {

TEST(ReadAnswer, StartsFromTheEmptyWord) {
    resetScanner();
    runWithInput("lama;\n;\n;\n;", [] {
        EXPECT_EQ(S(readAnswerSentence()), "lama");
        EXPECT_EQ(S(readAnswerSentence()), "");
        currentWord = W("sebelumnya");
        EXPECT_EQ(S(readAnswerWord()), "");
        currentWord = W("sebelumnya");
        EXPECT_EQ(S(readAnswerSentence(false)), "sebelumnya");
    });
}

TEST(ReadAnswer, OverLongSentenceDropsTheRestOfItsInput) {
    struct Case {
        std::string answer;
        std::string kept;
    };
    const std::string x280(280, 'x');
    const std::vector<Case> cases = {
        {x280, x280},
        {x280 + "\n", x280},
        {x280 + "y", x280},
        {x280 + "BALAS 1 2", x280},
        {x280 + " KELUAR\nlagi", x280},
    };
    for (const Case& c : cases) {
        resetScanner();
        runWithInput(c.answer + ";\nNEXT;", [&] {
            EXPECT_EQ(S(readAnswerSentence()), c.kept);
            EXPECT_EQ(S(readAnswerWord()), "NEXT") << "after " << c.answer.size() << " chars";
        });
    }
}

TEST(ReadAnswer, OverLongSentenceAtTheEndOfInput) {
    resetScanner();
    runWithInput(std::string(400, 'p'), [] {
        EXPECT_EQ(S(readAnswerSentence()), std::string(280, 'p'));
        EXPECT_TRUE(isInputEnded());
        EXPECT_EQ(S(readAnswerSentence()), "");
    });
}

TEST(ReadAnswer, WordLeavesTheRestInTheStream) {
    resetScanner();
    runWithInput("  SUKA_KICAUAN 3 ;\nberikut;", [] {
        EXPECT_EQ(S(readAnswerWord()), "SUKA_KICAUAN");
        EXPECT_EQ(currentChar, ' ');
        ADVWORD();
        EXPECT_EQ(S(currentWord), "3");
        dropRestOfInput();
        EXPECT_EQ(currentChar, ';');
        EXPECT_EQ(S(readAnswerSentence()), "berikut");
    });
}

TEST(ReadAnswer, DropRestOfInputStopsAtItsMark) {
    resetScanner();
    runWithInput("a b c; d;", [] {
        STARTWORD();
        dropRestOfInput();
        EXPECT_EQ(S(readAnswerSentence()), " d");
    });
}

TEST(ReadAnswer, TextAnswerRefusesBlanksOnly) {
    struct Case {
        std::string input;
        bool ok;
        std::string out;
    };
    const Case cases[] = {
        {"halo dunia;", true, "tanya\n"}, {"   ;", false, "tanya\nkosong"},
        {";", false, "tanya\nkosong"},    {"", false, "tanya\nkosong"},
        {"\n  \n;", true, "tanya\n"},
    };
    for (const Case& c : cases) {
        resetScanner();
        currentWord = W("sebelumnya");
        Word text;
        bool ok = false;
        EXPECT_EQ(runWithInput(c.input, [&] { ok = readTextAnswer("tanya", "kosong", &text); }),
                  c.out)
            << c.input;
        EXPECT_EQ(ok, c.ok) << c.input;
    }
}

TEST(YaTidak, ByWordLeavesTheRestInTheStream) {
    JawabanYaTidak got = JAWAB_BERAKHIR;
    std::string out = runWithInput("ya;\nYA lagi;\n", [&] {
        got = tanyaYaTidak(BACA_KATA, "ulang\n", [] { printf("tanya? "); });
    });
    EXPECT_EQ(got, JAWAB_YA);
    EXPECT_EQ(out, "ulang\ntanya? ");

    out = runWithInput("TIDAK;", [&] { got = tanyaYaTidak(BACA_KALIMAT, "ulang\n"); });
    EXPECT_EQ(got, JAWAB_TIDAK);
    EXPECT_EQ(out, "");

    // As a sentence, "YA lagi" is not YA.
    out = runWithInput("YA lagi;", [&] { got = tanyaYaTidak(BACA_KALIMAT, "ulang\n"); });
    EXPECT_EQ(got, JAWAB_BERAKHIR);
    EXPECT_EQ(out, "ulang\n");
}

}  // namespace
