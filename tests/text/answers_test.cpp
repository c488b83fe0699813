// The answer readers of the handlers: sentence and word answers, dropping the rest of an input,
// and the YA/TIDAK question.
#include "text/answers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/charmachine.hpp"

namespace {

// The four reads consume one ';' each. A read that finds nothing before its mark returns the empty
// word, because the reader clears currentWord before it scans; passing false to readAnswerSentence
// leaves that clearing out, so the old word comes back.
TEST(ReadAnswer, StartsFromTheEmptyWord) {
    resetScanner();
    runWithInput("lama;\n;\n;\n;", [] {
        EXPECT_EQ(S(readAnswerSentence()), "lama");
        EXPECT_EQ(S(readAnswerSentence()), "");
        // A stale word is planted before the read, since otherwise an empty result could simply be
        // what the previous read had left.
        currentWord = W("sebelumnya");
        EXPECT_EQ(S(readNextWord()), "");
        currentWord = W("sebelumnya");
        EXPECT_EQ(S(readAnswerSentence(false)), "sebelumnya");
    });
}

// A sentence holds 280 characters. Whatever follows up to the ';' has to go with it, or the tail
// would be taken for the next input: without the drop, "BALAS 1 2" behind 280 x's would be read as
// words of its own. Exactly 280 characters must lose nothing, and the reader must not run past its
// own mark there either.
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
            EXPECT_EQ(S(readNextWord()), "NEXT") << "after " << c.answer.size() << " chars";
        });
    }
}

// With no ';' in the stream, the drop of the 120 surplus characters has to stop at the end of
// input instead of waiting for a mark. The next read then returns the empty word at once.
TEST(ReadAnswer, OverLongSentenceAtTheEndOfInput) {
    resetScanner();
    runWithInput(std::string(400, 'p'), [] {
        EXPECT_EQ(S(readAnswerSentence()), std::string(280, 'p'));
        EXPECT_TRUE(isInputEnded());
        EXPECT_EQ(S(readAnswerSentence()), "");
    });
}

// readNextWord stops on the blank behind the word, so a handler can fetch arguments with ADVWORD.
// It must then call dropRestOfInput to bring the scanner to the ';', from where the next sentence
// starts cleanly.
TEST(ReadAnswer, WordLeavesTheRestInTheStream) {
    resetScanner();
    runWithInput("  SUKA_KICAUAN 3 ;\nberikut;", [] {
        EXPECT_EQ(S(readNextWord()), "SUKA_KICAUAN");
        EXPECT_EQ(currentChar, ' ');
        ADVWORD();
        EXPECT_EQ(S(currentWord), "3");
        dropRestOfInput();
        EXPECT_EQ(currentChar, ';');
        EXPECT_EQ(S(readAnswerSentence()), "berikut");
    });
}

// The drop starts after "a" and ends on the first ';'. The blank in " d" proves that nothing
// behind the mark was consumed.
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
    // The prompt gets a line end of its own, while the refusal text is printed as given. The last
    // case is accepted: after the leading line feed is skipped, the text is two blanks and a line
    // feed, and IsAllBlank does not count a line feed as blank.
    const Case cases[] = {
        {"halo dunia;", true, "tanya\n"}, {"   ;", false, "tanya\nkosong"},
        {";", false, "tanya\nkosong"},    {"", false, "tanya\nkosong"},
        {"\n  \n;", true, "tanya\n"},
    };
    for (const Case& c : cases) {
        resetScanner();
        // A word left from an earlier read must not pass as the answer when the input is empty.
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
    // The match is exact, so lower-case "ya" is refused. The retry text and then the question
    // callback are printed before the second read, which takes "YA" and ignores " lagi". The
    // callback does not run before the first read; the caller has to put the question itself.
    std::string out = runWithInput("ya;\nYA lagi;\n", [&] {
        got = tanyaYaTidak(BACA_KATA, "ulang\n", [] { printf("tanya? "); });
    });
    EXPECT_EQ(got, JAWAB_YA);
    EXPECT_EQ(out, "ulang\ntanya? ");

    // An answer accepted at once prints nothing, and the callback may be left out.
    out = runWithInput("TIDAK;", [&] { got = tanyaYaTidak(BACA_KALIMAT, "ulang\n"); });
    EXPECT_EQ(got, JAWAB_TIDAK);
    EXPECT_EQ(out, "");

    // As a sentence, "YA lagi" is not YA.
    out = runWithInput("YA lagi;", [&] { got = tanyaYaTidak(BACA_KALIMAT, "ulang\n"); });
    // The refusal prints "ulang" once. The retry then meets the end of input, which has a result
    // of its own so that the question cannot repeat forever.
    EXPECT_EQ(got, JAWAB_BERAKHIR);
    EXPECT_EQ(out, "ulang\n");
}

