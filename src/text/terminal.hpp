// The terminal under the console: whether standard input and output are terminals, the
// terminal's modes (put back on every way out, signals included), Ctrl-C, Ctrl-Z and `fg`, the
// watch on standard output (it remembers the prompt on the screen, drops what a cancelled
// command still prints, and gives a command's output longer than the screen to the pager), and
// the reads that go straight to the terminal without a line editor: a plain line, and a secret
// with echo off.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>

// Where the console's bytes come from: a pipe or a file, a terminal whose output goes elsewhere,
// or a terminal that the person also reads (stdin and stdout both terminals).
enum class ConsoleSource { Pipe, TerminalInput, Terminal };

// Decides once what standard input and output are, and at a terminal takes over the signals and
// watches standard output. The program calls it before it prints anything, so that the first
// prompt is known; a read calls it too.
ConsoleSource startConsole();
// Looks again at the next start (a harness has given standard input or output a new file):
// standard output is no longer watched.
void forgetConsole();
// True when standard input and output are both terminals.
bool isConsoleTerminal();

// The stream of the terminal itself, under the watched standard output; null when not watched.
FILE* terminalStream();
// Writes to the terminal directly, past standard output's buffer.
void writeTerminal(const char* s, size_t n);

// What was printed since the last line end: at a terminal, the prompt the person answers.
const char* promptOnScreen(size_t* length);
// Erases the prompt on the screen, all the rows it takes, and leaves the cursor where it began.
void erasePromptOnScreen();
// The person answered the prompt: the next line starts with none.
void promptAnswered();
// After a read that gave the scanner bytes: what is printed from now on is the output of what
// was typed, held back while it fits the screen.
void beginCommandOutput();
// Ends the output of the command before a read: what was held back is shown, or the pager that
// shows a long output is waited for (see the pager in terminal.cpp).
void showOutputBeforeRead();
// What the command printed so far is shown now: before a message on standard error, which is
// never held back.
void showOutputSoFar();
// A command that Ctrl-C cancelled prints nothing more: its output is dropped until the command
// loop, back at its prompt, shows output again (what was still buffered is dropped too).
void dropOutputUntilPrompt();
void showOutputAgain();
// After a cancelled output or a Ctrl-D: what comes next starts on a line of its own.
void moveToFreshLine();

// Waits until fd can be read; false when Ctrl-C came first (or had come since the last
// clearInterrupt).
bool waitForTerminalInput(int fd);
bool interruptCame();
void clearInterrupt();

// What Ctrl-Z and `fg` give back: called after the program runs again in the foreground, with
// the terminal's modes of the moment of the stop restored (the line editor redraws its line).
void setResumeAction(void (*action)());

// The prompt of a line that continues an input.
constexpr const char* CONTINUATION_PROMPT = "... ";
// What a terminal read gives when Ctrl-C came while it waited.
constexpr ssize_t READ_CANCELLED = -2;

// A line from the terminal without an editor: the terminal's own line discipline edits it.
// Ctrl-C gives READ_CANCELLED, on a fresh line. 0 at the end of input.
ssize_t readTerminalLine(int fd, char* dst, size_t cap);
// A secret from the terminal: echo off while it is read (back on afterwards, also after the end
// of input or a signal), never an editor or a history. dst already holds `held` bytes of it.
// Its lines are held back until one holds the end mark ';', so that Ctrl-C (READ_CANCELLED)
// drops all of it. On a terminal whose output goes elsewhere the bytes come as they are read.
ssize_t readTerminalSecret(int fd, char* dst, size_t cap, size_t held);
