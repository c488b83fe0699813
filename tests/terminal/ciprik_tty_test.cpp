// ciprik at a terminal: the program runs on a pseudo-terminal and a test plays the person at the
// keyboard, typing keys and waiting for what the screen shows.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(Terminal, UpArrowRecallsThePreviousCommand) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor(NOT_LOGGED_IN));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    ASSERT_TRUE(t.waitFor("KELUAR;"));
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    EXPECT_TRUE(t.waitFor(NOT_LOGGED_IN));
}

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

TEST(Terminal, TabCompletesKeywordsAndNames) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    // What the screen shows of a completion is up to the library; what runs is not.
    ASSERT_NO_FATAL_FAILURE(t.type("DAFTAR_P\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    // The whole keyword ran: a command that needs a login, not a spelling suggestion.
    ASSERT_TRUE(t.waitFor("Maaf, anda belum login!"));
    EXPECT_EQ(t.screen().find("Input tidak dikenali"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("LIHAT_PROFIL ci\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    EXPECT_TRUE(t.waitFor("| Nama: citra"));
}

TEST(Terminal, ASecondTabShowsTheFormOfTheArguments) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("BALAS \t\t"));
    EXPECT_TRUE(t.waitFor("BALAS <id kicauan> <id balasan>;"));
}

// A name read from a file that holds a control is listed by the visible-text rule, never raw.
TEST(Terminal, TheListOfNamesShowsControlsVisibly) {
    REQUIRE_LINE_EDITOR();
    TempDir dir;
    std::string folder = dir.path();
    std::filesystem::copy(std::string(CIPRIK_SOURCE_DIR) + "/samples/contoh", folder);
    for (const char* file : {"pengguna.config", "balasan.config"}) {
        std::string path = dir.file(file);
        std::string text;
        FILE* f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        for (int c; (c = getc(f)) != EOF;) text += static_cast<char>(c);
        fclose(f);
        size_t at = text.find("\neko\n");
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, 5,
                     "\neko\x9b"
                     "31m\n");
        f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    Terminal t;
    START_OR_SKIP(t, folder.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    size_t before = t.screen().size();
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("LIHAT_PROFIL \t\t"));
    EXPECT_TRUE(t.waitFor("eko\\x9B31m")) << t.screen().substr(before);
    EXPECT_EQ(t.screen().find("eko\x9b", before), std::string::npos);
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

TEST(Terminal, APasswordTypedAheadStaysOutOfTheHistory) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("MASUK;ani;ani123;\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    ASSERT_TRUE(t.waitFor(">>> "));
    size_t before = t.screen().size();
    // The pasted line went into the history as its inputs: the command, apart from the answers.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    ASSERT_TRUE(t.waitFor("KELUAR;"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    ASSERT_TRUE(t.waitFor("MASUK;"));
    EXPECT_EQ(t.screen().find("ani123", before), std::string::npos) << t.screen().substr(before);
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

TEST(Terminal, CtrlCDiscardsTheLineAndTheProgramGoesOn) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PRO"));
    ASSERT_TRUE(t.waitFor("TUTUP_PRO"));
    // The terminal sends Ctrl-C's signal before it throws away what is queued for the screen, so
    // the fresh prompt printed at once may go with it: what shows that the line was dropped and
    // the program goes on is what the next line does.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_NO_FATAL_FAILURE(t.type("GRAM;\r"));
    ASSERT_TRUE(t.waitFor("Input tidak dikenali!"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // At the password prompt Ctrl-C drops every typed character, those of lines already ended
    // included, and gives up the log in.
    ASSERT_NO_FATAL_FAILURE(startLogIn(t, "ani"));
    ASSERT_NO_FATAL_FAILURE(t.type("sa\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.type("lah"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR;\r"));
    EXPECT_TRUE(t.waitFor(NOT_LOGGED_IN));
    EXPECT_EQ(t.screen().find("salah"), std::string::npos);
    EXPECT_EQ(t.screen().find("berhasil masuk"), std::string::npos);
}

TEST(Terminal, CtrlCDropsTheWholePendingInput) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("HAPUS_BALASAN 1\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("3;\r"));
    ASSERT_TRUE(t.waitFor("Input tidak dikenali!"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("BALASAN 1;\r"));
    EXPECT_TRUE(t.waitFor("Semangat, Budi!"));
    EXPECT_EQ(t.screen().find("Balasan berhasil dihapus."), std::string::npos);
}

TEST(Terminal, CtrlCAtAnAnswerGivesUpTheCommand) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("kicauan yang batal\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    // The next input is a command again, and nothing was published.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor("Selamat pagi, CipRik!"));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("| kicauan yang batal"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("Selamat! kicauan"), std::string::npos) << t.screen();
}

// Ctrl-C shows once, as ^C at the end of the line it cancels, and what follows starts a line of
// its own: also at a question that ended its line, with nothing typed.
TEST(Terminal, CtrlCShowsOnceAndEndsItsLine) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    struct Case {
        const char* command;
        const char* shown;  // the last thing on the screen before Ctrl-C
        const char* typed;
    };
    const Case cases[] = {
        {"BUAT_DRAF;\r", "Masukkan draf:", ""},
        {"BUAT_DRAF;\r", "Masukkan draf:", "draf"},
        {"LIHAT_PROFIL ani;\r", "Weton:", "KIC"},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor(c.command));
        ASSERT_TRUE(t.waitFor(c.shown)) << c.shown;
        ASSERT_TRUE(t.waitFor(c.command[0] == 'B' ? "\n" : ">>> "));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor(c.typed));
        if (c.typed[0] != '\0') {
            ASSERT_TRUE(t.waitFor(c.typed));
        }
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
        ASSERT_TRUE(t.waitFor(">>> "));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("DAFTAR_TEMAN;\r"));
        ASSERT_TRUE(t.waitFor("Daftar teman ani"));
        ASSERT_TRUE(t.waitFor(">>> "));
        const std::string& s = t.screen();
        std::string tail = s.substr(s.rfind(c.shown));
        tail = tail.substr(0, tail.find("DAFTAR_TEMAN;"));
        size_t mark = tail.find("^C");
        ASSERT_NE(mark, std::string::npos) << c.shown << ": " << tail;
        EXPECT_EQ(tail.find("^C", mark + 2), std::string::npos) << c.shown << ": " << tail;
        EXPECT_LT(tail.find('\n', mark), tail.find(">>> ", mark)) << c.shown << ": " << tail;
    }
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

TEST(Terminal, CtrlDDropsThePendingInputAndEnds) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x04"));
    EXPECT_EQ(t.waitForExit(), 0);
    EXPECT_EQ(t.screen().find("anda belum login"), std::string::npos) << t.screen();
}

TEST(Terminal, CtrlDWithUnsavedChangesAsksFirst) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("kicauan baru;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    const char* const question = "Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x04"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    // KELUAR was dropped, never run: eko is still logged in.
    EXPECT_EQ(t.screen().find("berhasil logout"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x04"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("YA;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

// Ctrl-D at a question inside a command ends the input there too; the question asked before the
// program ends starts a line of its own.
TEST(Terminal, CtrlDAtAnAnswerAsksOnALineOfItsOwn) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("kicauan baru;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x04"));
    const char* const question = "Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)";
    ASSERT_TRUE(t.waitFor(question));
    const std::string& s = t.screen();
    size_t at = s.rfind(question);
    EXPECT_EQ(s[at - 1], '\n') << s.substr(s.rfind("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("YA;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

TEST(Terminal, QuestionsBeforeWorkIsLost) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    // DAFTAR asks the password twice, and both again while they differ.
    ASSERT_NO_FATAL_FAILURE(t.type("DAFTAR;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama: "));
    ASSERT_NO_FATAL_FAILURE(t.type("baru;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("satu;\r"));
    ASSERT_TRUE(t.waitFor("Ulangi kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("dua;\r"));
    ASSERT_TRUE(t.waitFor("Kedua kata sandi tidak sama."));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("tiga;\r"));
    ASSERT_TRUE(t.waitFor("Ulangi kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("tiga;\r"));
    ASSERT_TRUE(t.waitFor("berhasil terdaftar"));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "baru", "tiga"));

    // BUAT_DRAF asks again for an answer it does not know, and keeps the text.
    ASSERT_NO_FATAL_FAILURE(t.type("BUAT_DRAF;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan draf:"));
    ASSERT_NO_FATAL_FAILURE(t.type("draf yang dijaga;\r"));
    const char* const choice = "Apakah anda ingin menghapus, menyimpan, atau menerbitkan draf ini?";
    ASSERT_TRUE(t.waitFor(choice));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("simpan;\r"));
    ASSERT_TRUE(t.waitFor("Input tidak dikenali!"));
    ASSERT_TRUE(t.waitFor(choice));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN;\r"));
    ASSERT_TRUE(t.waitFor("Draf telah berhasil disimpan!"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("LIHAT_DRAF;\r"));
    ASSERT_TRUE(t.waitFor("draf yang dijaga"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KEMBALI;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // MUAT over the changes not yet saved asks first.
    const char* const question =
        "Ada perubahan yang belum disimpan. Tetap memuat folder samples/contoh? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT samples/contoh;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("pemuatan dari samples/contoh", t.screen().find(question)),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT samples/contoh;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("YA;\r"));
    EXPECT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh."));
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

TEST(Terminal, CtrlZAndFgUnderAWaitingParent) {
    // Two parents that wait for the program: a shell, and make as `make run` starts it (as a
    // foreground job of its own).
    TempDir dir;
    const std::string makefile = dir.file("Makefile");
    if (FILE* f = fopen(makefile.c_str(), "w")) {
        fprintf(f, "run:\n\t@%s %s samples/contoh\n\t@echo selesai\n", RUN_IN_FOREGROUND,
                CIPRIK_PROGRAM);
        fclose(f);
    }
    const std::string parents[] = {
        std::string("sh -c '") + CIPRIK_PROGRAM + " samples/contoh; echo selesai'",
        "make -s -f " + makefile,
    };
    // With an editor, the line being typed is drawn again on resume and goes on from there.
    // Without one the terminal's own line holds it, and the terminal drops it at Ctrl-Z: only the
    // prompt comes back.
    const std::string half = CIPRIK_HAS_LINE_EDITOR ? "KELU" : "";
    for (const std::string& parent : parents) {
        Terminal t;
        START_SHELL_OR_SKIP(t);
        ASSERT_TRUE(t.waitFor("$ "));
        ASSERT_NO_FATAL_FAILURE(t.type("unset MAKEFLAGS; " + parent + "\r"));
        ASSERT_TRUE(t.waitFor(">>> ")) << parent;
        for (int round = 0; round < 8; round++) {
            ASSERT_NO_FATAL_FAILURE(t.typeToEditor(half));
            ASSERT_TRUE(t.waitFor(half)) << parent << ", round " << round;
            ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x1a"));
            ASSERT_TRUE(t.waitFor("$ ")) << parent << ", round " << round;
            // A person types fg after the program has stopped, not while its handler still runs.
            ASSERT_TRUE(t.waitUntilProgramStopped()) << parent << ", round " << round;
            ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
            ASSERT_TRUE(t.waitFor(">>> " + half)) << parent << ", round " << round << "\n"
                                                  << t.screen();
            ASSERT_NO_FATAL_FAILURE(t.typeToEditor(std::string("KELUAR;\r").substr(half.size())));
            ASSERT_TRUE(t.waitFor(NOT_LOGGED_IN)) << parent << ", round " << round;
            ASSERT_TRUE(t.waitFor(">>> "));
        }
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TUTUP_PROGRAM;\r"));
        EXPECT_TRUE(t.waitFor("selesai")) << parent;
        ASSERT_NO_FATAL_FAILURE(t.type("exit\r"));
        t.waitForExit();
    }
}

// Back from Ctrl-Z at the password, the password's prompt comes again (not the line typed before
// it), and the password typed then logs in.
TEST(Terminal, CtrlZAndFgAtThePasswordShowItsPromptAgain) {
    Terminal t;
    START_SHELL_OR_SKIP(t);
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_NO_FATAL_FAILURE(t.type(std::string(CIPRIK_PROGRAM) + " samples/contoh\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(startLogIn(t, "ani"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x1a"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_TRUE(t.waitUntilProgramStopped());
    ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: ")) << t.screen();
    EXPECT_EQ(t.lastLine(), "Masukkan kata sandi:");
    ASSERT_NO_FATAL_FAILURE(t.type("ani123;\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_NO_FATAL_FAILURE(t.type("exit\r"));
    t.waitForExit();
}

TEST(Terminal, CtrlDEndsTheProgramOnAFreshLineWithEchoOn) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x04"));
    EXPECT_EQ(t.waitForExit(), 0);
    const std::string& s = t.screen();
    ASSERT_GE(s.size(), 2u);
    std::string tail = s.substr(s.rfind(">>> "));
    // One line end, never an empty line under the prompt.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 1) << tail;
    EXPECT_TRUE(t.echoIsOn());
}

TEST(Terminal, EchoComesBackWhenTheInputEndsOrASignalEndsTheProgram) {
    for (bool bySignal : {false, true}) {
        Terminal t;
        START_OR_SKIP(t);
        ASSERT_NO_FATAL_FAILURE(loadSample(t));
        ASSERT_NO_FATAL_FAILURE(startLogIn(t, "ani"));
        // The password prompt shows once the echo is off.
        ASSERT_FALSE(t.echoIsOn());
        if (bySignal) {
            kill(t.pid(), SIGTERM);
            t.waitForExit();
        } else {
            ASSERT_NO_FATAL_FAILURE(t.type("\x04"));
            EXPECT_EQ(t.waitForExit(), 0);
        }
        EXPECT_TRUE(t.echoIsOn()) << (bySignal ? "after SIGTERM" : "after Ctrl-D");
    }
}

TEST(Terminal, EndingWithUnsavedChangesAsksOnce) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("kicauan baru;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));

    const char* const question = "Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.type("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.type("YA;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

TEST(Terminal, NoQuestionOnceTheChangesAreSaved) {
    char folder[] = "/tmp/ciprik_tty_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("DAFTAR;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama: "));
    ASSERT_NO_FATAL_FAILURE(t.type("baru;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("rahasia;\r"));
    ASSERT_TRUE(t.waitFor("Ulangi kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("rahasia;\r"));
    ASSERT_TRUE(t.waitFor("berhasil terdaftar"));
    ASSERT_NO_FATAL_FAILURE(t.type(std::string("SIMPAN ") + folder + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
    EXPECT_EQ(t.screen().find("belum disimpan"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// Telling whether the state holds unsaved changes writes nothing: no file of the state appears
// in the temporary folder at any time of a session that loads, changes, saves and ends.
TEST(Terminal, ASessionWritesNothingIntoTheTemporaryFolder) {
    TempDir scratch;
    TempDir folder;
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, scratch.path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    Terminal t;
    START_OR_SKIP(t, nullptr, {"TMPDIR=" + scratch.path()});

    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("kicauan baru;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + folder.path() + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    ASSERT_NO_FATAL_FAILURE(t.type("MUAT " + folder.path() + ";\r"));
    ASSERT_TRUE(t.waitFor("Mohon tunggu..."));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("satu lagi;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor("Ada perubahan yang belum disimpan."));
    ASSERT_NO_FATAL_FAILURE(t.type("YA;\r"));
    EXPECT_EQ(t.waitForExit(), 0);

    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "something was made in TMPDIR";
    close(watch);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

TEST(Terminal, TheFolderNamedAtStartIsLoadedWithoutTheQuestion) {
    Terminal t;
    START_OR_SKIP(t, "samples/contoh");
    ASSERT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh."));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("untuk dimuat: "), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

// A folder like the sample but with a tweet file long enough that its load is still running
// when the person presses Ctrl-C.
std::string writeLongFolder(int tweets = 500000) {
    char folder[] = "/tmp/ciprik_tty_XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return "";
    namespace fs = std::filesystem;
    fs::path sample = fs::path(CIPRIK_SOURCE_DIR) / "samples" / "contoh";
    for (const char* name : {"pengguna.config", "balasan.config", "draf.config", "utas.config"})
        fs::copy_file(sample / name, fs::path(folder) / name);
    const int TWEETS = tweets;
    FILE* f = fopen((fs::path(folder) / "kicauan.config").c_str(), "w");
    if (f == nullptr)
        return "";
    fprintf(f, "%d\n", TWEETS);
    for (int k = 1; k <= TWEETS; k++)
        fprintf(f, "%d\nKicauan panjang nomor %d\n0\nani\n22/12/2026 19:29:57\n", k, k);
    fclose(f);
    return folder;
}

TEST(Terminal, CtrlCStopsALongListing) {
    constexpr int TWEETS = 60000;
    std::string folder = writeLongFolder(TWEETS);
    ASSERT_FALSE(folder.empty());
    Terminal t;
    START_OR_SKIP(t, folder.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor("Kicauan panjang nomor 59990"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    size_t listed = 0;
    for (size_t at = t.screen().find("| ID = "); at != std::string::npos;
         at = t.screen().find("| ID = ", at + 1))
        listed++;
    EXPECT_LT(listed, static_cast<size_t>(TWEETS));
    EXPECT_EQ(t.screen().find("Kicauan panjang nomor 1\r\n"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// What a file holds; empty when it cannot be read.
std::string fileText(const std::string& path) {
    std::string text;
    if (FILE* f = fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
    }
    return text;
}

TEST(Terminal, ALongOutputGoesToThePager) {
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    std::string paged = folder + "/paged";
    Terminal t;
    START_OR_SKIP(t, folder.c_str(), {"PAGER=cat >> " + paged});
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    // Output that fits the screen is printed as ever.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("Kicauan panjang nomor"), std::string::npos);
    std::string text = fileText(paged);
    EXPECT_NE(text.find("| Kicauan panjang nomor 400\n"), std::string::npos);
    EXPECT_NE(text.find("| Kicauan panjang nomor 1\n"), std::string::npos);
    EXPECT_EQ(text.find("berhasil logout"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// Without PAGER the pager is less, told to quit when the output fits, keep colours and leave the
// screen as it is (LESS=FRX). A less of the test's own, first on the PATH, records what it gets.
TEST(Terminal, WithoutPagerTheOutputGoesToLessWithFRX) {
    TempDir dir;
    const std::string paged = dir.file("paged");
    if (FILE* f = fopen(dir.file("less").c_str(), "w")) {
        fprintf(f, "#!/bin/sh\necho \"LESS=$LESS\" >> '%s'\ncat >> '%s'\n", paged.c_str(),
                paged.c_str());
        fclose(f);
    }
    ASSERT_EQ(chmod(dir.file("less").c_str(), 0755), 0);
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    const char* path = getenv("PATH");
    const std::string oldPath = path != nullptr ? path : "/usr/bin:/bin";
    Terminal t;
    // A bare "PAGER" takes PAGER out of the program's environment.
    START_OR_SKIP(t, folder.c_str(), {"PATH=" + dir.path() + ":" + oldPath, "LESS", "PAGER"});
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    // The next command answers once the pager is done.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    std::string text = fileText(paged);
    EXPECT_EQ(text.rfind("LESS=FRX\n", 0), 0u) << text.substr(0, 100);
    EXPECT_NE(text.find("| Kicauan panjang nomor 1\n"), std::string::npos);
    EXPECT_EQ(t.screen().find("Kicauan panjang nomor"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// A pager that cannot run: the long output is printed on the terminal as without one.
TEST(Terminal, ALongOutputIsPrintedWhenThePagerCannotRun) {
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    Terminal t;
    START_OR_SKIP(t, folder.c_str(), {"PAGER=" + folder + "/tidak-ada-penampil"});
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    EXPECT_TRUE(t.waitFor("| Kicauan panjang nomor 400\r\n"));
    EXPECT_TRUE(t.waitFor("| Kicauan panjang nomor 1\r\n"));
    EXPECT_TRUE(t.waitFor(">>> "));
    std::filesystem::remove_all(folder);
}

// A long output that ends in a question of its command: the pager shows the output, and once it
// is done the question is on the terminal again, where the answer is typed.
TEST(Terminal, AQuestionAfterALongOutputIsShownWhenThePagerEnds) {
    TempDir dir;
    const std::string paged = dir.file("paged");
    Terminal t;
    START_OR_SKIP(t, "samples/contoh", {"PAGER=cat >> " + paged});
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("BUAT_DRAF;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan draf:"));
    std::string draft;
    // Sixty short lines: longer than the screen, within a draft's 280 bytes.
    for (int line = 1; line <= 60; line++) draft += std::to_string(line) + "\r";
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(draft + ";\r"));
    ASSERT_TRUE(t.waitFor("menerbitkan draf ini?"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN;\r"));
    ASSERT_TRUE(t.waitFor("Draf telah berhasil disimpan!"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("LIHAT_DRAF;\r"));
    const char* const question =
        "Apakah anda ingin mengubah, menghapus, atau menerbitkan draf ini? (KEMBALI jika ingin "
        "kembali)";
    ASSERT_TRUE(t.waitFor(question)) << t.screen();
    EXPECT_NE(fileText(paged).find("| 60\n"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KEMBALI;\r"));
    EXPECT_TRUE(t.waitFor("Kembali ke menu utama..."));
}

// Ctrl-C in a pager is the pager's (less stops a search with it): once the person quits the
// pager, the program is back at its prompt, and nothing of the output comes after it.
TEST(Terminal, CtrlCInThePagerLeavesItToThePager) {
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    // A pager that keeps running at Ctrl-C, as less does, and waits for Enter once it has read all.
    std::string pager = folder + "/pager.sh";
    if (FILE* f = fopen(pager.c_str(), "w")) {
        fprintf(f,
                "trap '' INT; cat > /dev/null; echo PAGER-READY > /dev/tty; read k < /dev/tty\n");
        fclose(f);
    }
    Terminal t;
    START_OR_SKIP(t, folder.c_str(), {"PAGER=sh " + pager});
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor("PAGER-READY"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    const std::string& s = t.screen();
    EXPECT_EQ(s.find("Kicauan panjang nomor", s.find("PAGER-READY")), std::string::npos) << s;
    std::filesystem::remove_all(folder);
}

// Ctrl-Z and fg in the pager stop and resume it with the program; once the pager ends, the
// prompt is drawn once.
TEST(Terminal, CtrlZAndFgInThePagerLeaveOnePrompt) {
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    std::string pager = folder + "/pager.sh";
    if (FILE* f = fopen(pager.c_str(), "w")) {
        fprintf(f, "cat > /dev/null; echo PAGER-READY > /dev/tty; read k < /dev/tty\n");
        fclose(f);
    }
    Terminal t;
    START_SHELL_OR_SKIP(t);
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_NO_FATAL_FAILURE(
        t.type("PAGER='sh " + pager + "' " + CIPRIK_PROGRAM + " " + folder + "\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor("PAGER-READY"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x1a"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_TRUE(t.waitUntilProgramStopped());
    ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
    ASSERT_TRUE(t.waitUntilProgramInForeground());
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR"));
    ASSERT_TRUE(t.waitFor("KELUAR"));
    EXPECT_EQ(t.lastLine(), ">>> KELUAR");
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_NO_FATAL_FAILURE(t.type("exit\r"));
    t.waitForExit();
    std::filesystem::remove_all(folder);
}

TEST(Terminal, CtrlCAbandonsALongLoadAndTheStateStays) {
    std::string folder = writeLongFolder();
    ASSERT_FALSE(folder.empty());
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("MUAT " + folder + ";\r"));
    ASSERT_TRUE(t.waitFor("3...\r\n"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor("Pemuatan dibatalkan: dihentikan dengan Ctrl-C.")) << t.screen();
    ASSERT_TRUE(t.waitFor(">>> "));
    // The sample's state is still there, and a later load is not cancelled by the same Ctrl-C.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor("Selamat pagi, CipRik!"));
    EXPECT_EQ(t.screen().find("Kicauan panjang nomor"), std::string::npos);
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT samples/contoh;\r"));
    ASSERT_TRUE(t.waitFor("3...\r\n"));
    ASSERT_TRUE(t.waitFor(">>> "));
    size_t cancels = 0;
    for (size_t at = t.screen().find("dihentikan dengan Ctrl-C"); at != std::string::npos;
         at = t.screen().find("dihentikan dengan Ctrl-C", at + 1))
        cancels++;
    EXPECT_EQ(cancels, 1u);
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
    std::filesystem::remove_all(folder);
}

}  // namespace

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
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("baris satu\rbaris dua\r;\r"));
    // The Enter before the ';' ended the line the ';' came on; it is no line of the text.
    ASSERT_TRUE(t.waitFor("| baris satu\r\n| baris dua\r\n| Disukai: 0"));
    ASSERT_TRUE(t.waitFor(">>> "));
    const std::string tweet = lastId(t.screen());
    ASSERT_FALSE(tweet.empty());

    ASSERT_NO_FATAL_FAILURE(t.type("BALAS " + tweet + " -1;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan balasan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("induk\r;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    const std::string parent = lastId(t.screen());
    ASSERT_NO_FATAL_FAILURE(t.type("BALAS " + tweet + " " + parent + ";\r"));
    ASSERT_TRUE(t.waitFor("Masukkan balasan:"));
    ASSERT_NO_FATAL_FAILURE(t.type("balasan satu\rbalasan dua;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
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

// A configuration folder of three users, two of them with a blank in the name; each one's
// password is "rahasia".
void writeUsersWithBlanks(const std::string& folder) {
    const char* const hash =
        "$y$j75$XlXLhRJ3uNnRr03vhkj/8/$LSaHG3YFCyZZehdcVzRuFz4jOqjX/T5Jpe.FadaVDV/";
    std::string users = "3\n";
    for (const char* name : {"ani", "dodi santoso", "dodi sudirman"}) {
        users += std::string(name) + "\n" + hash + "\n\n\n\nPublik\n";
        for (int row = 0; row < 5; row++) users += "R * R * R * R * R *\n";
    }
    users += "1 0 0\n0 1 0\n0 0 1\n0\n";
    const std::pair<const char*, std::string> files[] = {
        {"pengguna.config", users},
        {"kicauan.config", "1\n1\nKicauan lama\n2\ndodi santoso\n05/03/2024 09:07:03\n"},
        {"balasan.config", "0\n"},
        {"draf.config", "0\n"},
        {"utas.config", "0\n"},
    };
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : files) {
        FILE* f = fopen((folder + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr) << name;
        fputs(text.c_str(), f);
        fclose(f);
    }
}

TEST(TerminalCompletion, FoldersNamesAndKeywordsWhereTheyAreAsked) {
    REQUIRE_LINE_EDITOR();
    TempDir scratch;
    const std::string root = scratch.path();
    ASSERT_NO_FATAL_FAILURE(writeUsersWithBlanks(root + "/pengguna_data"));
    std::filesystem::create_directories(root + "/simpanan");
    // A folder whose name holds a blank cannot be named as a folder: it is never offered.
    std::filesystem::create_directories(root + "/si kembar");
    Terminal t;
    START_OR_SKIP(t);

    // A folder at the folder prompt, with its '/'.
    ASSERT_TRUE(t.waitFor("untuk dimuat: "));
    // How the line is drawn again is the library's: what Tab added shows, maybe apart.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(root + "/pe\t"));
    ASSERT_TRUE(t.waitFor("ngguna_data/"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari " + root + "/pengguna_data/."));
    ASSERT_TRUE(t.waitFor(">>> "));

    // The name prompt of MASUK lists names whole, blanks and all.
    ASSERT_NO_FATAL_FAILURE(t.type("MASUK;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama: "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("dodi s\t"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\t"));
    ASSERT_TRUE(t.waitFor("dodi santoso"));
    ASSERT_TRUE(t.waitFor("dodi sudirman"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("a\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("rahasia;\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // A keyword started in small letters; its two completions share "KICAU".
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("kic\t"));
    ASSERT_TRUE(t.waitFor("KICAU"));
    ASSERT_NO_FATAL_FAILURE(t.type("AN;\r"));
    ASSERT_TRUE(t.waitFor("| Kicauan lama"));
    ASSERT_TRUE(t.waitFor(">>> "));

    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("LIHAT_PROFIL dodi su\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("| Nama: dodi sudirman"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // The name prompt of a friend command.
    ASSERT_NO_FATAL_FAILURE(t.type("TAMBAH_TEMAN;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama pengguna: "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("dodi su\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Permintaan pertemanan kepada dodi sudirman"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // Inside a text Tab completes nothing: the tweet is what was typed.
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KI\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("| KI\r\n| Disukai: 0"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // The folder of SIMPAN on the line after its keyword.
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(root + "/si\t"));
    ASSERT_TRUE(t.waitFor("mpanan/"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    EXPECT_TRUE(std::filesystem::exists(root + "/simpanan/kicauan.config"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // The folder of MUAT.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT " + root + "/si\t"));
    ASSERT_TRUE(t.waitFor("mpanan/"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    EXPECT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari " + root + "/simpanan/."));
}

// Two sessions on one folder, seen from the terminal of one of them.
namespace {

// A copy of the sample folder in a folder of its own, removed at the end.
struct SampleCopy {
    std::string path;
    SampleCopy() {
        char folder[] = "/tmp/ciprik_tty_XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        path = folder;
        std::filesystem::copy(std::filesystem::path(CIPRIK_SOURCE_DIR) / "samples" / "contoh",
                              path);
    }
    ~SampleCopy() {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

// Another process that holds the folder's lock from the moment it is made until it ends.
class LockHolder {
  public:
    bool take(const std::string& folder) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            int fd = open((folder + "/.ciprik.lock").c_str(), O_RDWR | O_CREAT, 0600);
            char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1)
                _exit(1);
            // Held until the test lets go (or ends): the pipe then ends.
            close(release_[1]);
            while (read(release_[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char c = 'n';
        bool held = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
        return held;
    }
    ~LockHolder() {
        if (pid_ > 0) {
            close(release_[1]);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

// Another session that loads the folder and saves it again, through a pipe: a save of its own.
void anotherSessionSaves(const std::string& folder) {
    std::string script = "printf '%s;\\nSIMPAN %s;\\n' '" + folder + "' '" + folder + "' | '" +
                         CIPRIK_PROGRAM + "' >/dev/null 2>&1";
    ASSERT_EQ(system(script.c_str()), 0);
}

size_t occurrences(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) n++;
    return n;
}

TEST(TerminalFolder, CtrlCEndsTheWaitForAnotherSessionsLock) {
    SampleCopy data;
    ASSERT_FALSE(data.path.empty());
    Terminal t;
    START_OR_SKIP(t, data.path.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    LockHolder other;
    ASSERT_TRUE(other.take(data.path));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Menunggu sesi lain selesai menyimpan..."));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor("Penyimpanan dibatalkan. Isi folder " + data.path + " tidak diubah."))
        << t.screen();
    ASSERT_TRUE(t.waitFor(">>> "));
    // A load waits the same way, and the session goes on afterwards.
    ASSERT_NO_FATAL_FAILURE(t.type("MUAT " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Menunggu sesi lain selesai menyimpan..."));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor("Pemuatan dibatalkan."));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("Penyimpanan telah berhasil"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

// A lock wait cancelled with Ctrl-C, also after Ctrl-Z and fg in it, is followed by one prompt:
// neither the Ctrl-C nor the resume reaches the read that comes after.
TEST(TerminalFolder, ACancelledLockWaitIsFollowedByOnePrompt) {
    for (bool stopFirst : {false, true}) {
        SampleCopy data;
        ASSERT_FALSE(data.path.empty());
        Terminal t;
        START_SHELL_OR_SKIP(t);
        ASSERT_TRUE(t.waitFor("$ "));
        ASSERT_NO_FATAL_FAILURE(t.type(std::string(CIPRIK_PROGRAM) + " " + data.path + "\r"));
        ASSERT_TRUE(t.waitFor(">>> "));
        LockHolder other;
        ASSERT_TRUE(other.take(data.path));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN " + data.path + ";\r"));
        ASSERT_TRUE(t.waitFor("Menunggu sesi lain selesai menyimpan..."));
        if (stopFirst) {
            ASSERT_NO_FATAL_FAILURE(t.type("\x1a"));
            ASSERT_TRUE(t.waitFor("$ "));
            ASSERT_TRUE(t.waitUntilProgramStopped());
            ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
            ASSERT_TRUE(t.waitUntilProgramInForeground());
        }
        ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
        ASSERT_TRUE(t.waitFor("Penyimpanan dibatalkan."));
        size_t from = t.screen().rfind("Penyimpanan dibatalkan.");
        ASSERT_TRUE(t.waitFor(">>> "));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("DAFTAR_TEMAN;\r"));
        ASSERT_TRUE(t.waitFor(NOT_LOGGED_IN_SHORT));
        std::vector<std::string> prompts;
        for (const std::string& line : t.shownLines(from, t.screen().rfind(NOT_LOGGED_IN_SHORT)))
            if (line.compare(0, 3, ">>>") == 0)
                prompts.push_back(line);
        EXPECT_EQ(prompts, std::vector<std::string>{">>> DAFTAR_TEMAN;"})
            << (stopFirst ? "after Ctrl-Z and fg" : "") << "\n"
            << t.screen().substr(from);
        ASSERT_TRUE(t.waitFor(">>> "));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TUTUP_PROGRAM;\r"));
        ASSERT_TRUE(t.waitFor("$ "));
        ASSERT_NO_FATAL_FAILURE(t.type("exit\r"));
        t.waitForExit();
    }
}

// The system's reason on standard error comes where it happened: after the announcement of the
// folder that could not be made, before the word that the save failed.
TEST(TerminalFolder, AFolderThatCannotBeMadeIsReportedInOrder) {
    char parent[] = "/tmp/ciprik_tty_XXXXXX";
    ASSERT_NE(mkdtemp(parent), nullptr);
    std::filesystem::remove(parent);
    const std::string folder = std::string(parent) + "/baru";
    Terminal t;
    // With a pager a command's output is held back while it may still grow past the screen.
    START_OR_SKIP(t, nullptr, {"PAGER=cat"});
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN " + folder + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan gagal!"));
    const std::string& s = t.screen();
    size_t announced = s.find("Belum terdapat folder" + folder);
    size_t reason = s.find("Error creating directory: ");
    ASSERT_NE(announced, std::string::npos) << s;
    ASSERT_NE(reason, std::string::npos) << s;
    EXPECT_LT(announced, reason) << s.substr(s.rfind("SIMPAN"));
    EXPECT_LT(reason, s.rfind("Penyimpanan gagal!")) << s.substr(s.rfind("SIMPAN"));
}

TEST(TerminalFolder, AnotherSessionsSaveIsAnnouncedOnceAndASaveOverItAsks) {
    SampleCopy data;
    ASSERT_FALSE(data.path.empty());
    Terminal t;
    START_OR_SKIP(t, data.path.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(anotherSessionSaves(data.path));
    const std::string announced = "Folder " + data.path +
                                  " telah diubah oleh sesi lain. Ketik MUAT " + data.path +
                                  "; untuk memuat perubahannya.";
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor(announced)) << t.screen();
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(occurrences(t.screen(), announced), 1u);

    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Folder " + data.path +
                          " telah diubah oleh sesi lain sejak dimuat. Timpa? (YA/TIDAK)"));
    ASSERT_NO_FATAL_FAILURE(t.type("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan dibatalkan."));
    ASSERT_TRUE(t.waitFor(">>> "));
    // Loaded again, the folder is this session's starting point: nothing to announce or ask.
    ASSERT_NO_FATAL_FAILURE(t.type("MUAT " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    EXPECT_EQ(occurrences(t.screen(), announced), 1u);
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

TEST(TerminalFolder, AFolderNeverLoadedThatHoldsDataAsksOnceBeforeASave) {
    SampleCopy data;
    SampleCopy other;
    ASSERT_FALSE(data.path.empty());
    ASSERT_FALSE(other.path.empty());
    Terminal t;
    START_OR_SKIP(t, data.path.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    const std::string question =
        "Folder " + other.path + " berisi data lain yang belum dimuat. Timpa? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + other.path + ";\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.type("YA;\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + other.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    EXPECT_EQ(occurrences(t.screen(), question), 1u);
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

}  // namespace