// Line ends around a value are dropped, one inside it separates words like a blank.
TEST(ReadValue, LineEndsAroundAndInsideAValue) {
    struct Case {
        std::string input;
        std::string sentence;  // readValueSentence
        std::string word;      // readValueWord
        std::string name;      // readValueName
    };
    // The three readers differ on blanks. For "dodi  santoso ;" the sentence keeps both inner
    // blanks and the trailing one, the word stops at the first blank, and the name joins its words
    // with single blanks. A CR LF inside a value becomes one blank, not two.
    const Case cases[] = {
        {"ani123;", "ani123", "ani123", "ani123"},
        {"\nani123\n;", "ani123", "ani123", "ani123"},
        {"\r\nani123\r\n;", "ani123", "ani123", "ani123"},
        {"\rani123\r;", "ani123", "ani123", "ani123"},
        {"dodi\nsantoso;", "dodi santoso", "dodi", "dodi santoso"},
        {"dodi\r\nsantoso;", "dodi santoso", "dodi", "dodi santoso"},
        {"dodi  santoso ;", "dodi  santoso ", "dodi", "dodi santoso"},
        {" YA;", " YA", "YA", "YA"},
        {"\n\n;", "", "", ""},
    };
    for (const Case& c : cases) {
        // NEXT must follow whichever reader ran. For "dodi santoso" readValueWord returns "dodi"
        // and still drops "santoso", unlike readNextWord, which leaves the rest in the stream.
        for (int reader = 0; reader < 3; reader++) {
            resetScanner();
            std::string got, next;
            runWithInput(c.input + "\nNEXT;", [&] {
                Word w = reader == 0   ? readValueSentence()
                         : reader == 1 ? readValueWord()
                                       : readValueName();
                got = S(w);
                next = S(readNextWord());
            });
            const std::string& want = reader == 0 ? c.sentence : reader == 1 ? c.word : c.name;
            EXPECT_EQ(got, want) << "reader " << reader << " on " << c.input;
            EXPECT_EQ(next, "NEXT") << "reader " << reader << " on " << c.input;
        }
    }
}

// Reads the input with each reader in turn and gives what they returned.
std::vector<std::string> readAll(const std::string& input,
                                 const std::vector<std::function<Word()>>& readers) {
    // The scanner is reset once and not between readers, so each reader starts where the one
    // before it stopped, and anything left over shows up in the next result.
    resetScanner();
    std::vector<std::string> got;
    runWithInput(input, [&] {
        for (const auto& read : readers) got.push_back(S(read()));
    });
    return got;
}

// The second input holds nothing but line ends. With false the earlier "abc" survives; a plain
// call would return the empty word.
TEST(ReadValue, AnEmptyRetryKeepsTheAnswerBefore) {
    EXPECT_EQ(readAll("abc;\n\r\n;", {[] { return readValueSentence(); },
                                      [] { return readValueSentence(false); }}),
              (std::vector<std::string>{"abc", "abc"}));
}

TEST(ReadValue, CutBeforeACharacterThatDoesNotFit) {
    const std::string cup = "\xe2\x98\x95";
    const std::string a278(278, 'a');
    const std::string a279(279, 'a');
    // The limit of 280 counts bytes. 279 plus the 3 bytes of the cup make 282, so the cup is left
    // out whole rather than cut after its first byte.
    EXPECT_EQ(readAll(a279 + cup + ";NEXT;", {[] { return readValueSentence(); }, readNextWord}),
              (std::vector<std::string>{a279, "NEXT"}));
    // The blank fits as byte 279, but the cup does not. The "b" behind it is dropped too, although
    // one byte is still free, because the value ends at the first character that does not fit.
    EXPECT_EQ(readAll(a278 + " " + cup + "b;NEXT;", {readValueName, readNextWord}),
              (std::vector<std::string>{a278 + " ", "NEXT"}));
}

