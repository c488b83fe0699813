#include "text/terminal.hpp"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "text/cancel.hpp"
#include "text/inputkind.hpp"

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
    // No SA_RESTART: a read waiting for the person must see Ctrl-C, and `fg`.
    sigaction(sig, &sa, nullptr);
}

// The modes of the moment of a Ctrl-Z, to be put back once the program is the terminal's
// foreground job again.
struct termios stoppedModes;
volatile sig_atomic_t haveStoppedModes;
volatile sig_atomic_t stopped;

// Back in the foreground after a stop: the modes of that moment come back, and the line is drawn
// again. Run in the background (`bg`), the program leaves the modes alone: they are the shell's
// until the `fg` that follows.
void takeBackTerminal() {
    if (!stopped || tcgetpgrp(STDIN_FILENO) != getpgrp())
        return;
    if (haveStoppedModes)
        setModes(stoppedModes);
    stopped = 0;
    resumed = 1;
}

void onContinue(int) {
    int saved = errno;
    takeBackTerminal();
    errno = saved;
}

void onStop(int sig) {
    int saved = errno;
    haveStoppedModes = tcgetattr(STDIN_FILENO, &stoppedModes) == 0;
    stopped = 1;
    restoreModes();
    signal(sig, SIG_DFL);
    unblock(sig);
    raise(sig);
    // Running again, and the handler with it.
    takeBackTerminal();
    handle(sig, onStop);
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
    handle(SIGCONT, onContinue);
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

size_t terminalColumns() {
    struct winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

void showOnTerminal(const char* s, size_t n) {
    // What is shown after a Ctrl-Z and `fg` comes after the shell's lines, the prompt that ends
    // it too: no redraw is needed.
    resumed = 0;
    writeTerminal(s, n);
    notePrinted(s, n);
    for (size_t i = 0; i < n; i++) linesSinceRead += s[i] == '\n';
}

long long nowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Which bytes sent to the terminal take a column of the screen: none of a UTF-8 character but its
// first, no control, and no byte of a colour sequence (ESC [ up to its final byte). A sequence
// may be split between two writes: the counter keeps whether it is inside one.
struct ScreenColumns {
    bool inSequence = false;
    bool takesColumn(unsigned char c) {
        if (inSequence) {
            if (c != '[' && c >= 0x40 && c <= 0x7e)
                inSequence = false;
            return false;
        }
        if (c == 0x1b) {
            inSequence = true;
            return false;
        }
        return c >= 0x20 && (c & 0xC0) != 0x80 && c != 0x7f;
    }
};

// The output of one command (all that is printed between two reads) is held back while it fits
// the screen; once it is longer, all of it goes to the pager. What fits is shown when the next
// read starts, or by the watcher thread once it is a moment old, so a slow operation's lines
// (a wait, a long load) show at once as ever.
enum class Paging { Direct, Collecting, Paging };
pthread_mutex_t outputLock = PTHREAD_MUTEX_INITIALIZER;
Paging paging = Paging::Direct;
bool pagerWanted;
const char* pagerCommand;
char* held;
size_t heldLength;
size_t heldCapacity;
size_t heldRows;
size_t heldColumn;
ScreenColumns heldColumns;
long long heldSince;
FILE* pager;
size_t pagedUpTo;  // the bytes of `held` given to the pager
bool pagerGone;

constexpr long long SHOW_AFTER_MS = 150;

void forgetHeld() {
    heldLength = heldRows = heldColumn = pagedUpTo = 0;
    heldColumns = ScreenColumns();
}

bool hold(const char* s, size_t n) {
    if (heldLength + n > heldCapacity) {
        size_t grown = heldCapacity == 0 ? 65536 : heldCapacity;
        while (grown < heldLength + n) grown *= 2;
        char* bigger = static_cast<char*>(realloc(held, grown));
        if (bigger == nullptr)
            return false;
        held = bigger;
        heldCapacity = grown;
    }
    memcpy(held + heldLength, s, n);
    heldLength += n;
    // Rows as the terminal shows them: a long line wraps.
    size_t columns = terminalColumns();
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            heldRows++;
            heldColumn = 0;
        } else if (heldColumns.takesColumn(c)) {
            if (++heldColumn > columns) {
                heldRows++;
                heldColumn = 1;
            }
        }
    }
    return true;
}

// Gives the pager the whole lines held; the last, unfinished one (a prompt) waits for the
// terminal.
void feedPager() {
    const char* end = static_cast<const char*>(memrchr(held, '\n', heldLength));
    size_t upTo = end != nullptr ? static_cast<size_t>(end - held) + 1 : 0;
    if (upTo <= pagedUpTo || pagerGone)
        return;
    size_t n = upTo - pagedUpTo;
    if (fwrite(held + pagedUpTo, 1, n, pager) != n || fflush(pager) != 0)
        pagerGone = true;  // the person quit the pager: the rest of the output is not wanted
    pagedUpTo = upTo;
}

