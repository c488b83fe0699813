// Reading a password at a terminal, through the program's own terminal path: the typed characters
// are not echoed, and echo comes back afterwards (also when the input ends).
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

#include "state/globalvar.hpp"
#include "support/pty_terminal.hpp"
#include "support/test_support.hpp"
#include "text/charmachine.hpp"
#include "users/pengguna.hpp"

namespace {

bool echoIsOn(int fd) {
    struct termios t;
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

class PasswordTtyTest : public StateTest {
  protected:
    // The person types on t; its other side, slave, is where Masuk reads and writes.
    Terminal t;
    int slave = -1;

    void SetUp() override {
        StateTest::SetUp();
        slave = t.openForThisProcess();
        if (slave < 0)
            GTEST_SKIP() << "no pty";
        ASSERT_TRUE(echoIsOn(slave));
        addTestUser("alice");
    }

    // Runs Masuk with the terminal as standard input and output, the way the program reads at a
    // terminal (line editor, watched output, secret read); `typist` plays the user on t.
    template <typename F>
    void masukOnTerminal(F typist) {
        fflush(stdout);
        int savedIn = dup(STDIN_FILENO);
        int savedOut = dup(STDOUT_FILENO);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        clearerr(stdin);
        resetInputEnded();
        std::thread user([&] {
            typist();
            // Should the typist stop early, the end of input lets Masuk return all the same.
            t.type("\x04\x04");
        });
        Masuk();
        fflush(stdout);
        user.join();
        resetInputEnded();
        dup2(savedIn, STDIN_FILENO);
        dup2(savedOut, STDOUT_FILENO);
        close(savedIn);
        close(savedOut);
        clearerr(stdin);
    }
};

TEST_F(PasswordTtyTest, ThePasswordIsNotEchoed) {
    bool quietAtPrompt = false;
    std::string shown;
    masukOnTerminal([&] {
        ASSERT_TRUE(t.waitFor("Masukkan nama: "));
        t.type("alice;\r");
        ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
        // The prompt shows once echo is off.
        quietAtPrompt = !echoIsOn(slave);
        t.type("rahasia;\r");
        ASSERT_TRUE(t.waitFor("berhasil masuk"));
        shown = t.screen();
    });
    EXPECT_TRUE(quietAtPrompt);
    EXPECT_TRUE(isLoggedIn);
    EXPECT_TRUE(echoIsOn(slave));
    EXPECT_NE(shown.find("alice;"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("rahasia"), std::string::npos) << shown;
}

TEST_F(PasswordTtyTest, EchoComesBackWhenTheInputEnds) {
    masukOnTerminal([&] {
        ASSERT_TRUE(t.waitFor("Masukkan nama: "));
        t.type("alice;\r");
        ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
        EXPECT_FALSE(echoIsOn(slave));
        t.type("\x04");  // end of input on a terminal line
    });
    EXPECT_FALSE(isLoggedIn);
    EXPECT_TRUE(echoIsOn(slave));
}

}  // namespace
