// Ctrl-C and Ctrl-D at the terminal: Ctrl-C cancels what is pending (a line, an answer, a load)
// and the program goes on; Ctrl-D ends the input, asks first when changes would be lost, and
// leaves the terminal as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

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
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "ani", "ani123"));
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
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("kicauan yang batal\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    // The next input is a command again, and nothing was published.
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "KICAUAN;", "Selamat pagi, CipRik!"));
    EXPECT_EQ(t.screen().find("| kicauan yang batal"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("Selamat! kicauan"), std::string::npos) << t.screen();
}

// Ctrl-C shows once, as ^C at the end of the line it cancels, and what follows starts a line of
// its own: also at a question that ended its line, with nothing typed.
TEST(Terminal, CtrlCShowsOnceAndEndsItsLine) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "ani", "ani123"));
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
        ASSERT_NO_FATAL_FAILURE(runCommand(t, "DAFTAR_TEMAN;", "Daftar teman ani"));
        const std::string& s = t.screen();
        std::string tail = s.substr(s.rfind(c.shown));
        tail = tail.substr(0, tail.find("DAFTAR_TEMAN;"));
        size_t mark = tail.find("^C");
        ASSERT_NE(mark, std::string::npos) << c.shown << ": " << tail;
        EXPECT_EQ(tail.find("^C", mark + 2), std::string::npos) << c.shown << ": " << tail;
        EXPECT_LT(tail.find('\n', mark), tail.find(">>> ", mark)) << c.shown << ": " << tail;
    }
}

TEST(Terminal, CtrlCAbandonsALongLoadAndTheStateStays) {
    std::string folder = writeLongFolder();
    ASSERT_FALSE(folder.empty());
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "ani", "ani123"));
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
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "MUAT samples/contoh;", "3...\r\n"));
    EXPECT_EQ(occurrences(t.screen(), "dihentikan dengan Ctrl-C"), 1u);
    ASSERT_NO_FATAL_FAILURE(closeProgram(t));
    std::filesystem::remove_all(folder);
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
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(tweet(t, "kicauan baru"));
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
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(tweet(t, "kicauan baru"));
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

}  // namespace