bool startPager() {
    fflush(terminalOut);
    signal(SIGPIPE, SIG_IGN);
    pager = popen(pagerCommand, "w");
    if (pager == nullptr) {
        signal(SIGPIPE, SIG_DFL);
        return false;
    }
    pagerGone = false;
    pagedUpTo = 0;
    return true;
}

// Waits for the pager to end. A pager that could not run leaves the output unshown: it is
// shown as without one. One that ran and ended at a signal (its shell ends at the Ctrl-C typed
// in it, once it is done) showed what it wanted. When the output ends in a question of its command
// on a line of its own, that line went to the pager too: it is shown again, beside the answer to be
// typed.
void endPager() {
    feedPager();
    int status = pclose(pager);
    pager = nullptr;
    signal(SIGPIPE, SIG_DFL);
    bool ran = status != -1 &&
               !(WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127));
    if (!ran)
        pagedUpTo = 0;
    if (ran && pagedUpTo == heldLength && heldLength > 0 &&
        currentInputKind() != InputKind::Command) {
        const char* before = static_cast<const char*>(memrchr(held, '\n', heldLength - 1));
        size_t start = before != nullptr ? static_cast<size_t>(before - held) + 1 : 0;
        showOnTerminal(held + start, heldLength - start);
    }
    if (pagedUpTo < heldLength)
        showOnTerminal(held + pagedUpTo, heldLength - pagedUpTo);
}

// Ends the output of a command: what is held is shown, or the pager is waited for.
void endCommandOutputLocked() {
    if (paging == Paging::Collecting && heldLength > 0)
        showOnTerminal(held, heldLength);
    else if (paging == Paging::Paging)
        endPager();
    forgetHeld();
    paging = Paging::Direct;
}

// What is held is shown, and the rest of the command's output goes straight on.
void showHeldLocked() {
    if (paging == Paging::Collecting && heldLength > 0) {
        showOnTerminal(held, heldLength);
        forgetHeld();
        paging = Paging::Direct;
    }
}

void* watchHeldOutput(void*) {
    for (;;) {
        struct timespec pause = {0, 50 * 1000000};
        nanosleep(&pause, nullptr);
        pthread_mutex_lock(&outputLock);
        if (nowMs() - heldSince >= SHOW_AFTER_MS)
            showHeldLocked();
        pthread_mutex_unlock(&outputLock);
    }
    return nullptr;
}

// The pager of $PAGER, run through the shell; `less` (with LESS=FRX unless LESS is set) when
// PAGER is not set; none when it is set and empty.
void choosePager() {
    const char* chosen = getenv("PAGER");
    if (chosen == nullptr) {
        chosen = "less";
        setenv("LESS", "FRX", 0);
    }
    if (chosen[0] == '\0')
        return;
    pagerCommand = chosen;
    // The watcher runs with every signal blocked: Ctrl-C and Ctrl-Z belong to the reads.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    pthread_t watcher;
    pagerWanted = pthread_create(&watcher, nullptr, watchHeldOutput, nullptr) == 0;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pagerWanted)
        pthread_detach(watcher);
}

// Once a command gave up at Ctrl-C (a cancelled read, or Ctrl-C in a long output), what it
// still prints is not shown, until the command loop takes the cancel back at the prompt.
ssize_t watchedWrite(void*, const char* s, size_t n) {
    pthread_mutex_lock(&outputLock);
    if (!droppingOutput && cancelRequested() && linesSinceRead + heldRows > terminalRows())
        droppingOutput = true;
    if (droppingOutput) {
        pthread_mutex_unlock(&outputLock);
        return static_cast<ssize_t>(n);
    }
    if (paging == Paging::Direct) {
        showOnTerminal(s, n);
    } else if (!hold(s, n)) {
        endCommandOutputLocked();
        showOnTerminal(s, n);
    } else if (paging == Paging::Paging) {
        feedPager();
    } else if (heldRows + 1 >= terminalRows()) {
        if (startPager()) {
            paging = Paging::Paging;
            feedPager();
        } else {
            endCommandOutputLocked();
        }
    }
    pthread_mutex_unlock(&outputLock);
    return static_cast<ssize_t>(n);
}

// At the end the person's shell prompt must start on a line of its own, not after ours.
void endOnFreshLine() {
    if (watchedOut == nullptr)
        return;
    showOutputBeforeRead();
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
    // A terminal that echoes has shown the ^C itself.
    struct termios modes;
    bool echoed = tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ECHO) != 0 &&
                  (modes.c_lflag & ECHOCTL) != 0;
    if (echoed)
        writeTerminal("\n", 1);
    else
        writeTerminal("^C\n", 3);
    promptTailLength = 0;
    dropOutputUntilPrompt();
    return READ_CANCELLED;
}

