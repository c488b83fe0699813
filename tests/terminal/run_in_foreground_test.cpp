// `make run` at a terminal: make passes ARGS to ciprik and starts it through run_in_foreground,
// and a Ctrl-C in the session is the program's alone; make ends as the program ends, not
// "Interrupt" with 130.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int WAIT_MS = 20000;

class MakeOnTerminal {
  public:
    // Starts `make run` of the source tree's Makefile, with the program and its foreground
    // runner taken from this build, and args for the program.
    bool start(const std::string& args) {
        struct winsize size {};
        size.ws_row = 40;
        size.ws_col = 120;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            setenv("TERM", "xterm", 1);
            setenv("INPUTRC", "/dev/null", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("MAKEFLAGS");
            unsetenv("MAKELEVEL");
            std::string build =
                "RELEASE_DIR=" + std::filesystem::path(CIPRIK_PROGRAM).parent_path().string();
            std::string given = "ARGS=" + args;
            execlp("make", "make", "-s", "-C", CIPRIK_SOURCE_DIR, "run", build.c_str(),
                   given.c_str(), "JOBS=1", static_cast<char*>(nullptr));
            _exit(127);
        }
        return true;
    }
    ~MakeOnTerminal() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }

    bool waitFor(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        while (screen_.find(text, seen_) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            readSome(50);
        }
        seen_ = screen_.find(text, seen_) + text.size();
        return true;
    }

    // Keys typed once the line editor has the terminal (its own modes), as a person would.
    bool typeToEditor(const std::string& keys) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        struct termios m;
        while (tcgetattr(master_, &m) != 0 || (m.c_lflag & ICANON) != 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            readSome(5);
        }
        return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }

    // make's raw wait status, or -1 when it did not end in time.
    int waitForExit() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
        while (std::chrono::steady_clock::now() < deadline) {
            readSome(50);
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                while (readSome(50)) {
                }
                return status;
            }
        }
        return -1;
    }

    const std::string& screen() const { return screen_; }

  private:
    bool readSome(int ms) {
        struct pollfd p = {master_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0)
            return false;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0)
            return false;
        screen_.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool exited_ = false;
    std::string screen_;
    size_t seen_ = 0;
};

TEST(MakeRun, TheArgumentsGoToTheProgramAndCtrlCIsItsAlone) {
    if (!CIPRIK_HAS_LINE_EDITOR)
        GTEST_SKIP() << "without a line editor Ctrl-C is not one of the program's keys";
    MakeOnTerminal t;
    ASSERT_TRUE(t.start("samples/contoh"));
    // ARGS named the folder: it is loaded at once, without the folder question.
    ASSERT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh.")) << t.screen();
    ASSERT_TRUE(t.waitFor(">>> ")) << t.screen();
    EXPECT_EQ(t.screen().find("untuk dimuat: "), std::string::npos) << t.screen();
    // A line typed and then dropped by Ctrl-C; the program goes on with a fresh prompt.
    ASSERT_TRUE(t.typeToEditor("KICAU"));
    ASSERT_TRUE(t.waitFor("KICAU")) << t.screen();
    ASSERT_TRUE(t.typeToEditor("\x03"));
    ASSERT_TRUE(t.waitFor(">>> ")) << t.screen();
    ASSERT_TRUE(t.typeToEditor("TUTUP_PROGRAM;\r"));
    int status = t.waitForExit();
    ASSERT_NE(status, -1) << t.screen();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << t.screen();
    EXPECT_EQ(t.screen().find("Interrupt"), std::string::npos) << t.screen();
}

}  // namespace
