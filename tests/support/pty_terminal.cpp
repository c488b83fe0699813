/*
 * Runs a program at the far end of a pseudo-terminal and gathers the bytes it writes in one
 * growing string, screen_. readSome is the one place that appends to it; the waits call it in a
 * loop until their condition holds or the deadline passes, so output piles up as a side effect of
 * waiting. The replay methods interpret that raw string afresh on each call and change nothing.
 * start or openForThisProcess has to come first, because typing and waiting work on the descriptor
 * they set.
 */
#include "support/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

// The steady clock does not jump when the system time is set, so a deadline taken once bounds a
// whole loop of reads.
std::chrono::steady_clock::time_point waitEnd() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kTerminalWaitMs);
}

}  // namespace

Terminal::~Terminal() {
    // Once waitForExitStatus has reaped the program, its process id may belong to another process,
    // so exited_ keeps the signal from being sent. A killed program is reaped here, or it would
    // stay a zombie.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

bool Terminal::start(const TerminalStart& how) {
    columns_ = how.columns;
    lineEditor_ = how.lineEditor;
    // waitForJob looks for this name in the process list, which holds no folder: "/usr/bin/make"
    // becomes "make".
    job_ = !how.job.empty() ? how.job : std::filesystem::path(how.program).filename().string();
    // Everything the child needs is made before the fork.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(how.program.c_str()));
    for (const std::string& argument : how.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(how.rows);
    size.ws_col = static_cast<unsigned short>(how.columns);
    // forkpty makes the child the leader of a new session with the terminal as its controlling
    // one. The session id therefore equals pid_, which waitForJob relies on.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0)
        return false;
    if (pid_ == 0) {
        // A failure in the child still lets start return true in the parent; it shows later as
        // exit status 127. _exit leaves out the exit handlers and stdio buffers copied from the
        // test process.
        if (!how.directory.empty() && chdir(how.directory.c_str()) != 0)
            _exit(127);
        setenv("TERM", "xterm", 1);
        setenv("INPUTRC", "/dev/null", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const std::string& setting : how.settings) {
            // The first '=' splits the setting, so "A=b=c" gives A the value "b=c".
            size_t equals = setting.find('=');
            if (equals == std::string::npos)
                unsetenv(setting.c_str());
            else
                setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return true;
}

int Terminal::openForThisProcess() {
    // O_NOCTTY keeps this terminal from becoming the test's own controlling terminal. The other
    // side can be opened only after grantpt and unlockpt.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        return -1;
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    return slave_;
}

void Terminal::type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
}

void Terminal::typeToEditor(const std::string& keys) {
    if (lineEditor_) {
        ASSERT_TRUE(waitForEditorModes()) << "the line editor never took the terminal";
    }
    ASSERT_NO_FATAL_FAILURE(type(keys));
}

bool Terminal::waitFor(const std::string& text) {
    auto deadline = waitEnd();
    for (;;) {
        // The search comes before any read, so text that has already arrived matches at once. It
        // starts at seen_ each time, so text split between two reads is found too.
        size_t at = screen_.find(text, seen_);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0 || !readSome(static_cast<int>(left)))
            return false;
    }
}

int Terminal::waitForExit() {
    int status = waitForExitStatus();
    // A program ended by a signal also gives -1, as it has no exit status.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Terminal::waitForExitStatus() {
    auto deadline = waitEnd();
    while (std::chrono::steady_clock::now() < deadline) {
        // Reading goes on during the wait, or a program with much to write could block on a full
        // terminal and never end.
        readSome(50);
        int status;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            // Output written just before the end may still be in the terminal, so it is drained
            // before returning.
            while (readSome(50)) {
            }
            return status;
        }
    }
    return -1;
}

bool Terminal::echoIsOn() const {
    struct termios t;
    return tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

// Plays the bytes on a grid that grows as rows are reached. UTF-8 continuation bytes are skipped,
// so a character takes one column and its cell keeps only the lead byte.
std::vector<std::string> Terminal::rowsShown(size_t from) const {
    std::vector<std::string> rows(1);
    size_t row = 0, col = 0;
    bool pendingWrap = false;
    auto at = [&](size_t r) -> std::string& {
        if (rows.size() <= r)
            rows.resize(r + 1);
        return rows[r];
    };
    for (size_t i = from; i < screen_.size(); i++) {
        unsigned char c = static_cast<unsigned char>(screen_[i]);
        // A line feed keeps the column, because the return to column 0 comes as its own '\r'. A
        // backspace during a pending wrap only cancels the wrap.
        if (c == '\r' || c == '\n' || c == '\b') {
            if (c == '\r')
                col = 0;
            else if (c == '\n')
                row++;
            else if (col > 0 && !pendingWrap)
                col--;
            pendingWrap = false;
        } else if (c == '\x1b' && i + 1 < screen_.size() && screen_[i + 1] == '[') {
            size_t j = i + 2;
            size_t n = 0;
            bool any = false;
            while (j < screen_.size() && (isdigit(static_cast<unsigned char>(screen_[j])) ||
                                          screen_[j] == '?' || screen_[j] == ';')) {
                if (isdigit(static_cast<unsigned char>(screen_[j]))) {
                    // Digits run together across ';', so "1;31" gives 131. That does no harm for
                    // colours, since 'm' is not played.
                    n = n * 10 + static_cast<size_t>(screen_[j] - '0');
                    any = true;
                }
                j++;
            }
            // A sequence cut off by the end of the output is left unplayed.
            if (j >= screen_.size())
                break;
            char f = screen_[j];
            size_t k = any ? n : 1;
            std::string& line = at(row);
            if (f == 'A')
                row = row > k ? row - k : 0;
            else if (f == 'B')
                row += k;
            else if (f == 'C')
                col = std::min(col + k, static_cast<size_t>(columns_) - 1);
            else if (f == 'D')
                col = col > k ? col - k : 0;
            else if (f == 'G')
                col = k - 1;
            else if (f == 'K' && col < line.size())
                line.erase(col);
            else if (f == 'J') {
                if (col < line.size())
                    line.erase(col);
                // at(row) has already made this row exist, so the resize only drops the rows below
                // the cursor.
                rows.resize(row + 1);
            } else if (f == '@' && col <= line.size())
                line.insert(col, k, ' ');
            else if (f == 'P' && col < line.size())
                line.erase(col, k);
            // Mode switches and colours do not move the cursor, so a wrap that is pending survives
            // them.
            if (f != 'h' && f != 'l' && f != 'm')
                pendingWrap = false;
            i = j;
        } else if (c >= 0x20 && (c & 0xC0) != 0x80) {
            // With 120 columns, the 120th character lands in column 119 and sets the flag; the
            // 121st then starts the next row.
            if (pendingWrap) {
                row++;
                col = 0;
                pendingWrap = false;
            }
            std::string& line = at(row);
            if (line.size() <= col)
                line.resize(col + 1, ' ');
            line[col] = static_cast<char>(c);
            if (col + 1 == static_cast<size_t>(columns_))
                pendingWrap = true;
            else
                col++;
        }
        // Creates the row even when nothing is drawn on it, so an empty row after a line feed is
        // counted.
        at(row);
    }
    return rows;
}

std::string Terminal::lastLine() const {
    size_t start = screen_.rfind('\n');
    return shownLine(start == std::string::npos ? 0 : start + 1, screen_.size());
}

std::vector<std::string> Terminal::shownLines(size_t from, size_t to) const {
    std::vector<std::string> lines;
    while (from < to) {
        size_t end = screen_.find('\n', from);
        // "a\nb\n" gives two lines, "a" and "b": a line feed at the very end adds no empty line.
        end = end == std::string::npos || end > to ? to : end;
        lines.push_back(shownLine(from, end));
        from = end + 1;
    }
    return lines;
}

// Knows no screen width, so a long line stays whole, unlike in rowsShown. Each byte from 0x20 up
// takes one column, and trailing spaces are cut from the result.
std::string Terminal::shownLine(size_t start, size_t end) const {
    std::string line;
    size_t col = 0;
    for (size_t i = start; i < end; i++) {
        char c = screen_[i];
        if (c == '\r') {
            col = 0;
        } else if (c == '\b') {
            col = col > 0 ? col - 1 : 0;
        } else if (c == '\x1b' && i + 1 < end && screen_[i + 1] == '[') {
            size_t j = i + 2;
            int n = 0;
            bool any = false;
            while (j < end && (isdigit(static_cast<unsigned char>(screen_[j])) ||
                               screen_[j] == '?' || screen_[j] == ';')) {
                if (isdigit(static_cast<unsigned char>(screen_[j]))) {
                    n = n * 10 + (screen_[j] - '0');
                    any = true;
                }
                j++;
            }
            if (j >= end)
                break;
            if (!any)
                n = 1;
            char f = screen_[j];
            if (f == 'C')
                col += static_cast<size_t>(n);
            else if (f == 'G')
                col = static_cast<size_t>(n > 0 ? n - 1 : 0);
            else if (f == 'D')
                col = col > static_cast<size_t>(n) ? col - static_cast<size_t>(n) : 0;
            else if (f == 'K' && col < line.size())
                line.erase(col);
            else if (f == '@' && col <= line.size())
                line.insert(col, static_cast<size_t>(n), ' ');
            else if (f == 'P' && col < line.size())
                line.erase(col, static_cast<size_t>(n));
            i = j;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            // The cursor may stand beyond the text: "ab", a move right by 3 and "x" give "ab",
            // three spaces and "x".
            if (col > line.size())
                line.resize(col, ' ');
            if (col == line.size())
                line += c;
            else
                line[col] = c;
            col++;
        }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

bool Terminal::waitForJob(bool stopped) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTerminalWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::FILE* f = std::fopen((entry.path() / "stat").c_str(), "r");
            // A process can end between the listing and this open, and many entries of /proc are
            // not processes.
            if (f == nullptr)
                continue;
            char line[512] = {};
            size_t n = std::fread(line, 1, sizeof line - 1, f);
            std::fclose(f);
            std::string stat(line, n);
            // A command name may itself contain ')', so the last one marks where the fixed fields
            // begin.
            size_t close = stat.rfind(')');
            if (close == std::string::npos || stat.find("(" + job_ + ")") == std::string::npos)
                continue;
            char state = 0;
            int ppid = 0, group = 0, session = 0;
            // From "42 (make) T 40 42 40" this reads state T, parent 40, group 42 and session 40.
            // The session check leaves out jobs of the same name on other terminals.
            if (std::sscanf(stat.c_str() + close + 1, " %c %d %d %d", &state, &ppid, &group,
                            &session) == 4 &&
                session == pid_ &&
                (stopped ? state == 'T' : state != 'T' && group == tcgetpgrp(master_)))
                return true;
        }
        // Serves as the pause between two scans and keeps the program's output flowing.
        readSome(5);
    }
    return false;
}

bool Terminal::waitForEditorModes() {
    auto deadline = waitEnd();
    while (std::chrono::steady_clock::now() < deadline) {
        struct termios m;
        // A line editor turns off canonical mode to get each key itself, so the cleared flag shows
        // that it has taken over.
        if (tcgetattr(master_, &m) == 0 && (m.c_lflag & ICANON) == 0)
            return true;
        readSome(5);
    }
    return false;
}

bool Terminal::readSome(int timeoutMs) {
    struct pollfd p {
        master_, POLLIN, 0
    };
    if (poll(&p, 1, timeoutMs) <= 0)
        return false;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    // On Linux this read fails once the program's side is closed everywhere; that counts as
    // nothing came and ends the callers' drain loop.
    if (n <= 0)
        return false;
    screen_.append(buf, static_cast<size_t>(n));
    return true;
}
