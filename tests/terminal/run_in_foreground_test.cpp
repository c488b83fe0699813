// `make run` at a terminal: make passes ARGS to ciprik and starts it through run_in_foreground,
// and a Ctrl-C in the session is the program's alone; make ends as the program ends, not
// "Interrupt" with 130.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "support/pty_terminal.hpp"

namespace {

// `make run` of the source tree's Makefile, with the program and its foreground runner taken
// from this build, and args for the program.
TerminalStart makeRun(const std::string& args) {
    TerminalStart how;
    how.program = "make";
    how.arguments = {"-s",
                     "-C",
                     CIPRIK_SOURCE_DIR,
                     "run",
                     "RELEASE_DIR=" + std::filesystem::path(CIPRIK_PROGRAM).parent_path().string(),
                     "ARGS=" + args,
                     "JOBS=1"};
    how.settings = {"MAKEFLAGS", "MAKELEVEL"};
    return how;
}

TEST(MakeRun, TheArgumentsGoToTheProgramAndCtrlCIsItsAlone) {
    if (!CIPRIK_HAS_LINE_EDITOR)
        GTEST_SKIP() << "without a line editor Ctrl-C is not one of the program's keys";
    Terminal t;
    ASSERT_TRUE(t.start(makeRun("samples/contoh")));
    // ARGS named the folder: it is loaded at once, without the folder question.
    ASSERT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh.")) << t.screen();
    ASSERT_TRUE(t.waitFor(">>> ")) << t.screen();
    EXPECT_EQ(t.screen().find("untuk dimuat: "), std::string::npos) << t.screen();
    // A line typed and then dropped by Ctrl-C; the program goes on with a fresh prompt.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KICAU"));
    ASSERT_TRUE(t.waitFor("KICAU")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\x03"));
    ASSERT_TRUE(t.waitFor(">>> ")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TUTUP_PROGRAM;\r"));
    int status = t.waitForExitStatus();
    ASSERT_NE(status, -1) << t.screen();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << t.screen();
    EXPECT_EQ(t.screen().find("Interrupt"), std::string::npos) << t.screen();
}

}  // namespace