// Ctrl-C, Ctrl-Z and `fg` are let in only while the wait itself runs, so one that comes just
// before the wait is not lost: a Ctrl-C still ends it, and after a stop and `fg` the prompt is
// drawn again before the wait goes on. redraw: what draws the prompt and the line again after
// Ctrl-Z and `fg`, the editor's own; null for a line of the terminal's own line discipline (a
// secret's too), which comes back with its prompt only.
bool waitForInput(int fd, void (*redraw)()) {
    sigset_t interrupt, before, others;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigaddset(&interrupt, SIGTSTP);
    sigaddset(&interrupt, SIGCONT);
    sigprocmask(SIG_BLOCK, &interrupt, &before);
    others = before;
    sigdelset(&others, SIGINT);
    sigdelset(&others, SIGTSTP);
    sigdelset(&others, SIGCONT);
    for (;;) {
        bool ready = false;
        for (;;) {
            if (interrupted)
                break;
            if (resumed) {
                resumed = 0;
                if (redraw != nullptr)
                    redraw();
                else
                    writeTerminal(promptTail, promptTailLength);
            }
            // Running on in the background after a stop (`bg`), the terminal is the shell's until
            // `fg`, which some shells announce with SIGCONT and others (bash) only by giving the
            // terminal back. The wait looks again every tenth of a second and reads nothing
            // meanwhile: keys typed now are the shell's.
            pid_t foreground = tcgetpgrp(fd);
            if (stopped && foreground > 0 && foreground != getpgrp()) {
                struct timespec tick = {0, 100 * 1000000};
                ppoll(nullptr, 0, &tick, &others);
                takeBackTerminal();
                continue;
            }
            struct pollfd p = {fd, POLLIN, 0};
            int r = ppoll(&p, 1, nullptr, &others);
            if (r > 0) {
                // Keys seen from the background may have been the shell's: after `fg` the line
                // is drawn again before they are read.
                if (resumed)
                    continue;
                // Seen from the background and taken by the shell before it gave the terminal
                // back (`fg` typed while the program ran in the background): there is nothing
                // to read, and a read would wait past the redraw that `fg` asks for. Only
                // after a stop can the keys have been someone else's.
                struct pollfd still = {fd, POLLIN, 0};
                if (stopped && tcgetpgrp(fd) == getpgrp() && poll(&still, 1, 0) == 0)
                    continue;
                ready = true;
                break;
            }
            if (r < 0 && errno != EINTR) {
                ready = true;  // the read that follows reports the failure
                break;
            }
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
        // A Ctrl-C that came with the input the wait saw runs its handler only now: the keys
        // typed after it belong to the next line, not to the one it drops. So does the `fg`
        // that came with the shell's keys: the line is drawn again, and the wait goes on.
        if (!ready || interrupted || !resumed)
            return ready && !interrupted;
        sigprocmask(SIG_BLOCK, &interrupt, nullptr);
    }
}

// One read of the terminal's own line discipline (one line, or what is left of it).
ssize_t readDisciplineLine(int fd, char* dst, size_t cap) {
    for (;;) {
        if (!waitForInput(fd, nullptr))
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
    if (terminal && watchedOut == nullptr) {
        watchStdout();
        static bool pagerChosen;
        if (!pagerChosen && watchedOut != nullptr)
            choosePager();
        pagerChosen = true;
    }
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

void erasePromptOnScreen() {
    // The rows the prompt takes; after a full last row the cursor still waits on it.
    size_t width = 0;
    ScreenColumns counter;
    for (size_t i = 0; i < promptTailLength; i++)
        width += counter.takesColumn(static_cast<unsigned char>(promptTail[i]));
    size_t up = width > 0 ? (width - 1) / terminalColumns() : 0;
    if (up == 0) {
        writeTerminal("\r\x1b[K", 4);
        return;
    }
    char erase[32];
    int n = snprintf(erase, sizeof erase, "\r\x1b[%zuA\x1b[J", up);
    if (n > 0 && static_cast<size_t>(n) < sizeof erase)
        writeTerminal(erase, static_cast<size_t>(n));
}

void promptAnswered() {
    promptTailLength = 0;
    linesSinceRead = 0;
}

void beginCommandOutput() {
    pthread_mutex_lock(&outputLock);
    if (pagerWanted && watchedOut != nullptr) {
        forgetHeld();
        heldSince = nowMs();
        paging = Paging::Collecting;
    }
    pthread_mutex_unlock(&outputLock);
}

void showOutputBeforeRead() {
    if (watchedOut == nullptr)
        return;
    fflush(stdout);
    pthread_mutex_lock(&outputLock);
    endCommandOutputLocked();
    pthread_mutex_unlock(&outputLock);
}

void showOutputSoFar() {
    fflush(stdout);
    if (watchedOut == nullptr)
        return;
    pthread_mutex_lock(&outputLock);
    showHeldLocked();
    pthread_mutex_unlock(&outputLock);
}

void dropOutputUntilPrompt() {
    droppingOutput = true;
}

void showOutputAgain() {
    fflush(stdout);
    droppingOutput = false;
}

bool waitForTerminalInput(int fd) {
    return waitForInput(fd, resumeAction);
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
    // The prompt shows once echo is off.
    showOutputBeforeRead();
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
