/*
 * Checks the keyword table and what is built on it: the exact keyword test, the spelling
 * suggestion and the prompt that reads a command word. The rest covers the blue output and the
 * start banner. The table is a global with a fixed number of slots, keywords first and NULL as
 * filler behind them, and the fixture initializes it before each of its tests, which may then
 * overwrite slots. Printed text is captured as a string and compared whole, except for the banner,
 * which is cut into lines and the logo lines into single characters so that only their shape is
 * fixed.
 */
#include "shell/inisialisasiperintah.hpp"

#include <iterator>
#include <string>
#include <vector>

#include "shell/commandloop.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/wordmachine.hpp"

namespace {

const std::string BLUE = "\x1b[34m";
const std::string RESET = "\x1b[0m";

// What follows the last newline becomes a line too, even when it is empty: "a\n" gives "a" and "".
// A text with n newlines therefore yields n + 1 lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The characters of one blue line, each of which must stand in its own pair of sequences.
std::vector<std::string> blueCharacters(const std::string& line) {
    std::vector<std::string> chars;
    size_t i = 0;
    while (i < line.size()) {
        EXPECT_EQ(line.compare(i, BLUE.size(), BLUE), 0) << "no blue start at byte " << i;
        i += BLUE.size();
        size_t end = line.find(RESET, i);
        // The search also finds nothing when the step over the start sequence has gone past the
        // end of the line. Going on would add 4 to npos, which wraps round to 3 and sends the loop
        // back to the start of the line, hence the break below.
        EXPECT_NE(end, std::string::npos);
        if (end == std::string::npos)
            break;
        chars.push_back(line.substr(i, end - i));
        i = end + RESET.size();
    }
    return chars;
}

bool isBraille(const std::string& c) {
    // U+2800 to U+28FF: E2 A0 80 to E2 A3 BF.
    if (c.size() != 3)
        return false;
    // Plain char may be signed, and a byte such as 0xE2 would then be negative and never equal the
    // constants below.
    auto b = [&](int k) { return static_cast<unsigned char>(c[k]); };
    return b(0) == 0xE2 && b(1) >= 0xA0 && b(1) <= 0xA3 && b(2) >= 0x80 && b(2) <= 0xBF;
}

class KeyWordsTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        initializeKeyWords();
    }
};

}  // namespace

TEST_F(KeyWordsTest, SlotsHoldTheKeywordsInOrderThenTheFiller) {
    // The 28 keywords of the system come first, in this order; a later command follows them.
    const char* expected[] = {
        "MASUK",
        "DAFTAR",
        "TUTUP_PROGRAM",
        "MUAT",
        "KELUAR",
        "GANTI_PROFIL",
        "LIHAT_PROFIL",
        "ATUR_JENIS_AKUN",
        "UBAH_FOTO_PROFIL",
        "DAFTAR_TEMAN",
        "HAPUS_TEMAN",
        "TAMBAH_TEMAN",
        "DAFTAR_PERMINTAAN_PERTEMANAN",
        "SETUJUI_PERTEMANAN",
        "KICAU",
        "KICAUAN",
        "SUKA_KICAUAN",
        "UBAH_KICAUAN",
        "BALAS",
        "BALASAN",
        "HAPUS_BALASAN",
        "BUAT_DRAF",
        "LIHAT_DRAF",
        "UTAS",
        "SAMBUNG_UTAS",
        "HAPUS_UTAS",
        "CETAK_UTAS",
        "SIMPAN",
    };
    // The list may be shorter than the table, so a command appended at the end passes while one
    // inserted between these fails. The bound also keeps the loop below within the real keywords.
    ASSERT_LE(std::size(expected), static_cast<size_t>(KEYWORD_COUNT));
    for (size_t i = 0; i < std::size(expected); i++)
        EXPECT_EQ(S(KeyWords[i]), expected[i]) << "slot " << i;
    for (int i = KEYWORD_COUNT; i < KEYWORD_SLOTS; i++)
        EXPECT_EQ(S(KeyWords[i]), "NULL") << "slot " << i;
}

TEST_F(KeyWordsTest, KeywordTestIsExact) {
    EXPECT_TRUE(isAKeyWord(W("MASUK")));
    EXPECT_TRUE(isAKeyWord(W("SIMPAN")));
    // The filler counts as a keyword here, whereas findCommand returns -1 for it.
    EXPECT_TRUE(isAKeyWord(W("NULL")));
    EXPECT_FALSE(isAKeyWord(W("masuk")));
    EXPECT_FALSE(isAKeyWord(W("")));
    EXPECT_FALSE(isAKeyWord(W("MASUK ")));
}

TEST_F(KeyWordsTest, SuggestionIsTheFirstCloseSlot) {
    struct Case {
        const char* typed;
        const char* suggestion;  // null: none
    };
    // KICAUA is one letter away from both KICAU in slot 14 and KICAUAN in slot 15, and the lower
    // slot wins; BALASA is the same case with slots 18 and 19. Lower-case kicau differs from KICAU
    // in all five letters, so nothing is suggested.
    const Case cases[] = {
        {"KICAUA", "KICAU"},  // as close to KICAUAN, which comes later
        {"NUL", "NULL"},      // the filler is a slot like any other
        {"BALASA", "BALAS"}, {"", nullptr}, {"kicau", nullptr},
    };
    for (const Case& c : cases) {
        std::string want = "Input tidak dikenali!\n";
        if (c.suggestion != nullptr)
            want += std::string("Apakah Anda bermaksud untuk mengetik '") + c.suggestion + "'..?\n";
        Word typed = W(c.typed);
        EXPECT_EQ(runWithInput("", [&] { checkSpellingError(typed); }), want) << c.typed;
    }
}

