#include "text/lineeditor.hpp"

#include <errno.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "text/cancel.hpp"

#if defined(CIPRIK_WITH_LIBEDIT)
#include <editline/readline.h>
#define CIPRIK_LINE_EDITOR 1
#elif defined(CIPRIK_WITH_READLINE)
#include <readline/history.h>
#include <readline/readline.h>
#define CIPRIK_LINE_EDITOR 1
#endif

namespace {

enum class Source { Unknown, Pipe, TerminalInput, Terminal };

Source source = Source::Unknown;

// The terminal's modes when the program first read it: put back on every way out.
struct termios originalModes;
bool haveOriginalModes;
bool signalsInstalled;
volatile sig_atomic_t interrupted;

// The text printed since the last line end: on a terminal it is the prompt the person answers.
char promptTail[512];
size_t promptTailLength;
// True when the person's last line did not end an input: the next line continues it.
bool lastLineOpen;
FILE* terminalOut;  // the stream of the terminal itself, under the prompt-watching stdout

void restoreModes() {
    if (haveOriginalModes)
        tcsetattr(STDIN_FILENO, TCSANOW, &originalModes);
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
        tcsetattr(STDIN_FILENO, TCSANOW, &current);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    errno = saved;
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a read waiting for the person must see Ctrl-C.
    sigaction(sig, &sa, nullptr);
}

void installSignals(bool interruptDiscardsLine) {
    if (signalsInstalled)
        return;
    signalsInstalled = true;
    handle(SIGTERM, onFatalSignal);
    handle(SIGHUP, onFatalSignal);
    handle(SIGQUIT, onFatalSignal);
    handle(SIGABRT, onFatalSignal);
    handle(SIGINT, interruptDiscardsLine ? onInterrupt : onFatalSignal);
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

void writeTerminal(const char* s, size_t n) {
    while (n > 0) {
        ssize_t k = write(STDOUT_FILENO, s, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        s += k;
        n -= static_cast<size_t>(k);
    }
}

ssize_t watchedWrite(void*, const char* s, size_t n) {
    writeTerminal(s, n);
    notePrinted(s, n);
    return static_cast<ssize_t>(n);
}

// Standard output goes on to the terminal unchanged, but what it prints after the last line end
// is remembered: the line editor must know the prompt that is already on the screen.
// At the end the person's shell prompt must start on a line of its own, not after ours.
void endOnFreshLine() {
    if (promptTailLength > 0)
        fputs("\n", stdout);
    fflush(stdout);
}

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
    stdout = watched;
    atexit(endOnFreshLine);
}

void decideSource(int fd) {
    if (!isatty(fd)) {
        source = Source::Pipe;
        return;
    }
    if (!haveOriginalModes)
        haveOriginalModes = tcgetattr(fd, &originalModes) == 0;
    bool terminal = fd == STDIN_FILENO && isatty(STDOUT_FILENO);
    installSignals(terminal);
    if (terminal && terminalOut == nullptr)
        watchStdout();
    source = terminal && terminalOut != nullptr ? Source::Terminal : Source::TerminalInput;
}

// Waits until fd can be read; false when Ctrl-C came first. Ctrl-C is let in only while the wait
// itself runs, so one that comes just before the wait is not lost.
bool waitForInput(int fd) {
    sigset_t interrupt, others;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &others);
    sigdelset(&others, SIGINT);
    bool ready = false;
    for (;;) {
        if (interrupted)
            break;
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

ssize_t readPlain(int fd, char* dst, size_t cap) {
    for (;;) {
        ssize_t n = read(fd, dst, cap);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool endsAnInput(const char* s, size_t n) {
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\n' || s[n - 1] == '\r')) n--;
    return n > 0 && s[n - 1] == ';';
}

constexpr const char* CONTINUATION_PROMPT = "... ";

// The prompt for a line that continues an input nobody has answered with output yet.
bool wantsContinuationPrompt() {
    return promptTailLength == 0 && lastLineOpen;
}

// A terminal read without the editor (a secret, or a build without one): the terminal's own line
// discipline edits each line. A secret's lines are held back until one holds the end mark, so
// that Ctrl-C drops all that was typed of it; otherwise Ctrl-C drops the line being typed. Either
// way the prompt is shown again.
ssize_t readTerminalLine(int fd, char* dst, size_t cap, bool secret) {
    fflush(stdout);
    if (wantsContinuationPrompt()) {
        fputs(CONTINUATION_PROMPT, stdout);
        fflush(stdout);
    }
    char prompt[sizeof promptTail];
    size_t promptLength = promptTailLength;
    memcpy(prompt, promptTail, promptLength);
    size_t held = 0;
    interrupted = 0;
    for (;;) {
        ssize_t n = waitForInput(fd) ? read(fd, dst + held, cap - held) : -1;
        if (n < 0 && (errno == EINTR || interrupted)) {
            if (interrupted) {
                interrupted = 0;
                explicit_bzero(dst, held);
                held = 0;
                fputs("^C\n", stdout);
                fwrite(prompt, 1, promptLength, stdout);
                fflush(stdout);
            }
            continue;
        }
        if (n <= 0)
            return held > 0 ? static_cast<ssize_t>(held) : n;
        held += static_cast<size_t>(n);
        if (secret && held < cap && memchr(dst, ';', held) == nullptr) {
            // A secret's line end is not echoed: the continuation starts on a line of its own.
            fputs("\n", stdout);
            fputs(CONTINUATION_PROMPT, stdout);
            fflush(stdout);
            continue;
        }
        lastLineOpen = !endsAnInput(dst, held);
        promptTailLength = 0;
        return static_cast<ssize_t>(held);
    }
}

// The editor's current line with its line feed, and how much of it the scanner has been given.
char* heldLine;
size_t heldLength;
size_t heldNext;
// The line as it goes into the history once the scanner has moved on past it.
char* historyLine;

void releaseHeldLine() {
    if (heldLine != nullptr) {
        explicit_bzero(heldLine, heldLength);
        free(heldLine);
    }
    heldLine = nullptr;
    heldLength = heldNext = 0;
}

void dropHistoryLine() {
    if (historyLine != nullptr) {
        explicit_bzero(historyLine, strlen(historyLine));
        free(historyLine);
    }
    historyLine = nullptr;
}

LineCompletion completion;

#if defined(CIPRIK_LINE_EDITOR)

bool editorStarted;

ssize_t giveHeld(char* dst, size_t cap) {
    size_t n = heldLength - heldNext;
    if (n > cap)
        n = cap;
    memcpy(dst, heldLine + heldNext, n);
    heldNext += n;
    return static_cast<ssize_t>(n);
}

// The candidates of the word under the cursor that fit what is typed of it.
constexpr int MAX_CANDIDATES = 64;
constexpr int MAX_CANDIDATE_LENGTH = 300;
char candidateTexts[MAX_CANDIDATES][MAX_CANDIDATE_LENGTH + 1];
int candidateCount;
const char* typedBefore;
int typedFrom;
int typedEnd;
int cutAt;  // the candidates are given to the library from this offset of the line

void offerCandidate(const char* word, int length) {
    int typed = typedEnd - typedFrom;
    if (candidateCount >= MAX_CANDIDATES || length < typed || length > MAX_CANDIDATE_LENGTH)
        return;
    if (memcmp(word, typedBefore + typedFrom, static_cast<size_t>(typed)) != 0)
        return;
    int skip = cutAt - typedFrom;
    memcpy(candidateTexts[candidateCount], word + skip, static_cast<size_t>(length - skip));
    candidateTexts[candidateCount][length - skip] = '\0';
    candidateCount++;
}

void collectCandidates(int start, int end) {
    candidateCount = 0;
    if (completion.candidates == nullptr)
        return;
    typedBefore = rl_line_buffer;
    typedEnd = end;
    typedFrom = end;
    cutAt = start;
    int from = end;
    // A first pass learns where the completed word starts; the library replaces from `start`.
    completion.candidates(rl_line_buffer, end, &from, [](const char*, int) {});
    if (from > start || from < 0)
        return;
    typedFrom = from;
    completion.candidates(rl_line_buffer, end, &from, offerCandidate);
}

char* nextCandidate(const char*, int state) {
    static int index;
    if (state == 0)
        index = 0;
    if (index >= candidateCount)
        return nullptr;
    return strdup(candidateTexts[index++]);
}

char** completeAt(const char* text, int start, int end) {
    rl_attempted_completion_over = 1;
    collectCandidates(start, end);
#if defined(CIPRIK_WITH_LIBEDIT)
    // libedit has no key of our own for a second Tab: the form is listed as if it were the
    // candidates, beside a blank one so that nothing is inserted.
    const char* form = completion.form != nullptr ? completion.form(rl_line_buffer, end) : nullptr;
    if (candidateCount == 0 && form != nullptr && start == end) {
        char** list = static_cast<char**>(calloc(4, sizeof(char*)));
        if (list == nullptr)
            return nullptr;
        list[0] = strdup("");
        list[1] = strdup(form);
        list[2] = strdup(" ");
        if (list[0] == nullptr || list[1] == nullptr || list[2] == nullptr) {
            for (int i = 0; i < 3; i++) free(list[i]);
            free(list);
            return nullptr;
        }
        return list;
    }
#endif
    if (candidateCount == 0)
        return nullptr;
    return rl_completion_matches(text, nextCandidate);
}

#if defined(CIPRIK_WITH_READLINE)
// Tab: completion where there is something to complete; otherwise a second Tab shows the form
// of the command's arguments.
int tabKey(int count, int key) {
    static bool formShown;
    bool again = rl_last_func == tabKey;
    if (!again)
        formShown = false;
    const char* form =
        completion.form != nullptr ? completion.form(rl_line_buffer, rl_point) : nullptr;
    if (form != nullptr) {
        int start = rl_point;
        while (start > 0 && rl_line_buffer[start - 1] != ' ' && rl_line_buffer[start - 1] != ';')
            start--;
        collectCandidates(start, rl_point);
        if (candidateCount == 0) {
            if (again && !formShown) {
                fprintf(rl_outstream, "\n%s\n", form);
                formShown = true;
                rl_forced_update_display();
            }
            return 0;
        }
    }
    // The library lists the candidates on a second Tab only after its own completion.
    if (again)
        rl_last_func = rl_complete;
    return rl_complete(count, key);
}

// Ctrl-C while the editor waits ends the line; readEditorLine sees `interrupted` and drops it.
int readKey(FILE*) {
    for (;;) {
        if (!waitForInput(STDIN_FILENO))
            return '\n';
        unsigned char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1)
            return c;
        if (n == 0)
            return EOF;
        if (errno != EINTR)
            return EOF;
    }
}
#endif

void startEditor() {
    if (editorStarted)
        return;
    editorStarted = true;
    // The editor learns from the locale that a character may take several bytes (Backspace then
    // removes a whole UTF-8 character).
    setlocale(LC_CTYPE, "");
    rl_readline_name = "ciprik";
    rl_instream = stdin;
    rl_outstream = terminalOut;
    rl_catch_signals = 0;
    rl_attempted_completion_function = completeAt;
    rl_completer_word_break_characters = const_cast<char*>(" ;");
#if defined(CIPRIK_WITH_READLINE)
    rl_getc_function = readKey;
    rl_bind_key('\t', tabKey);
#endif
    using_history();
    stifle_history(1000);
}

// The prompt on the screen as the library must count it: colour sequences take no room.
void editorPrompt(char* out, size_t cap) {
    size_t k = 0;
    for (size_t i = 0; i < promptTailLength && k + 3 < cap; i++) {
        char c = promptTail[i];
        if (c == '\x1b') {
            out[k++] = RL_PROMPT_START_IGNORE;
            while (i < promptTailLength && k + 2 < cap) {
                out[k++] = promptTail[i];
                char f = promptTail[i];
                if (f != '\x1b' && f != '[' && f >= 0x40 && f <= 0x7e)
                    break;
                i++;
            }
            out[k++] = RL_PROMPT_END_IGNORE;
        } else {
            out[k++] = c;
        }
    }
    out[k] = '\0';
}

ssize_t readEditorLine(char* dst, size_t cap) {
    startEditor();
    if (historyLine != nullptr) {
        if (historyLine[0] != '\0')
            add_history(historyLine);
        dropHistoryLine();
    }
    releaseHeldLine();
    fflush(stdout);

    char prompt[2 * sizeof promptTail + 8];
    if (wantsContinuationPrompt()) {
        snprintf(prompt, sizeof prompt, "%s", CONTINUATION_PROMPT);
#if defined(CIPRIK_WITH_READLINE)
        rl_already_prompted = 0;
#endif
    } else {
        editorPrompt(prompt, sizeof prompt);
#if defined(CIPRIK_WITH_READLINE)
        rl_already_prompted = promptTailLength > 0;
#else
        // libedit draws the prompt itself: the one already on the screen makes way for it.
        if (promptTailLength > 0)
            writeTerminal("\r\x1b[K", 4);
#endif
    }
    for (;;) {
        interrupted = 0;
        char* line = readline(prompt);
        if (interrupted) {
            // The line is dropped; the same prompt starts a fresh one.
            if (line != nullptr) {
                explicit_bzero(line, strlen(line));
                free(line);
            }
#if defined(CIPRIK_WITH_READLINE)
            rl_already_prompted = 0;
#else
            writeTerminal("\r\n", 2);
#endif
            continue;
        }
        if (line == nullptr)
            return 0;
        promptTailLength = 0;
        size_t n = strlen(line);
        heldLine = static_cast<char*>(malloc(n + 1));
        historyLine = strdup(line);
        if (heldLine == nullptr) {
            dropHistoryLine();
            explicit_bzero(line, n);
            free(line);
            return 0;
        }
        memcpy(heldLine, line, n);
        heldLine[n] = '\n';
        heldLength = n + 1;
        explicit_bzero(line, n);
        free(line);
        lastLineOpen = !endsAnInput(heldLine, heldLength);
        return giveHeld(dst, cap);
    }
}

#endif

}  // namespace

ssize_t readConsoleBytes(int fd, char* dst, size_t cap, bool secret) {
    if (source == Source::Unknown)
        decideSource(fd);
    if (source != Source::Terminal)
        return readPlain(fd, dst, cap);
#if defined(CIPRIK_LINE_EDITOR)
    if (heldNext < heldLength)
        return giveHeld(dst, cap);
    if (!secret)
        return readEditorLine(dst, cap);
#endif
    return readTerminalLine(fd, dst, cap, secret);
}

void resetConsoleSource() {
    source = Source::Unknown;
    releaseHeldLine();
    dropHistoryLine();
}

bool isConsoleTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

const char* lineEditorLibrary() {
#if defined(CIPRIK_WITH_LIBEDIT)
    return "libedit";
#elif defined(CIPRIK_WITH_READLINE)
    return "GNU readline";
#else
    return nullptr;
#endif
}

bool lineEditorHoldsUnread() {
    for (size_t i = heldNext; i < heldLength; i++)
        if (heldLine[i] != ' ' && heldLine[i] != '\n' && heldLine[i] != '\r')
            return true;
    return false;
}

void lineEditorForgetLine() {
    dropHistoryLine();
}

void lineEditorWipeLine() {
    if (heldLine != nullptr)
        explicit_bzero(heldLine, heldNext);
#if defined(CIPRIK_WITH_READLINE)
    if (rl_line_buffer != nullptr && editorStarted)
        explicit_bzero(rl_line_buffer, strlen(rl_line_buffer));
#endif
}

void setLineCompletion(const LineCompletion& c) {
    completion = c;
}