// What is cut off an over-long word is dropped with it: it never becomes a word of its own, which
// would start inside a character, shift the picture's words or lengthen a name.
TEST(ReadValue, TheRestOfAnOverLongWordIsDropped) {
    const std::string smile = "\xf0\x9f\x98\x80";
    const std::string a277(277, 'a');
    const std::string x300(300, 'x');
    // 277 plus 4 bytes make 281, one too many.
    EXPECT_EQ(readAll(a277 + smile + ";NEXT;", {readValueName, readNextWord}),
              (std::vector<std::string>{a277, "NEXT"}));
    resetScanner();
    std::vector<std::string> words;
    runWithInput(x300 + " b;", [&] {
        // startValueWord leaves the first word in currentWord; nextValueWord hands out the later
        // ones through its argument and returns false once the input has no more. The 20 surplus
        // x's must not appear between the two words.
        startValueWord();
        words.push_back(S(currentWord));
        Word w;
        while (nextValueWord(&w)) words.push_back(S(w));
    });
    EXPECT_EQ(words, (std::vector<std::string>{std::string(280, 'x'), "b"}));
}

// A text keeps its line ends, except those before its first character, with their CRs.
TEST(ReadText, CarriageReturnsGoWithTheLineFeedsBeforeTheText) {
    struct Case {
        std::string input;
        std::string text;
    };
    // A CR is dropped at the start only when a line feed stands next to it. A lone CR, as in
    // "\rhalo", belongs to the text.
    const Case cases[] = {
        {"\r\nhalo;", "halo"}, {"\n\r\nhalo;", "halo"},   {"\n\rhalo;", "halo"},
        {"\rhalo;", "\rhalo"}, {"halo\r\n;", "halo\r\n"}, {"a\r\nb;", "a\r\nb"},
        {"\r\n;", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(c.input, {[] { return readAnswerSentence(); }}),
                  std::vector<std::string>{c.text})
            << c.input;
    const std::string cup = "\xe2\x98\x95";
    // The text reader cuts by whole characters as well: 278 plus 3 bytes is 281.
    EXPECT_EQ(readAll(std::string(278, 'a') + cup + "b;NEXT;",
                      {[] { return readAnswerSentence(); }, readNextWord}),
              (std::vector<std::string>{std::string(278, 'a'), "NEXT"}));
}

}  // namespace

TEST(ReadKind, EachReaderTellsWhatItAsksFor) {
    struct Case {
        const char* reader;
        std::function<void()> read;
        InputKind kind;
    };
    const std::vector<Case> cases = {
        {"text", [] { readAnswerSentence(); }, InputKind::Text},
        {"value", [] { readValueSentence(); }, InputKind::Answer},
        {"secret", [] { readValueSentence(true, InputKind::Secret); }, InputKind::Secret},
        {"word", [] { readValueWord(); }, InputKind::Answer},
        {"folder", [] { readValueWord(InputKind::Folder); }, InputKind::Folder},
        {"name", [] { readValueName(); }, InputKind::Name},
        {"command", [] { startValueWord(InputKind::Command); }, InputKind::Command},
        {"yes or no", [] { tanyaYaTidak(BACA_KATA, ""); }, InputKind::Answer},
    };
    for (const Case& c : cases) {
        resetScanner();
        // A kind other than the expected one is set first, so a reader that forgets to set its
        // kind cannot pass on what was there before.
        setInputKind(c.kind == InputKind::Text ? InputKind::Command : InputKind::Text);
        // "YA" is valid for all the readers, and it ends the yes or no question on its first read.
        runWithInput("YA;", c.read);
        EXPECT_EQ(currentInputKind(), c.kind) << c.reader;
    }
}
