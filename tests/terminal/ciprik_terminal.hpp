// ciprik on a pseudo-terminal: how the terminal tests start it (directly or under a shell with
// job control), and the steps a person takes at it again and again. The steps end the test at
// their first failure: callers wrap them in ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_terminal.hpp"

// ciprik on the terminal, run in the source tree (so samples/contoh is there), with no pager
// unless `settings` gives one: a pager would wait for keys.
inline TerminalStart ciprikStart(const char* firstArgument = nullptr,
                                 const std::vector<std::string>& settings = {}) {
    TerminalStart how;
    how.program = CIPRIK_PROGRAM;
    if (firstArgument != nullptr)
        how.arguments.push_back(firstArgument);
    how.directory = CIPRIK_SOURCE_DIR;
    how.settings.push_back("PAGER=");
    how.settings.insert(how.settings.end(), settings.begin(), settings.end());
    how.lineEditor = CIPRIK_HAS_LINE_EDITOR;
    return how;
}

inline bool startCiprik(Terminal& t, const char* firstArgument = nullptr,
                        const std::vector<std::string>& settings = {}) {
    return t.start(ciprikStart(firstArgument, settings));
}

// An interactive shell with job control (prompt "$ ") in the source tree, for ciprik to be
// started from, stopped and resumed: /bin/sh, or bash (without its start-up files).
inline bool startShell(Terminal& t, const std::vector<std::string>& settings = {},
                       bool bash = false) {
    std::vector<std::string> all = {"PS1=$ "};
    all.insert(all.end(), settings.begin(), settings.end());
    TerminalStart how = ciprikStart(nullptr, all);
    how.program = bash ? "/bin/bash" : "/bin/sh";
    how.arguments = bash ? std::vector<std::string>{"--norc", "--noprofile", "-i"}
                         : std::vector<std::string>{"-i"};
    how.job = "ciprik";
    return t.start(how);
}

// A machine without pseudo-terminals skips these tests.
#define START_OR_SKIP(t, ...)                            \
    do {                                                 \
        if (!startCiprik((t)__VA_OPT__(, ) __VA_ARGS__)) \
            GTEST_SKIP() << "no pseudo-terminal";        \
    } while (false)

#define START_SHELL_OR_SKIP(t)                    \
    do {                                          \
        if (!startShell(t))                       \
            GTEST_SKIP() << "no pseudo-terminal"; \
    } while (false)

// Editing, history and completion need the line editor; a build without one skips them.
#define REQUIRE_LINE_EDITOR()                              \
    do {                                                   \
        if (!CIPRIK_HAS_LINE_EDITOR)                       \
            GTEST_SKIP() << "built without a line editor"; \
    } while (false)

inline const char* const UP = "\x1b[A";
inline const char* const RIGHT = "\x1b[C";
inline const char* const NOT_LOGGED_IN = "Anda belum login! Masuk terlebih dahulu";
inline const char* const NOT_LOGGED_IN_SHORT = "Maaf, anda belum login!";

// Starts MASUK for name and waits for the password prompt.
inline void startLogIn(Terminal& t, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(t.type("MASUK;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama: "));
    ASSERT_NO_FATAL_FAILURE(t.type(name + ";\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
}

// Logs name in with its password and waits for the next command prompt.
inline void logIn(Terminal& t, const std::string& name, const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(startLogIn(t, name));
    ASSERT_NO_FATAL_FAILURE(t.type(password + ";\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));
}

// Starts DAFTAR for name and waits for its first password prompt.
inline void startRegistering(Terminal& t, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(t.type("DAFTAR;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama: "));
    ASSERT_NO_FATAL_FAILURE(t.type(name + ";\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
}

// Answers DAFTAR's two password prompts with first and then second.
inline void answerPasswords(Terminal& t, const std::string& first, const std::string& second) {
    ASSERT_NO_FATAL_FAILURE(t.type(first + ";\r"));
    ASSERT_TRUE(t.waitFor("Ulangi kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type(second + ";\r"));
}

// Registers name with password, typed the same twice.
inline void registerUser(Terminal& t, const std::string& name, const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(startRegistering(t, name));
    ASSERT_NO_FATAL_FAILURE(answerPasswords(t, password, password));
    ASSERT_TRUE(t.waitFor("berhasil terdaftar"));
}

// Loads the sample folder at the first prompt.
inline void loadSample(Terminal& t) {
    ASSERT_TRUE(t.waitFor("untuk dimuat: "));
    ASSERT_NO_FATAL_FAILURE(t.type("samples/contoh;\r"));
    ASSERT_TRUE(t.waitFor(">>> ")) << t.screen();
}

// Loads the sample folder at the first prompt and logs name in.
inline void loadSampleAndLogIn(Terminal& t, const std::string& name, const std::string& password) {
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(logIn(t, name, password));
}

// Types command and Enter to the line editor (a command, or the answer that ends one), waits for
// `shown` in its output and then for the next command prompt.
inline void runCommand(Terminal& t, const std::string& command, const std::string& shown) {
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(command + "\r"));
    ASSERT_TRUE(t.waitFor(shown)) << command;
    ASSERT_TRUE(t.waitFor(">>> ")) << command;
}

// Types command and Enter, waits for its question, types answer and Enter and waits for the next
// command prompt.
inline void runWithAnswer(Terminal& t, const std::string& command, const std::string& question,
                          const std::string& answer) {
    ASSERT_NO_FATAL_FAILURE(t.type(command + "\r"));
    ASSERT_TRUE(t.waitFor(question)) << command;
    ASSERT_NO_FATAL_FAILURE(t.type(answer + "\r"));
    ASSERT_TRUE(t.waitFor(">>> ")) << command;
}

// Publishes a tweet of the user logged in and waits for the next prompt.
inline void tweet(Terminal& t, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(runWithAnswer(t, "KICAU;", "Masukkan kicauan:", text + ";"));
}

// Ends the program with TUTUP_PROGRAM, which ends it at once with status 0.
inline void closeProgram(Terminal& t) {
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

// In a shell started by startShell: runs commandLine there and waits for ciprik's first prompt.
inline void startFromShell(Terminal& t, const std::string& commandLine) {
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_NO_FATAL_FAILURE(t.type(commandLine + "\r"));
    ASSERT_TRUE(t.waitFor(">>> ")) << commandLine;
}

// Ctrl-Z: waits until the shell prompts again and ciprik is stopped.
inline void stopToShell(Terminal& t) {
    ASSERT_NO_FATAL_FAILURE(t.type("\x1a"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_TRUE(t.waitUntilProgramStopped());
}

// fg: waits until ciprik runs again as the terminal's foreground job.
inline void resumeInForeground(Terminal& t) {
    ASSERT_NO_FATAL_FAILURE(t.type("fg\r"));
    ASSERT_TRUE(t.waitUntilProgramInForeground());
}

// Ends ciprik at its prompt and then the shell it runs in.
inline void closeProgramAndShell(Terminal& t) {
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor("$ "));
    ASSERT_NO_FATAL_FAILURE(t.type("exit\r"));
    t.waitForExit();
}

// How often part occurs in s.
inline size_t occurrences(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) n++;
    return n;
}

// What a file holds; empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::string text;
    if (FILE* f = fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
    }
    return text;
}

// Writes text as the whole of a file.
inline void writeFile(const std::string& path, const std::string& text) {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(fwrite(text.data(), 1, text.size(), f), text.size()) << path;
    fclose(f);
}

// A folder like the sample but with a tweet file long enough that its load is still running
// when the person presses Ctrl-C.
inline std::string writeLongFolder(int tweets = 500000) {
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
