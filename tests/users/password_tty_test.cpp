// Reading a password from a terminal: the typed characters are not echoed, echo comes back
// afterwards (also when the input ends), and the output is the same as from a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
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

// Waits until the terminal's echo flag is `on`; false after a few seconds.
bool waitForEcho(int fd, bool on) {
    for (int k = 0; k < 5000; k++) {
        if (echoIsOn(fd) == on)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void type(int master, const std::string& s) {
    ASSERT_EQ(write(master, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

std::string drain(int master) {
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(master, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    return out;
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

    // Runs Masuk with the terminal as standard input; `typist` plays the user.
    template <typename F>
    std::string masukOnTerminal(F typist) {
        return runWithInput("", [&] {
            ASSERT_EQ(fileno(stdin), STDIN_FILENO);
            int savedIn = dup(STDIN_FILENO);
            dup2(slave, STDIN_FILENO);
            clearerr(stdin);
            resetInputEnded();
            std::thread user(typist);
            Masuk();
            user.join();
            dup2(savedIn, STDIN_FILENO);
            close(savedIn);
            clearerr(stdin);
        });
    }
};

TEST_F(PasswordTtyTest, ThePasswordIsNotEchoed) {
    bool sawQuiet = false;
    std::string out = masukOnTerminal([&] {
        type(master, "alice;\n");
        sawQuiet = waitForEcho(slave, false);
        type(master, "rahasia;\n");
        EXPECT_TRUE(waitForEcho(slave, true));
    });
    EXPECT_TRUE(sawQuiet);
    EXPECT_TRUE(isLoggedIn);
    EXPECT_TRUE(echoIsOn(slave));
    std::string shown = drain(master);
    EXPECT_NE(shown.find("alice;"), std::string::npos);
    EXPECT_EQ(shown.find("rahasia"), std::string::npos);
    // The same output as from a pipe.
    EXPECT_EQ(out,
              "Masukkan nama: \nMasukkan kata sandi: \n"
              "Anda telah berhasil masuk. Mari menjelajahi CipRik bersama Werasani!\n");
}

TEST_F(PasswordTtyTest, EchoComesBackWhenTheInputEnds) {
    std::string out = masukOnTerminal([&] {
        type(master, "alice;\n");
        EXPECT_TRUE(waitForEcho(slave, false));
        type(master, "\x04");  // end of input on a terminal line
    });
    EXPECT_FALSE(isLoggedIn);
    EXPECT_TRUE(echoIsOn(slave));
    EXPECT_EQ(out, "Masukkan nama: \nMasukkan kata sandi: \n");
}

}  // namespace
