// What the terminal shows of texts and of mistakes: the lines of a text inside their block, and
// the hint that an unknown input gives.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(TerminalHelp, AnUnknownInputTellsWhereTheCommandsAre) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    const char* const tabHint =
        "Tekan Tab dua kali untuk daftar perintah; ciprik --help untuk bantuan.";
    struct Case {
        const char* typed;
        std::string hint;
    };
    const Case cases[] = {
        {"HELP;", tabHint},
        {"help;", tabHint},
        {"?;", tabHint},
        {"kicauan;", "Perintah ditulis dengan huruf besar: KICAUAN"},
        {"Lihat_Profil budi;", "Perintah ditulis dengan huruf besar: LIHAT_PROFIL"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(t.type(std::string(c.typed) + "\r"));
        ASSERT_TRUE(t.waitFor("Input tidak dikenali!\r\n")) << c.typed;
        ASSERT_TRUE(t.waitFor(c.hint + "\r\n\r\n>>> ")) << c.typed << "\n" << t.screen();
    }
}

// The whole screen line that holds text, without its line end.
std::string lineHolding(const std::string& screen, const std::string& text, size_t from = 0) {
    size_t at = screen.find(text, from);
    if (at == std::string::npos)
        return "";
    size_t start = screen.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    size_t end = screen.find('\r', at);
    return screen.substr(start, end - start);
}

// The number after "| ID = " in the block that the screen shows last.
std::string lastId(const std::string& screen) {
    size_t at = screen.rfind("| ID = ");
    if (at == std::string::npos)
        return "";
    at += 7;
    return screen.substr(at, screen.find('\r', at) - at);
}

TEST(TerminalText, TheLinesOfATextStayInsideTheirBlock) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("baris satu\rbaris dua\r;\r"));
    // The Enter before the ';' ended the line the ';' came on; it is no line of the text.
    ASSERT_TRUE(t.waitFor("| baris satu\r\n| baris dua\r\n| Disukai: 0"));
    ASSERT_TRUE(t.waitFor(">>> "));
    const std::string tweet = lastId(t.screen());
    ASSERT_FALSE(tweet.empty());

    ASSERT_NO_FATAL_FAILURE(
        runWithAnswer(t, "BALAS " + tweet + " -1;", "Masukkan balasan:", "induk\r;"));
    const std::string parent = lastId(t.screen());
    ASSERT_NO_FATAL_FAILURE(runWithAnswer(t, "BALAS " + tweet + " " + parent + ";",
                                          "Masukkan balasan:", "balasan satu\rbalasan dua;"));
    size_t before = t.screen().size();
    ASSERT_NO_FATAL_FAILURE(t.type("BALASAN " + tweet + ";\r"));
    ASSERT_TRUE(t.waitFor("balasan dua"));
    ASSERT_TRUE(t.waitFor(">>> "));
    std::string first = lineHolding(t.screen(), "balasan satu", before);
    std::string second = lineHolding(t.screen(), "balasan dua", before);
    ASSERT_NE(first.find("| "), std::string::npos) << t.screen().substr(before);
    std::string edge = first.substr(0, first.find("| ") + 2);
    EXPECT_NE(edge, "| ") << "the reply to a reply is indented";
    EXPECT_EQ(second, edge + "balasan dua") << t.screen().substr(before);

    ASSERT_NO_FATAL_FAILURE(t.type("UTAS " + tweet + ";\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan: "));
    ASSERT_NO_FATAL_FAILURE(t.type("utas satu\rutas dua\r;\r"));
    ASSERT_TRUE(t.waitFor("(YA/TIDAK)"));
    ASSERT_NO_FATAL_FAILURE(t.type("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    // The sample holds one thread; this one is the second.
    ASSERT_NO_FATAL_FAILURE(t.type("CETAK_UTAS 2;\r"));
    EXPECT_TRUE(t.waitFor("   | utas satu\r\n   | utas dua\r\n")) << t.screen();
}

}  // namespace
