#include "text/lineeditor.hpp"

#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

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
    if (candidateCount >= MAX_CANDIDATES) {
        candidatesOverflow = true;
        return;
    }
    // The library keeps the line before cutAt: a candidate must agree with what is typed there.
    if (memcmp(word, typedBefore + typedFrom, static_cast<size_t>(skip)) != 0)
        return;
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
    candidatesOverflow = false;
    completion.candidates(rl_line_buffer, end, &from, offerCandidate);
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
#if defined(CIPRIK_WITH_READLINE)
    // A blank after the completed word only where a command goes on: an answer is the whole
    // input, and a folder goes on after its '/'.
    size_t n = strlen(candidateTexts[0]);
    bool folder = candidateCount == 1 && n > 0 && candidateTexts[0][n - 1] == '/';
    rl_completion_suppress_append = folder || currentInputKind() != InputKind::Command;
#endif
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
        if (!waitForTerminalInput(STDIN_FILENO))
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

// Back in the foreground after Ctrl-Z: the prompt and the line being typed are shown again.
void redrawLine() {
    rl_on_new_line();
    rl_redisplay();
}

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
    rl_completer_word_break_characters = const_cast<char*>(" ;");
#if defined(CIPRIK_WITH_READLINE)
    rl_getc_function = readKey;
    rl_bind_key('\t', tabKey);
    rl_completion_display_matches_hook = listWholeCandidates;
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

ssize_t readEditorLine(char* dst, size_t cap) {
    startEditor();
    if (historyLine != nullptr) {
        if (historyLine[0] != '\0')
            add_history(historyLine);
        dropHistoryLine();
    }
    releaseHeldLine();
    fflush(stdout);

    char prompt[1100];
    size_t promptTailLength;
    promptOnScreen(&promptTailLength);
    const char* continuation = continuationPrompt();
    if (continuation != nullptr) {
        snprintf(prompt, sizeof prompt, "%s", continuation);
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
        clearInterrupt();
        char* line = readline(prompt);
        if (interruptCame()) {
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
        promptAnswered();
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
        noteLineRead(heldLine, heldLength);
        return giveHeld(dst, cap);
    }
}

#endif

}  // namespace

ssize_t readConsoleBytes(int fd, char* dst, size_t cap, bool secret) {
#if defined(CIPRIK_LINE_EDITOR)
    ConsoleSource source = startConsole();
    if (source == ConsoleSource::Terminal && heldNext < heldLength)
        return giveHeld(dst, cap);
    if (!secret && source == ConsoleSource::Terminal)
        return readEditorLine(dst, cap);
#endif
    if (secret)
        return readTerminalSecret(fd, dst, cap);
    return readTerminalLine(fd, dst, cap);
}

void resetConsoleSource() {
    forgetConsole();
    releaseHeldLine();
    dropHistoryLine();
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
