// Ctrl-Z and fg: ciprik stopped and resumed by the shell or make that waits for it, and what the
// screen shows when it is back.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(Terminal, CtrlZAndFgUnderAWaitingParent) {
    // Two parents that wait for the program: a shell, and make as `make run` starts it (as a
    // foreground job of its own).
    TempDir dir;
    const std::string makefile = dir.file("Makefile");
    ASSERT_NO_FATAL_FAILURE(writeFile(makefile, std::string("run:\n\t@") + RUN_IN_FOREGROUND + " " +
                                                    CIPRIK_PROGRAM +
                                                    " samples/contoh\n\t@echo selesai\n"));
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
        ASSERT_NO_FATAL_FAILURE(startFromShell(t, "unset MAKEFLAGS; " + parent));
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
    ASSERT_NO_FATAL_FAILURE(startFromShell(t, std::string(CIPRIK_PROGRAM) + " samples/contoh"));
    ASSERT_NO_FATAL_FAILURE(startLogIn(t, "ani"));
    ASSERT_NO_FATAL_FAILURE(stopToShell(t));
    ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: ")) << t.screen();
    EXPECT_EQ(t.lastLine(), "Masukkan kata sandi:");
    ASSERT_NO_FATAL_FAILURE(t.type("ani123;\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(closeProgramAndShell(t));
}

// Waits until ciprik, a job of t's shell, waits for input again (its signal handlers have run);
// false when it does not within the wait.
bool waitUntilJobWaitsForInput(const Terminal& t) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::string stat = fileText((entry.path() / "stat").string());
            size_t close = stat.rfind(')');
            int session = 0;
            if (close == std::string::npos || stat.find("(ciprik)") == std::string::npos ||
                std::sscanf(stat.c_str() + close + 1, " %*c %*d %*d %d", &session) != 1 ||
                session != t.pid())
                continue;
            long call = -1;
            std::string now = fileText((entry.path() / "syscall").string());
            if (std::sscanf(now.c_str(), "%ld", &call) == 1 && call == SYS_ppoll)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Ctrl-Z then `bg`: running in the background, the program leaves the terminal's modes to the
// shell (its typing is echoed as before); `fg` gives it back the terminal, its modes and its line.
// The `fg` line wakes the program in the background too; the shell takes it, and the program
// must not then wait for keys before it draws its line. /bin/sh tells the program of `fg` with
// SIGCONT; bash only gives it the terminal back.
void ctrlZBgAndFg(const std::vector<std::string>& settings, bool bash = false) {
    if (bash && access("/bin/bash", X_OK) != 0)
        return;  // a machine without bash tries /bin/sh only
    Terminal t;
    if (!startShell(t, settings, bash))
        GTEST_SKIP() << "no pseudo-terminal";
    ASSERT_NO_FATAL_FAILURE(startFromShell(t, std::string(CIPRIK_PROGRAM) + " samples/contoh"));
    // Stopped while the editor waits for a key, not while it still sets up its line.
    ASSERT_TRUE(waitUntilJobWaitsForInput(t));
    ASSERT_NO_FATAL_FAILURE(t.type("\x1a"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_TRUE(t.waitUntilProgramStopped());
    ASSERT_NO_FATAL_FAILURE(t.type("bg\r"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_TRUE(waitUntilJobWaitsForInput(t));
    // The shell's modes: sh reads with the terminal's echo; bash's line editor sets its own.
    if (!bash) {
        EXPECT_TRUE(t.echoIsOn());
    }
    ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
    ASSERT_TRUE(t.waitUntilProgramInForeground());
    ASSERT_TRUE(t.waitFor(">>> ")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "KELUAR;", NOT_LOGGED_IN));
    ASSERT_NO_FATAL_FAILURE(closeProgramAndShell(t));
}

TEST(Terminal, CtrlZAndBgLeaveTheShellItsTerminal) {
    for (bool bash : {false, true}) {
        SCOPED_TRACE(bash ? "bash" : "/bin/sh");
        ASSERT_NO_FATAL_FAILURE(ctrlZBgAndFg({}, bash));
    }
}

// With the shell and the program slowed, the shell takes the `fg` line after the program has seen
// it, and `fg` comes while the program goes on from there to read it.
TEST(Terminal, FgWhileTheProgramSeesTheShellsLineDrawsItsLine) {
    const char* sanitizer = getenv("ASAN_OPTIONS");
    std::vector<std::string> slowed = {
        std::string("LD_PRELOAD=") + SLOW_SHELL_KEYS,
        // The preloaded library comes before the sanitizer's in a sanitized build.
        std::string("ASAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") +
            ":verify_asan_link_order=0"};
    for (bool bash : {false, true}) {
        SCOPED_TRACE(bash ? "bash" : "/bin/sh");
        ASSERT_NO_FATAL_FAILURE(ctrlZBgAndFg(slowed, bash));
    }
}

}  // namespace
