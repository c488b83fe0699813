// Typing a line at the terminal: editing it, a line without its end mark under the continuation
// prompt, pending and pasted input shown as it runs, prompts drawn once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(Terminal, BackspaceRemovesAWholeCharacter) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR\xc3\xa9"));
    ASSERT_TRUE(t.waitFor("KELUAR\xc3\xa9"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x7f;\r"));
    EXPECT_TRUE(t.waitFor(NOT_LOGGED_IN));
}

TEST(Terminal, TheFolderPromptIsTheEditorsLikeEveryOther) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_TRUE(t.waitFor("untuk dimuat: "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("contoh"));
    ASSERT_TRUE(t.waitFor("contoh"));
    // To the start of the line (Ctrl-A, as Home), typing there, then to its end (Ctrl-E).
    ASSERT_NO_FATAL_FAILURE(t.type("\x01samples/\x05;"));
    ASSERT_TRUE(t.waitFor(";"));
    EXPECT_EQ(t.lastLine(), "Silahkan masukan folder konfigurasi untuk dimuat: samples/contoh;");
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    EXPECT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh."));
    ASSERT_TRUE(t.waitFor(">>> "));
    // Ctrl-U deletes what lies before the cursor, and only that.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("xyzKELUAR;"));
    ASSERT_TRUE(t.waitFor("xyzKELUAR;"));
    ASSERT_NO_FATAL_FAILURE(t.type(std::string("\x01") + RIGHT + RIGHT + RIGHT + "\x15"));
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    EXPECT_TRUE(t.waitFor(NOT_LOGGED_IN)) << t.screen();

    // The first >>> of a folder named at start is the editor's too: a completion, an erase and
    // the moves keep it on the line.
    Terminal u;
    START_OR_SKIP(u, "samples/contoh");
    ASSERT_TRUE(u.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(u.typeToEditor("KELU\t"));
    ASSERT_TRUE(u.waitFor("AR"));
    EXPECT_EQ(u.lastLine().rfind(">>> KELUAR", 0), 0u) << u.lastLine();
    ASSERT_NO_FATAL_FAILURE(u.type("\x15LUAR"));
    ASSERT_TRUE(u.waitFor("LUAR"));
    ASSERT_NO_FATAL_FAILURE(u.type("\x01KE\x05;"));
    ASSERT_TRUE(u.waitFor(";"));
    EXPECT_EQ(u.lastLine(), ">>> KELUAR;");
    ASSERT_NO_FATAL_FAILURE(u.type("\r"));
    EXPECT_TRUE(u.waitFor(NOT_LOGGED_IN));
}

// A prompt wider than the terminal is shown once when the editor takes it over, not its first
// rows twice.
TEST(Terminal, APromptWiderThanTheTerminalIsShownOnce) {
    Terminal t;
    TerminalStart narrow = ciprikStart();
    narrow.columns = 40;
    if (!t.start(narrow))
        GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_TRUE(t.waitFor("untuk dimuat: "));
    size_t from = t.screen().rfind("Silahkan");
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("samples/contoh"));
    ASSERT_TRUE(t.waitFor("contoh"));
    std::vector<std::string> rows = t.rowsShown(from);
    std::string shown;
    for (const std::string& row : rows) shown += row + "\n";
    EXPECT_EQ(shown,
              "Silahkan masukan folder konfigurasi untu\n"
              "k dimuat: samples/contoh\n");
}

TEST(Terminal, ALineWithoutTheEndMarkWaitsForItUnderAContinuationPrompt) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(startLogIn(t, "ani"));
    ASSERT_NO_FATAL_FAILURE(t.type("ani123\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));

    ASSERT_NO_FATAL_FAILURE(t.type("KICAUAN\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    EXPECT_TRUE(t.waitFor("| ID = "));
    ASSERT_TRUE(t.waitFor(">>> "));

    // Neither the screen nor the history ever holds the password; the history holds whole
    // commands, the answers apart.
    for (const char* line : {"KICAUAN;", "MASUK;"}) {
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
        ASSERT_TRUE(t.waitFor(line)) << line;
    }
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0) << t.screen();
    EXPECT_EQ(t.screen().find("ani123"), std::string::npos) << t.screen();
}

TEST(Terminal, PendingInputIsShownUnderTheNextPrompt) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    // Enter on an empty line asks the same again, with nothing pending.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("DAFTAR_TEMAN; xyz\r"));
    ASSERT_TRUE(t.waitFor("Maaf, anda belum login!"));
    ASSERT_TRUE(t.waitFor(">>> xyz"));
    // The first line left open tells once how an input ends.
    ASSERT_TRUE(t.waitFor("Setiap masukan diakhiri dengan ';'"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(";\r"));
    ASSERT_TRUE(t.waitFor(NOT_LOGGED_IN_SHORT));
    const std::string hint = "Setiap masukan diakhiri";
    EXPECT_EQ(t.screen().find(hint), t.screen().rfind(hint)) << "the hint is given once";
    // Up recalls the two lines as one command.
    ASSERT_TRUE(t.waitFor(">>> "));
    if (!CIPRIK_HAS_LINE_EDITOR)
        return;
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    EXPECT_TRUE(t.waitFor("KICAUAN;"));
}

// Lines pasted after a password are the person's next inputs, shown like any typed line: a whole
// command as it runs, a line without its end mark as pending under the next prompt; a second
// password among them is never shown.
TEST(Terminal, LinesPastedAfterAPasswordAreShownAsTheyRun) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(
        t.typeToEditor("MASUK;\rani;\rani123;\rKELUAR;\rMASUK;\rbudi;\rbudi123;\rKELUAR"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> KELUAR;\r\n")) << t.screen();
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    ASSERT_TRUE(t.waitFor(">>> MASUK;\r\n")) << t.screen();
    ASSERT_TRUE(t.waitFor("Masukkan nama: budi;\r\n")) << t.screen();
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> KELUAR\r\n")) << t.screen();
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(";\r"));
    EXPECT_TRUE(t.waitFor("berhasil logout"));
    EXPECT_EQ(t.screen().find("ani123"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("budi123"), std::string::npos) << t.screen();
}

}  // namespace
