// Long output at the terminal: it goes to the pager (less by default), Ctrl-C stops a listing
// without one, and Ctrl-C, Ctrl-Z and fg in the pager are the pager's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

// At the first prompt of a folder named at start: logs ani in and lists every tweet.
void listTweetsAsAni(Terminal& t) {
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
}

TEST(Terminal, CtrlCStopsALongListing) {
    constexpr int TWEETS = 60000;
    std::string folder = writeLongFolder(TWEETS);
    ASSERT_FALSE(folder.empty());
    Terminal t;
    START_OR_SKIP(t, folder.c_str());
    ASSERT_NO_FATAL_FAILURE(listTweetsAsAni(t));
    ASSERT_TRUE(t.waitFor("Kicauan panjang nomor 59990"));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    EXPECT_LT(occurrences(t.screen(), "| ID = "), static_cast<size_t>(TWEETS));
    EXPECT_EQ(t.screen().find("Kicauan panjang nomor 1\r\n"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(Terminal, ALongOutputGoesToThePager) {
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    std::string paged = folder + "/paged";
    Terminal t;
    START_OR_SKIP(t, folder.c_str(), {"PAGER=cat >> " + paged});
    ASSERT_NO_FATAL_FAILURE(listTweetsAsAni(t));
    ASSERT_TRUE(t.waitFor(">>> "));
    // Output that fits the screen is printed as ever.
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "KELUAR;", "berhasil logout"));
    EXPECT_EQ(t.screen().find("Kicauan panjang nomor"), std::string::npos);
    std::string text = fileText(paged);
    EXPECT_NE(text.find("| Kicauan panjang nomor 400\n"), std::string::npos);
    EXPECT_NE(text.find("| Kicauan panjang nomor 1\n"), std::string::npos);
    EXPECT_EQ(text.find("berhasil logout"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// The colour codes of a profile picture take no room on the screen: a profile that fits a narrow
// terminal is printed there (counted with its codes, each picture row would wrap twice over).
TEST(Terminal, AColouredOutputThatFitsIsNotPaged) {
    TempDir dir;
    const std::string paged = dir.file("paged");
    Terminal t;
    TerminalStart small = ciprikStart("samples/contoh", {"PAGER=cat >> " + paged});
    small.rows = 16;
    small.columns = 30;
    if (!t.start(small))
        GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "LIHAT_PROFIL ani;", "Foto profil akun ani"));
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "KELUAR;", "berhasil logout"));
    EXPECT_EQ(fileText(paged), "");
}

// Without PAGER the pager is less, told to quit when the output fits, keep colours and leave the
// screen as it is (LESS=FRX). A less of the test's own, first on the PATH, records what it gets.
TEST(Terminal, WithoutPagerTheOutputGoesToLessWithFRX) {
    TempDir dir;
    const std::string paged = dir.file("paged");
    ASSERT_NO_FATAL_FAILURE(writeFile(dir.file("less"), "#!/bin/sh\necho \"LESS=$LESS\" >> '" +
                                                            paged + "'\ncat >> '" + paged + "'\n"));
    ASSERT_EQ(chmod(dir.file("less").c_str(), 0755), 0);
    std::string folder = writeLongFolder(400);
    ASSERT_FALSE(folder.empty());
    const char* path = getenv("PATH");
    const std::string oldPath = path != nullptr ? path : "/usr/bin:/bin";
    Terminal t;
    // A bare "PAGER" takes PAGER out of the program's environment.
    START_OR_SKIP(t, folder.c_str(), {"PATH=" + dir.path() + ":" + oldPath, "LESS", "PAGER"});
    ASSERT_NO_FATAL_FAILURE(listTweetsAsAni(t));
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
    ASSERT_NO_FATAL_FAILURE(listTweetsAsAni(t));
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
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "SIMPAN;", "Draf telah berhasil disimpan!"));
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
    ASSERT_NO_FATAL_FAILURE(writeFile(
        pager, "trap '' INT; cat > /dev/null; echo PAGER-READY > /dev/tty; read k < /dev/tty\n"));
    Terminal t;
    START_OR_SKIP(t, folder.c_str(), {"PAGER=sh " + pager});
    ASSERT_NO_FATAL_FAILURE(listTweetsAsAni(t));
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
    ASSERT_NO_FATAL_FAILURE(
        writeFile(pager, "cat > /dev/null; echo PAGER-READY > /dev/tty; read k < /dev/tty\n"));
    Terminal t;
    START_SHELL_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(
        startFromShell(t, "PAGER='sh " + pager + "' " + CIPRIK_PROGRAM + " " + folder));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAUAN;\r"));
    ASSERT_TRUE(t.waitFor("PAGER-READY"));
    ASSERT_NO_FATAL_FAILURE(stopToShell(t));
    ASSERT_NO_FATAL_FAILURE(resumeInForeground(t));
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KELUAR"));
    ASSERT_TRUE(t.waitFor("KELUAR"));
    EXPECT_EQ(t.lastLine(), ">>> KELUAR");
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("berhasil logout"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(closeProgramAndShell(t));
    std::filesystem::remove_all(folder);
}

}  // namespace
