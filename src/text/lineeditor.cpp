#include "text/lineeditor.hpp"

#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "text/cancel.hpp"
#include "text/inputkind.hpp"
#include "text/terminal.hpp"
#include "text/visibletext.hpp"

#if defined(CIPRIK_WITH_LIBEDIT)
#include <editline/readline.h>
#define CIPRIK_LINE_EDITOR 1
#elif defined(CIPRIK_WITH_READLINE)
#include <readline/history.h>
#include <readline/readline.h>
#define CIPRIK_LINE_EDITOR 1
#endif

namespace {

// A growing buffer of bytes that may hold a secret: wiped before it is given back.
struct Bytes {
    char* data = nullptr;
    size_t length = 0;
    size_t capacity = 0;

    bool append(const char* s, size_t n) {
        // An empty line adds nothing, and a buffer not yet grown has no bytes to copy into.
        if (n == 0)
            return true;
        if (length + n > capacity) {
            size_t grown = capacity == 0 ? 256 : capacity;
            while (grown < length + n) grown *= 2;
            char* bigger = static_cast<char*>(malloc(grown));
            if (bigger == nullptr)
                return false;
            if (length > 0)
                memcpy(bigger, data, length);
            if (data != nullptr) {
                explicit_bzero(data, capacity);
                free(data);
            }
            data = bigger;
            capacity = grown;
        }
        memcpy(data + length, s, n);
        length += n;
        return true;
    }
    void clear() {
        if (data != nullptr)
            explicit_bzero(data, capacity);
        length = 0;
    }
    void release() {
        clear();
        free(data);
        data = nullptr;
        capacity = 0;
    }
};

// At a terminal the scanner is given whole inputs only: `ready` holds the typed lines up to the
// last end mark typed, [readyNext, length) not given yet; `pending` holds what was typed after
// it, which Ctrl-C or Ctrl-D drops. pendingShown: the pending lines are on the screen just above
// the line being typed (they are shown again under a prompt printed since).
Bytes ready;
size_t readyNext;
Bytes pending;
bool pendingShown;
// Lines that reached the terminal before their prompts and came in one read with a secret's line
// (the terminal hands over all that waits at once when it goes back to whole lines, as it does
// for a secret): each is taken in its turn, as if typed at its prompt. Each ends in '\n'.
Bytes queued;
size_t queuedNext;
bool endMarkHintGiven;
// The library itself ended the line at the end of input it just reported.
bool endOfInputOnFreshLine;

ssize_t giveReady(char* dst, size_t cap) {
    size_t n = ready.length - readyNext;
    if (n > cap)
        n = cap;
    memcpy(dst, ready.data + readyNext, n);
    readyNext += n;
    return static_cast<ssize_t>(n);
}

void dropTypedInput() {
    ready.clear();
    readyNext = 0;
    pending.clear();
    pendingShown = false;
    queued.clear();
    queuedNext = 0;
}

// The next queued line without its line end, as the editor gives a line; nullptr when none.
char* takeQueuedLine() {
    if (queuedNext >= queued.length)
        return nullptr;
    const char* start = queued.data + queuedNext;
    size_t left = queued.length - queuedNext;
    // Every queued line ends in '\n' unless memory ran out while the last one was queued.
    const char* end = static_cast<const char*>(memchr(start, '\n', left));
    size_t n = end != nullptr ? static_cast<size_t>(end - start) : left;
    char* line = static_cast<char*>(malloc(n + 1));
    if (line == nullptr)
        return nullptr;
    memcpy(line, start, n);
    line[n] = '\0';
    queuedNext += n + 1;
    if (queuedNext >= queued.length) {
        queued.clear();
        queuedNext = 0;
    }
    return line;
}

// Keeps of a secret's read only the secret's own lines, up to the one with its end mark; the
// lines after them are queued (lone CR and CR LF made line feeds, the last line ended).
ssize_t keepSecretLines(char* dst, ssize_t got) {
    if (got <= 0)
        return got;
    size_t n = static_cast<size_t>(got);
    const char* mark = static_cast<const char*>(memchr(dst, ';', n));
    if (mark == nullptr)
        return got;
    size_t end = static_cast<size_t>(mark - dst) + 1;
    while (end < n && dst[end] != '\n' && dst[end] != '\r') end++;
    if (end < n && dst[end] == '\r' && end + 1 < n && dst[end + 1] == '\n')
        end++;
    if (end + 1 >= n)
        return got;
    end++;
    for (size_t k = end; k < n; k++) {
        char c = dst[k] == '\r' ? '\n' : dst[k];
        if (dst[k] == '\r' && k + 1 < n && dst[k + 1] == '\n')
            continue;
        if (!queued.append(&c, 1))
            break;
    }
    if (queued.length > 0 && queued.data[queued.length - 1] != '\n')
        queued.append("\n", 1);
    explicit_bzero(dst + end, n - end);
    return static_cast<ssize_t>(end);
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool onlyBlanks(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (!isBlankByte(s[i]))
            return false;
    return true;
}

// The whole inputs recalled by Up: commands apart from the answers of other prompts.
constexpr int HISTORY_SIZE = 500;
struct History {
    char* entries[HISTORY_SIZE];
    int count;
};
History commandHistory;
History answerHistory;

void forgetHistory(History* h) {
    for (int i = 0; i < h->count; i++) free(h->entries[i]);
    h->count = 0;
}

void remember(History* h, char* entry) {
    if (h->count > 0 && strcmp(h->entries[h->count - 1], entry) == 0) {
        free(entry);
        return;
    }
    if (h->count == HISTORY_SIZE) {
        free(h->entries[0]);
        memmove(h->entries, h->entries + 1, sizeof h->entries[0] * (HISTORY_SIZE - 1));
        h->count--;
    }
    h->entries[h->count++] = entry;
}

LineCompletion completion;

#if defined(CIPRIK_LINE_EDITOR)

bool editorStarted;

// The candidates of the word under the cursor that fit what is typed of it.
constexpr int MAX_CANDIDATES = 256;
constexpr int MAX_CANDIDATE_LENGTH = 300;
char candidateTexts[MAX_CANDIDATES][MAX_CANDIDATE_LENGTH + 1];
int candidateCount;
const char* typedBefore;
int typedFrom;
int typedEnd;
int cutAt;  // the candidates are given to the library from this offset of the line

// More candidates than fit: completing from a part of them could insert what not all share.
bool candidatesOverflow;

void offerCandidate(const char* word, int length) {
    int skip = cutAt - typedFrom;
    if (length < skip || length - skip > MAX_CANDIDATE_LENGTH)
        return;
    // The library keeps the line before cutAt: a candidate must agree with what is typed there.
    if (memcmp(word, typedBefore + typedFrom, static_cast<size_t>(skip)) != 0)
        return;
    if (candidateCount >= MAX_CANDIDATES) {
        candidatesOverflow = true;
        return;
    }
    memcpy(candidateTexts[candidateCount], word + skip, static_cast<size_t>(length - skip));
    candidateTexts[candidateCount][length - skip] = '\0';
    candidateCount++;
}

// What Tab looks at: the lines of the input typed before this one, their line ends as blanks (as
// a value reads them), then this line up to the cursor. Null without memory.
Bytes typedContext;
int contextStart;  // where this line starts in typedContext

const char* contextUpTo(int end) {
    typedContext.clear();
    bool ok = (pending.length == 0 || typedContext.append(pending.data, pending.length)) &&
              (end == 0 || typedContext.append(rl_line_buffer, static_cast<size_t>(end))) &&
              typedContext.append("", 1);
    if (!ok)
        return nullptr;
    for (size_t i = 0; i < pending.length; i++)
        if (typedContext.data[i] == '\n' || typedContext.data[i] == '\r')
            typedContext.data[i] = ' ';
    contextStart = static_cast<int>(pending.length);
    return typedContext.data;
}

const char* formAt(int end) {
    const char* typed = completion.form != nullptr ? contextUpTo(end) : nullptr;
    return typed != nullptr ? completion.form(typed, contextStart + end) : nullptr;
}

void collectCandidates(int start, int end) {
    candidateCount = 0;
    const char* typed = completion.candidates != nullptr ? contextUpTo(end) : nullptr;
    if (typed == nullptr)
        return;
    typedBefore = typed;
    typedEnd = contextStart + end;
    typedFrom = typedEnd;
    cutAt = contextStart + start;
    int from = typedEnd;
    // A first pass learns where the completed word starts; the library replaces from `start`.
    completion.candidates(typed, typedEnd, &from, [](const char*, int) {});
    if (from > cutAt || from < 0)
        return;
    typedFrom = from;
    candidatesOverflow = false;
    completion.candidates(typed, typedEnd, &from, offerCandidate);
    if (candidatesOverflow)
        candidateCount = 0;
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
    const char* form = formAt(end);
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
    // A blank after the completed word only where a command goes on: an answer is the whole
    // input, and a folder goes on after its '/'.
    size_t n = strlen(candidateTexts[0]);
    bool folder = candidateCount == 1 && n > 0 && candidateTexts[0][n - 1] == '/';
    rl_completion_append_character =
        folder || currentInputKind() != InputKind::Command ? '\0' : ' ';
    return rl_completion_matches(text, nextCandidate);
}

#if defined(CIPRIK_WITH_READLINE)
// The list of a second Tab shows each candidate whole (a name with its blanks, not its last
// word) and in its visible form: a folder's name may hold anything.
void listWholeCandidates(char** matches, int count, int) {
    int skip = cutAt - typedFrom;
    char** whole = static_cast<char**>(calloc(static_cast<size_t>(count) + 2, sizeof(char*)));
    if (whole == nullptr)
        return;
    int longest = 0;
    bool complete = true;
    for (int i = 0; i <= count && complete; i++) {
        const char* rest = i == 0 ? "" : matches[i];
        size_t n = strlen(rest);
        char* shown = static_cast<char*>(malloc(visibleTextCap(static_cast<size_t>(skip) + n) + 1));
        if (shown == nullptr) {
            complete = false;
            break;
        }
        size_t k = appendVisibleText(shown, typedBefore + typedFrom, static_cast<size_t>(skip));
        k += appendVisibleText(shown + k, rest, n);
        shown[k] = '\0';
        // A folder is listed by its own name, as a shell lists it.
        if (k > 1 && shown[k - 1] == '/') {
            const char* own = static_cast<const char*>(memrchr(shown, '/', k - 1));
            if (own != nullptr) {
                k -= static_cast<size_t>(own + 1 - shown);
                memmove(shown, own + 1, k + 1);
            }
        }
        whole[i] = shown;
        if (i > 0 && static_cast<int>(k) > longest)
            longest = static_cast<int>(k);
    }
    if (complete)
        rl_display_match_list(whole, count, longest);
    for (int i = 0; i <= count; i++) free(whole[i]);
    free(whole);
    rl_forced_update_display();
}
#endif

#if defined(CIPRIK_WITH_READLINE)
// Tab: completion where there is something to complete; otherwise a second Tab shows the form
// of the command's arguments.
int tabKey(int count, int key) {
    static bool formShown;
    bool again = rl_last_func == tabKey;
    if (!again)
        formShown = false;
    const char* form = formAt(rl_point);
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

#endif

// Ctrl-C while the editor waits ends the line; readWholeInputs sees the interrupt and drops it.
int readByte() {
    for (;;) {
        if (!waitForTerminalInput(STDIN_FILENO)) {
#if defined(CIPRIK_WITH_READLINE)
            // The line ends as the person sees Ctrl-C end it.
            rl_point = rl_end;
            rl_redisplay();
#endif
            writeTerminal("^C", 2);
            return '\n';
        }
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

int readKey(FILE*) {
    int c = readByte();
#if defined(CIPRIK_WITH_LIBEDIT)
    // libedit takes what this gives as one wide character: a UTF-8 sequence is read whole.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && more > 0) {
        int code = c & (0x3F >> more);
        for (int k = 0; k < more; k++) {
            int next = readByte();
            if (next < 0x80 || next > 0xBF)
                return next;
            code = (code << 6) | (next & 0x3F);
        }
        return code;
    }
#endif
    return c;
}

// Back in the foreground after Ctrl-Z: the prompt and the line being typed are shown again.
void redrawLine() {
#if defined(CIPRIK_WITH_LIBEDIT)
    rl_forced_update_display();
#else
    rl_on_new_line();
    rl_redisplay();
#endif
}

#if defined(CIPRIK_WITH_LIBEDIT)
// Ctrl-U deletes up to the cursor, as in a shell: libedit binds the terminal's kill character
// to erasing the whole line at the start of each line read, so this comes after it.
int bindShellKeys() {
    rl_parse_and_bind("bind ^U vi-kill-line-prev");
    return 0;
}
#endif

void startEditor() {
    if (editorStarted)
        return;
    editorStarted = true;
    setResumeAction(redrawLine);
    // The editor learns from the locale that a character may take several bytes (Backspace then
    // removes a whole UTF-8 character).
    setlocale(LC_CTYPE, "");
    rl_readline_name = "ciprik";
    rl_instream = stdin;
    rl_outstream = terminalStream();
    rl_catch_signals = 0;
    rl_attempted_completion_function = completeAt;
    rl_getc_function = readKey;
#if defined(CIPRIK_WITH_READLINE)
    rl_bind_key('\t', tabKey);
    rl_completion_display_matches_hook = listWholeCandidates;
#else
    rl_pre_input_hook = bindShellKeys;
#endif
    using_history();
    stifle_history(1000);
}

// The prompt on the screen as the library must count it: colour sequences take no room.
void editorPrompt(char* out, size_t cap) {
    size_t promptTailLength;
    const char* promptTail = promptOnScreen(&promptTailLength);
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

// The history of the prompt's kind of input, as the library's own.
// Where the word that Tab completes starts: after a blank or an end mark, but a name (blanks and
// all) is the whole answer.
void useWordBreaks(InputKind kind) {
    const char* breaks = kind == InputKind::Name ? ";" : " ;";
    rl_completer_word_break_characters = const_cast<char*>(breaks);
#if defined(CIPRIK_WITH_LIBEDIT)
    rl_basic_word_break_characters = breaks;
#endif
}

void useHistory(InputKind kind) {
    clear_history();
    const History& h = kind == InputKind::Command ? commandHistory : answerHistory;
    if (kind == InputKind::Secret)
        return;
    for (int i = 0; i < h.count; i++) add_history(h.entries[i]);
}

// One line from the editor, without its line feed; null at the end of input, and *cancelled
// when Ctrl-C ended it. onScreen: the prompt is already shown.
char* editorLine(const char* prompt, bool onScreen, bool* cancelled) {
#if defined(CIPRIK_WITH_READLINE)
    rl_already_prompted = onScreen;
#else
    // libedit draws the prompt itself: the one already on the screen makes way for it.
    if (onScreen)
        erasePromptOnScreen();
#endif
    clearInterrupt();
    char* line = readline(prompt);
    *cancelled = interruptCame();
#if defined(CIPRIK_WITH_READLINE)
    // The library ends with a line feed only a line that shows something it drew; the ^C it
    // does not know of needs one here.
    if (*cancelled && prompt[0] == '\0' && !onScreen && (line == nullptr || line[0] == '\0'))
        writeTerminal("\n", 1);
#if RL_READLINE_VERSION >= 0x0801
    // Leaving its bracketed-paste mode at the end of input, the library ends the line itself.
    const char* paste = rl_variable_value("enable-bracketed-paste");
    endOfInputOnFreshLine = line == nullptr && !*cancelled && rl_eof_found != 0 &&
                            paste != nullptr && strcmp(paste, "on") == 0;
#endif
#endif
    return line;
}

#endif

#if !defined(CIPRIK_LINE_EDITOR)
// One line from the terminal's own line discipline, without its line feed, as editorLine.
char* disciplineLine(const char* prompt, bool onScreen, bool* cancelled) {
    if (!onScreen)
        fputs(prompt, stdout);
    fflush(stdout);
    clearInterrupt();
    Bytes line;
    char buffer[1024];
    *cancelled = false;
    for (;;) {
        ssize_t n = readTerminalLine(STDIN_FILENO, buffer, sizeof buffer);
        if (n == READ_CANCELLED) {
            *cancelled = true;
            line.release();
            return nullptr;
        }
        if (n <= 0 && line.length == 0) {
            line.release();
            return nullptr;
        }
        size_t k = n > 0 ? static_cast<size_t>(n) : 0;
        bool ended = k > 0 && buffer[k - 1] == '\n';
        bool ok = line.append(buffer, ended ? k - 1 : k) && line.append("", 1);
        explicit_bzero(buffer, k);
        if (!ok) {
            line.release();
            return nullptr;
        }
        if (ended || n <= 0) {
            char* text = line.data;
            line.data = nullptr;
            return text;
        }
        line.length--;  // the NUL goes; the line goes on
    }
}
#endif

char* typedLine(const char* prompt, bool onScreen, bool* cancelled) {
#if defined(CIPRIK_LINE_EDITOR)
    useHistory(currentInputKind());
    useWordBreaks(currentInputKind());
    return editorLine(prompt, onScreen, cancelled);
#else
    return disciplineLine(prompt, onScreen, cancelled);
#endif
}

void freeLine(char* line) {
    if (line != nullptr) {
        explicit_bzero(line, strlen(line));
        free(line);
    }
}

// Pending lines left from an input given before, under the prompt printed since.
void showPending() {
    if (pending.length == 0 || pendingShown)
        return;
    size_t start = 0;
    while (start < pending.length && pending.data[start] == ' ') start++;
    bool first = true;
    for (size_t i = start; i < pending.length;) {
        const char* end =
            static_cast<const char*>(memchr(pending.data + i, '\n', pending.length - i));
        size_t n =
            end != nullptr ? static_cast<size_t>(end - (pending.data + i)) : pending.length - i;
        if (!first)
            fputs(CONTINUATION_PROMPT, stdout);
        printVisibleText(stdout, pending.data + i, n);
        fputs("\n", stdout);
        first = false;
        i += n + 1;
    }
    pendingShown = true;
}

// Reads typed lines until they end an input; the lines up to the last end mark become `ready`.
ssize_t readWholeInputs(char* dst, size_t cap) {
#if defined(CIPRIK_LINE_EDITOR)
    startEditor();
#endif
    fflush(stdout);
    showPending();
    fflush(stdout);
    size_t shownLength;
    promptOnScreen(&shownLength);
    char prompt[1100];
#if defined(CIPRIK_LINE_EDITOR)
    editorPrompt(prompt, sizeof prompt);
#else
    {
        const char* shown = promptOnScreen(&shownLength);
        size_t n = shownLength < sizeof prompt - 1 ? shownLength : sizeof prompt - 1;
        memcpy(prompt, shown, n);
        prompt[n] = '\0';
    }
#endif
    bool onScreen = shownLength > 0 && pending.length == 0;
    for (;;) {
        // The first line left open in a run tells how an input ends.
        if (pending.length > 0 && !endMarkHintGiven) {
            endMarkHintGiven = true;
            fputs("Setiap masukan diakhiri dengan ';' (Enter saja belum mengirim masukan).\n",
                  stdout);
            fflush(stdout);
        }
        bool cancelled = false;
        char* line = takeQueuedLine();
        if (line != nullptr) {
            // Shown where the editor would have shown it.
            if (!onScreen)
                fputs(pending.length > 0 ? CONTINUATION_PROMPT : prompt, stdout);
            printVisibleText(stdout, line, strlen(line));
            fputs("\n", stdout);
            fflush(stdout);
        } else {
            line =
                typedLine(pending.length > 0 ? CONTINUATION_PROMPT : prompt, onScreen, &cancelled);
        }
        onScreen = false;
        promptAnswered();
        if (cancelled) {
            freeLine(line);
            dropTypedInput();
            dropOutputUntilPrompt();
            return READ_CANCELLED;
        }
        if (line == nullptr) {
            // Ctrl-D: what was typed of the input is dropped, never run.
            if (!endOfInputOnFreshLine)
                writeTerminal("\n", 1);
            dropTypedInput();
            return 0;
        }
        size_t n = strlen(line);
        // Enter on an empty line with nothing pending asks the same again.
        if (pending.length == 0 && onlyBlanks(line, n)) {
            freeLine(line);
            continue;
        }
        bool ok = pending.append(line, n) && pending.append("\n", 1);
        freeLine(line);
        if (!ok) {
            dropTypedInput();
            return 0;
        }
        pendingShown = true;
        const char* mark = static_cast<const char*>(memrchr(pending.data, ';', pending.length));
        if (mark == nullptr)
            continue;
        size_t upTo = static_cast<size_t>(mark - pending.data) + 1;
        if (onlyBlanks(pending.data + upTo, pending.length - upTo))
            upTo = pending.length;
        ready.clear();
        readyNext = 0;
        if (!ready.append(pending.data, upTo)) {
            dropTypedInput();
            return 0;
        }
        size_t rest = pending.length - upTo;
        memmove(pending.data, pending.data + upTo, rest);
        explicit_bzero(pending.data + rest, upTo);
        pending.length = rest;
        pendingShown = false;
        return giveReady(dst, cap);
    }
}

// The bytes of a real read at a terminal; what is printed after them is their command's output.
ssize_t readTyped(int fd, char* dst, size_t cap, bool secret) {
    if (!secret) {
        showOutputBeforeRead();
        return readWholeInputs(dst, cap);
    }
    // What was typed of the secret before its prompt came is the start of it.
    size_t held = pending.length < cap ? pending.length : 0;
    if (held > 0)
        memcpy(dst, pending.data, held);
    pending.clear();
    pendingShown = false;
    // So are the queued lines, up to one with the end mark; they are never shown.
    while (char* line = takeQueuedLine()) {
        size_t n = strlen(line);
        if (held + n + 1 <= cap) {
            memcpy(dst + held, line, n);
            dst[held + n] = '\n';
            held += n + 1;
        }
        bool ends = memchr(line, ';', n) != nullptr;
        freeLine(line);
        if (ends) {
            showOutputBeforeRead();
            fflush(stdout);
            promptAnswered();
            return static_cast<ssize_t>(held);
        }
    }
    return keepSecretLines(dst, readTerminalSecret(fd, dst, cap, held));
}

}  // namespace

ssize_t readConsoleBytes(int fd, char* dst, size_t cap, bool secret) {
    if (startConsole() != ConsoleSource::Terminal)
        return secret ? readTerminalSecret(fd, dst, cap, 0) : readTerminalLine(fd, dst, cap);
    // A Ctrl-C that came while the program worked ends the read of the same command at once.
    if (cancelRequested()) {
        showOutputBeforeRead();
        dropOutputUntilPrompt();
        return READ_CANCELLED;
    }
    if (readyNext < ready.length)
        return giveReady(dst, cap);
    ssize_t n = readTyped(fd, dst, cap, secret);
    if (n > 0)
        beginCommandOutput();
    return n;
}

void resetConsoleSource() {
    forgetConsole();
    ready.release();
    readyNext = 0;
    pending.release();
    pendingShown = false;
    queued.release();
    queuedNext = 0;
    endMarkHintGiven = false;
    forgetHistory(&commandHistory);
    forgetHistory(&answerHistory);
}

void lineEditorDropInput() {
    dropTypedInput();
}

void lineEditorRemember(InputKind kind, const char* s, size_t n) {
    if (kind == InputKind::Secret)
        return;
    while (n > 0 && isBlankByte(*s)) {
        s++;
        n--;
    }
    char* entry = static_cast<char*>(malloc(n + 1));
    if (entry == nullptr)
        return;
    size_t k = 0;
    if (kind == InputKind::Text) {
        memcpy(entry, s, n);
        k = n;
    } else {
        // A value reads its line ends as blanks: recalled, it is one line.
        for (size_t i = 0; i < n; i++) {
            char c = isBlankByte(s[i]) ? ' ' : s[i];
            if (c == ' ' && (k == 0 || entry[k - 1] == ' '))
                continue;
            if (c == ';' && k > 0 && entry[k - 1] == ' ')
                k--;
            entry[k++] = c;
        }
    }
    entry[k] = '\0';
    if (k <= 1) {
        free(entry);
        return;
    }
    remember(kind == InputKind::Command ? &commandHistory : &answerHistory, entry);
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

void lineEditorWipeLine() {
    if (ready.data != nullptr)
        explicit_bzero(ready.data, readyNext);
#if defined(CIPRIK_WITH_READLINE)
    if (rl_line_buffer != nullptr && editorStarted)
        explicit_bzero(rl_line_buffer, strlen(rl_line_buffer));
#endif
}

void setLineCompletion(const LineCompletion& c) {
    completion = c;
}
