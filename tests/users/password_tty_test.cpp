// Reading a password at a terminal, through the program's own terminal path: the typed characters
// are not echoed, and echo comes back afterwards (also when the input ends).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/charmachine.hpp"
#include "users/pengguna.hpp"

namespace {

bool echoIsOn(int fd) {
    struct termios t;
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

void type(int master, const std::string& s) {
    ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

// Reads what the terminal shows into *screen until it holds `text`; false after a few seconds.
bool readUntil(int master, std::string* screen, const std::string& text) {
    for (int k = 0; k < 20000 && screen->find(text) == std::string::npos; k++) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 1) <= 0)
            continue;
        char buf[256];
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0)
            screen->append(buf, static_cast<size_t>(n));
    }
    return screen->find(text) != std::string::npos;
}

class PasswordTtyTest : public StateTest {
  protected:
    int master = -1;
    int slave = -1;

    void SetUp() override {
        StateTest::SetUp();
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            GTEST_SKIP() << "no pty";
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (slave < 0)
            GTEST_SKIP() << "no pty";
        ASSERT_TRUE(echoIsOn(slave));
        addTestUser("alice");
    }
    void TearDown() override {
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
        StateTest::TearDown();
    }

    // Runs Masuk with the terminal as standard input and output, the way the program reads at a
    // terminal (line editor, watched output, secret read); `typist` plays the user and gets what
    // the screen shows.
    template <typename F>
    void masukOnTerminal(F typist) {
        fflush(stdout);
        int savedIn = dup(STDIN_FILENO);
        int savedOut = dup(STDOUT_FILENO);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        clearerr(stdin);
        resetInputEnded();
        std::string screen;
        std::thread user([&] {
            typist(&screen);
            // Should the typist stop early, the end of input lets Masuk return all the same.
            type(master, "\x04\x04");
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
    masukOnTerminal([&](std::string* screen) {
        ASSERT_TRUE(readUntil(master, screen, "Masukkan nama: "));
        type(master, "alice;\r");
        ASSERT_TRUE(readUntil(master, screen, "Masukkan kata sandi: "));
        // The prompt shows once echo is off.
        quietAtPrompt = !echoIsOn(slave);
        type(master, "rahasia;\r");
        ASSERT_TRUE(readUntil(master, screen, "berhasil masuk"));
        shown = *screen;
    });
    EXPECT_TRUE(quietAtPrompt);
    EXPECT_TRUE(isLoggedIn);
    EXPECT_TRUE(echoIsOn(slave));
    EXPECT_NE(shown.find("alice;"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("rahasia"), std::string::npos) << shown;
}

TEST_F(PasswordTtyTest, EchoComesBackWhenTheInputEnds) {
    masukOnTerminal([&](std::string* screen) {
        ASSERT_TRUE(readUntil(master, screen, "Masukkan nama: "));
        type(master, "alice;\r");
        ASSERT_TRUE(readUntil(master, screen, "Masukkan kata sandi: "));
        EXPECT_FALSE(echoIsOn(slave));
        type(master, "\x04");  // end of input on a terminal line
    });
    EXPECT_FALSE(isLoggedIn);
    EXPECT_TRUE(echoIsOn(slave));
}

}  // namespace
