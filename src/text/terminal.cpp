#include "text/terminal.hpp"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "text/cancel.hpp"

namespace {

bool decided;
ConsoleSource source = ConsoleSource::Pipe;

// The terminal's modes when the program first looked at it: put back on every way out.
struct termios originalModes;
bool haveOriginalModes;
bool signalsInstalled;
volatile sig_atomic_t interrupted;
volatile sig_atomic_t resumed;
void (*resumeAction)();

// The text printed since the last line end: on a terminal it is the prompt the person answers.
char promptTail[512];
size_t promptTailLength;
// Output dropped after a cancel; the lines printed since the last read.
bool droppingOutput;
size_t linesSinceRead;
FILE* terminalOut;  // the stream of the terminal itself, under the prompt-watching stdout
FILE* watchedOut;

// Changes the terminal's modes also from the background: with SIGTTOU blocked the change is
// made instead of stopping the program (a stop there would use up the `fg` that follows).
void setModes(const struct termios& modes) {
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    while (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void restoreModes() {
    if (haveOriginalModes)
        setModes(originalModes);
}

void unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void onFatalSignal(int sig) {
    restoreModes();
    signal(sig, SIG_DFL);
    unblock(sig);
    raise(sig);
}

void onInterrupt(int) {
    interrupted = 1;
    requestCancel();
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a read waiting for the person must see Ctrl-C.
    sigaction(sig, &sa, nullptr);
}

void onStop(int sig) {
    int saved = errno;
    struct termios current;
    bool haveCurrent = tcgetattr(STDIN_FILENO, &current) == 0;
    restoreModes();
    signal(sig, SIG_DFL);
    unblock(sig);
    raise(sig);
    // Running again: the modes of the moment of the stop come back, and so does the handler.
    if (haveCurrent)
        setModes(current);
    handle(sig, onStop);
    resumed = 1;
    errno = saved;
}

void installSignals(bool interruptCancels) {
    if (signalsInstalled)
        return;
    signalsInstalled = true;
    handle(SIGTERM, onFatalSignal);
    handle(SIGHUP, onFatalSignal);
    handle(SIGQUIT, onFatalSignal);
    handle(SIGABRT, onFatalSignal);
    handle(SIGINT, interruptCancels ? onInterrupt : onFatalSignal);
    handle(SIGTSTP, onStop);
    atexit(restoreModes);
}

void notePrinted(const char* s, size_t n) {
    const char* lineEnd = static_cast<const char*>(memrchr(s, '\n', n));
    if (lineEnd != nullptr) {
        promptTailLength = 0;
        n -= static_cast<size_t>(lineEnd + 1 - s);
        s = lineEnd + 1;
    }
    size_t room = sizeof promptTail - promptTailLength;
    if (n > room)
        n = room;
    memcpy(promptTail + promptTailLength, s, n);
    promptTailLength += n;
}

// The rows of the terminal; a long output is one of more lines than that.
size_t terminalRows() {
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
        return size.ws_row;
    return 24;
}

// Once a command gave up at Ctrl-C (a cancelled read, or Ctrl-C in a long output), what it
// still prints is not shown, until the command loop takes the cancel back at the prompt.
ssize_t watchedWrite(void*, const char* s, size_t n) {
    if (!droppingOutput && cancelRequested() && linesSinceRead > terminalRows())
        droppingOutput = true;
    if (droppingOutput)
        return static_cast<ssize_t>(n);
    writeTerminal(s, n);
    notePrinted(s, n);
    for (size_t i = 0; i < n; i++) linesSinceRead += s[i] == '\n';
    return static_cast<ssize_t>(n);
}

// At the end the person's shell prompt must start on a line of its own, not after ours.
void endOnFreshLine() {
    if (watchedOut == nullptr)
        return;
    if (promptTailLength > 0)
        fputs("\n", stdout);
    fflush(stdout);
}

// Standard output goes on to the terminal unchanged, but what it prints after the last line end
// is remembered: the line editor must know the prompt that is already on the screen.
void watchStdout() {
    cookie_io_functions_t io;
    memset(&io, 0, sizeof io);
    io.write = watchedWrite;
    FILE* watched = fopencookie(nullptr, "w", io);
    if (watched == nullptr)
        return;
    setvbuf(watched, nullptr, _IOLBF, BUFSIZ);
    fflush(stdout);
    terminalOut = stdout;
    watchedOut = watched;
    stdout = watched;
    static bool atExitSet;
    if (!atExitSet)
        atexit(endOnFreshLine);
    atExitSet = true;
}

ssize_t readPlain(int fd, char* dst, size_t cap) {
    for (;;) {
        ssize_t n = read(fd, dst, cap);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Ctrl-C at a read: what was typed is dropped, and the cursor goes to a fresh line.
ssize_t cancelRead(char* dst, size_t held) {
    explicit_bzero(dst, held);
    writeTerminal("^C\n", 3);
    promptTailLength = 0;
    dropOutputUntilPrompt();
    return READ_CANCELLED;
}

// One read of the terminal's own line discipline (one line, or what is left of it).
ssize_t readDisciplineLine(int fd, char* dst, size_t cap) {
    for (;;) {
        if (!waitForTerminalInput(fd))
            return READ_CANCELLED;
        ssize_t n = read(fd, dst, cap);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

}  // namespace

ConsoleSource startConsole() {
    if (decided)
        return source;
    decided = true;
    if (!isatty(STDIN_FILENO)) {
        source = ConsoleSource::Pipe;
        return source;
    }
    if (!haveOriginalModes)
        haveOriginalModes = tcgetattr(STDIN_FILENO, &originalModes) == 0;
    bool terminal = isatty(STDOUT_FILENO);
    installSignals(terminal);
    if (terminal && watchedOut == nullptr)
        watchStdout();
    source =
        terminal && watchedOut != nullptr ? ConsoleSource::Terminal : ConsoleSource::TerminalInput;
    return source;
}

void forgetConsole() {
    decided = false;
    if (watchedOut != nullptr) {
        fflush(watchedOut);
        stdout = terminalOut;
        fclose(watchedOut);
        watchedOut = nullptr;
        terminalOut = nullptr;
    }
    promptTailLength = 0;
}

bool isConsoleTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

FILE* terminalStream() {
    return terminalOut;
}

void writeTerminal(const char* s, size_t n) {
    while (n > 0) {
        ssize_t k = write(STDOUT_FILENO, s, n);
        if (k < 0) {
            // Ctrl-C while a long output waits for the terminal ends that output.
            if (errno == EINTR && !cancelRequested())
                continue;
            if (errno == EINTR)
                droppingOutput = true;
            return;
        }
        s += k;
        n -= static_cast<size_t>(k);
    }
}

const char* promptOnScreen(size_t* length) {
    *length = promptTailLength;
    return promptTail;
}

void promptAnswered() {
    promptTailLength = 0;
    linesSinceRead = 0;
}

void dropOutputUntilPrompt() {
    droppingOutput = true;
}

void showOutputAgain() {
    fflush(stdout);
    droppingOutput = false;
}

// Ctrl-C is let in only while the wait itself runs, so one that comes just before the wait is
// not lost.
bool waitForTerminalInput(int fd) {
    sigset_t interrupt, others;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &others);
    sigdelset(&others, SIGINT);
    bool ready = false;
    for (;;) {
        if (interrupted)
            break;
        if (resumed) {
            resumed = 0;
            // The terminal's own line discipline keeps what was typed; the prompt comes back.
            if (resumeAction != nullptr)
                resumeAction();
            else
                writeTerminal(promptTail, promptTailLength);
        }
        struct pollfd p = {fd, POLLIN, 0};
        int r = ppoll(&p, 1, nullptr, &others);
        if (r > 0) {
            ready = true;
            break;
        }
        if (r < 0 && errno != EINTR) {
            ready = true;  // the read that follows reports the failure
            break;
        }
    }
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
    // A Ctrl-C that came with the input the wait saw runs its handler only now: the keys typed
    // after it belong to the next line, not to the one it drops.
    return ready && !interrupted;
}

bool interruptCame() {
    return interrupted != 0;
}

// A Ctrl-C before a read belonged to what ran before it (a load it cancelled, a line it dropped),
// never to what is typed now.
void clearInterrupt() {
    interrupted = 0;
    clearCancel();
}

void setResumeAction(void (*action)()) {
    resumeAction = action;
}

ssize_t readTerminalLine(int fd, char* dst, size_t cap) {
    if (startConsole() != ConsoleSource::Terminal)
        return readPlain(fd, dst, cap);
    fflush(stdout);
    ssize_t n = readDisciplineLine(fd, dst, cap);
    if (n == READ_CANCELLED)
        return cancelRead(dst, 0);
    promptTailLength = 0;
    return n;
}

ssize_t readTerminalSecret(int fd, char* dst, size_t cap, size_t held) {
    ConsoleSource s = startConsole();
    struct termios saved;
    bool quiet = false;
    if (s != ConsoleSource::Pipe && tcgetattr(fd, &saved) == 0) {
        struct termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        setModes(silent);
        quiet = true;
    }
    fflush(stdout);
    ssize_t result;
    if (s != ConsoleSource::Terminal) {
        result = readPlain(fd, dst, cap);
    } else {
        // The lines are held back until one holds the end mark, so that Ctrl-C drops all of
        // it; a secret's line end is not echoed, so each continuation starts a line of its own.
        if (held > 0) {
            fputs("\n", stdout);
            fputs(CONTINUATION_PROMPT, stdout);
            fflush(stdout);
        }
        for (;;) {
            ssize_t n = readDisciplineLine(fd, dst + held, cap - held);
            if (n == READ_CANCELLED) {
                result = cancelRead(dst, held);
                break;
            }
            if (n <= 0) {
                explicit_bzero(dst, held);
                result = n;
                break;
            }
            held += static_cast<size_t>(n);
            if (held < cap && memchr(dst, ';', held) == nullptr) {
                fputs("\n", stdout);
                fputs(CONTINUATION_PROMPT, stdout);
                fflush(stdout);
                continue;
            }
            promptTailLength = 0;
            result = static_cast<ssize_t>(held);
            break;
        }
    }
    if (quiet)
        setModes(saved);
    return result;
}

void moveToFreshLine() {
    if (watchedOut == nullptr)
        return;
    fflush(stdout);
    if (promptTailLength > 0)
        writeTerminal("\n", 1);
    promptTailLength = 0;
}