// Runs of equal slots are asked once; a slot that differs from the one before is always asked.
TEST_F(KeyWordsTest, SuggestionAsksEveryDifferentSlot) {
    // ZEBRA splits the run of fillers and KUDA takes the very last slot. A search that stopped at
    // the first filler, or one slot before the end, would miss them.
    KeyWords[KEYWORD_COUNT + 5] = W("ZEBRA");
    KeyWords[KEYWORD_SLOTS - 1] = W("KUDA");
    const std::string none = "Input tidak dikenali!\n";
    auto suggests = [](const char* s) {
        return std::string("Input tidak dikenali!\nApakah Anda bermaksud untuk mengetik '") + s +
               "'..?\n";
    };
    EXPECT_EQ(runWithInput("", [] { checkSpellingError(W("ZEBR")); }), suggests("ZEBRA"));
    // Two letters too many, as here, or two too few, as in NU below, are still close enough for a
    // suggestion. The 16 letters of the last word are too far from every slot.
    EXPECT_EQ(runWithInput("", [] { checkSpellingError(W("KUDAAA")); }), suggests("KUDA"));
    EXPECT_EQ(runWithInput("", [] { checkSpellingError(W("NU")); }), suggests("NULL"));
    EXPECT_EQ(runWithInput("", [] { checkSpellingError(W("QWERTYUIOPASDFGH")); }), none);
}

TEST_F(KeyWordsTest, PromptReadsOnlyTheCommandWord) {
    Word command;
    Word first, second;
    std::string out = runWithInput("BALAS 3 -1;", [&] {
        bacaInput(&command);
        // After the prompt the word machine still stands on the command word, so the first advance
        // reaches the first argument. Each advance overwrites currentWord, which is why it is
        // copied before the next one.
        ADVWORD();
        first = currentWord;
        ADVWORD();
        second = currentWord;
    });
    EXPECT_EQ(out, ">>> ");
    EXPECT_EQ(S(command), "BALAS");
    EXPECT_EQ(S(first), "3");
    EXPECT_EQ(S(second), "-1");
}

TEST(ClearFirstCharacter, DropsOnlyTheFirst) {
    Word w = W("xMASUK");
    clearFirstCharacter(&w);
    EXPECT_EQ(S(w), "MASUK");
    Word one = W("a");
    clearFirstCharacter(&one);
    EXPECT_EQ(one.length, 0);
}

TEST(DisplayWordBlue, OnePairOfSequencesPerCharacter) {
    struct Case {
        std::string word;
        std::string output;
    };
    const std::string braille = "\xE2\xA0\x81";  // U+2801
    const std::string eAcute = "\xC3\xA9";       // U+00E9
    // The bytes of one UTF-8 character have to share a pair, since a sequence in their midst would
    // break the character on a terminal. In the last case the two-byte character is complete after
    // its second byte, so the extra 0x81 gets its own pair instead of being swallowed. The newline
    // comes even for an empty word.
    const Case cases[] = {
        {"", "\n"},
        {"ab", BLUE + "a" + RESET + BLUE + "b" + RESET + "\n"},
        {braille + "O" + braille,
         BLUE + braille + RESET + BLUE + "O" + RESET + BLUE + braille + RESET + "\n"},
        {eAcute + " ", BLUE + eAcute + RESET + BLUE + " " + RESET + "\n"},
        // A stray continuation byte is a character of its own.
        {"\x81x", BLUE + "\x81" + RESET + BLUE + "x" + RESET + "\n"},
        {eAcute + "\x81", BLUE + eAcute + RESET + BLUE + "\x81" + RESET + "\n"},
    };
    for (const Case& c : cases) {
        Word w = W(c.word);
        EXPECT_EQ(runWithInput("", [&] { displayWordBlue(w); }), c.output);
    }
}

TEST(Banner, LogoAndBannerHaveTheirShape) {
    std::string out = runWithInput("", [] {
        displayLogoCiprik();
        displayCiprik();
    });
    std::vector<std::string> lines = splitLines(out);
    // The 23 lines are 11 of logo, a blank one, 6 of banner, 2 blank ones, 2 of text and the empty
    // rest after the final newline. The check is fatal because fixed indexes are used from here
    // on.
    ASSERT_EQ(lines.size(), 23u);

    for (int i = 0; i < 11; i++) {
        std::vector<std::string> chars = blueCharacters(lines[i]);
        ASSERT_EQ(chars.size(), 24u) << "logo line " << i + 1;
        int eyes = 0;
        for (const std::string& c : chars) {
            if (c == "O") {
                eyes++;
            } else {
                EXPECT_TRUE(isBraille(c)) << "logo line " << i + 1;
            }
        }
        // The only O of the drawing stands in the third logo line, which has index 2.
        EXPECT_EQ(eyes, i == 2 ? 1 : 0) << "logo line " << i + 1;
    }
    EXPECT_EQ(lines[11], "");

    // Sizes may differ from line to line within these bounds. The permitted characters leave out
    // the escape byte, so the banner has to be printed without colour.
    for (int i = 12; i < 18; i++) {
        EXPECT_GE(lines[i].size(), 56u) << lines[i];
        EXPECT_LE(lines[i].size(), 63u) << lines[i];
        EXPECT_EQ(lines[i].find_first_not_of(" _|./\\`"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines[18], "");
    EXPECT_EQ(lines[19], "");
    EXPECT_EQ(lines[20], "Selamat datang di CipRik.");
    EXPECT_EQ(lines[21],
              "Aplikasi untuk studi kualitatif mengenai perilaku manusia dengan menggunakan metode "
              "pengambilan data berupa) Focused Group Discussion kedua di zamannya.");
    EXPECT_EQ(lines[22], "");
}
