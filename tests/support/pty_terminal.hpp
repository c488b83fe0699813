// A program on a pseudo-terminal of the test's own: the test plays the person at the keyboard,
// typing keys and waiting for what the screen shows, and can replay the screen as a terminal
// draws it. Every wait waits for a condition, bounded by kTerminalWaitMs.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Every wait ends as soon as what it waits for shows; its bound only ends a test whose program
// hangs, so it is generous: on a loaded machine under the sanitizers a screen may take seconds,
// and the first screen of `make run` comes after make has checked the build.
constexpr int kTerminalWaitMs = 60000;

// How a program is started on the terminal; what differs between the tests' programs.
struct TerminalStart {
    // A path, or a name looked up on PATH.
    std::string program;
    std::vector<std::string> arguments;
    // Where the program runs; empty: where the test runs.
    std::string directory;
    // Changes to the environment, made in order after the terminal's own (TERM=xterm,
    // INPUTRC=/dev/null, LC_ALL=C.UTF-8): "NAME=value" sets NAME, a bare "NAME" takes it out.
    std::vector<std::string> settings;
    int rows = 40;
    int columns = 120;
    // Whether the program reads through a line editor, which typeToEditor then waits for.
    bool lineEditor = true;
    // The command name (as the system lists processes) of the job whose stops waitUntilStopped
    // watches; empty: the program's own name.
    std::string job;
};

class Terminal {
  public:
    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    // Kills a program still running and closes the terminal.
    ~Terminal();

    // Starts the program on a new pseudo-terminal; false when there is none.
    bool start(const TerminalStart& how);
    // Opens a pseudo-terminal without a program, for this process to read and write on its
    // other side; that side's descriptor (closed with the terminal), or -1 when there is none.
    int openForThisProcess();

    // Types keys as they are, at once.
    void type(const std::string& keys);
    // Types keys that the line editor must see itself. Between two lines the terminal is in its
    // own line mode, where Ctrl-C, Ctrl-D and Backspace belong to the terminal (Ctrl-D becomes a
    // NUL byte once the editor takes over): a person reacts to a prompt after the editor has
    // taken the terminal, and so does this. Without a line editor it types at once.
    void typeToEditor(const std::string& keys);

    // Waits until the screen shows `text` after everything seen by an earlier wait; true when
    // it did. Later waits look only after it.
    bool waitFor(const std::string& text);
    // Waits for the program to end: its exit status, or -1 when it did not end by exit in time.
    int waitForExit();
    // Waits for the program to end: its raw wait status, or -1 when it did not end in time.
    int waitForExitStatus();

    // Waits until the job of this terminal's session is stopped (job control); false when it is
    // not within the wait.
    bool waitUntilProgramStopped() { return waitForJob(true); }
    // Waits until it runs again as the terminal's foreground job (after fg), so that Ctrl-C is
    // its own.
    bool waitUntilProgramInForeground() { return waitForJob(false); }

    bool echoIsOn() const;

    // The rows that the screen shows of what was written from `from` on, as a terminal of this
    // width shows them: long lines wrap (the cursor waits at the last column until the next
    // character), and the cursor moves and erases of the line editors are played.
    std::vector<std::string> rowsShown(size_t from) const;
    // The last line of the screen as a terminal shows it.
    std::string lastLine() const;
    // The lines of the screen from `from` up to `to` (each up to its line feed), as shown.
    std::vector<std::string> shownLines(size_t from, size_t to) const;
    // A line of the screen as a terminal shows it: carriage returns, backspaces, cursor moves,
    // inserts and erases of the line are played (enough for the line editor's output).
    std::string shownLine(size_t start, size_t end) const;

    pid_t pid() const { return pid_; }
    // Everything the program wrote so far.
    const std::string& screen() const { return screen_; }

  private:
    bool waitForJob(bool stopped);
    bool waitForEditorModes();
    // Reads what the program wrote within timeoutMs; false when nothing came.
    bool readSome(int timeoutMs);

    int columns_ = 120;
    bool lineEditor_ = true;
    std::string job_;
    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    bool exited_ = false;
    std::string screen_;
    size_t seen_ = 0;
};
