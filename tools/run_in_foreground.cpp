// run_in_foreground: runs a program as a foreground job of its own on the terminal, so that the
// keys that send signals (Ctrl-C, Ctrl-\, Ctrl-Z) reach the program alone, and not the make
// that started it: a make that sees a Ctrl-C ends with "Interrupt" and status 130 once its
// recipe is done, however the program answered the key. When the program stops (Ctrl-Z), this
// process stops its own group too, so that the shell sees the job stopped, and `fg` hands the
// terminal back to the program. Without a terminal the program is simply run.
#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

[[noreturn]] void runProgram(char** argv) {
    execvp(argv[0], argv);
    perror(argv[0]);
    _exit(127);
}

// The terminal's foreground job: set from the background, where SIGTTOU would stop us.
void giveTerminal(int tty, pid_t group) {
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetpgrp(tty, group);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("Pemakaian: run_in_foreground PROGRAM [ARGUMEN...]\n", stderr);
        return 2;
    }
    const int tty = STDIN_FILENO;
    const pid_t own = getpgrp();
    if (!isatty(tty) || tcgetpgrp(tty) != own)
        runProgram(argv + 1);

    pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 127;
    }
    if (child == 0) {
        // Both sides set the group and the foreground, so the program never reads the terminal
        // from the background, whichever runs first.
        setpgid(0, 0);
        giveTerminal(tty, getpid());
        runProgram(argv + 1);
    }
    setpgid(child, child);
    giveTerminal(tty, child);

    int status = 0;
    for (;;) {
        if (waitpid(child, &status, WUNTRACED) < 0) {
            if (errno == EINTR)
                continue;
            perror("waitpid");
            status = 127 << 8;
            break;
        }
        if (!WIFSTOPPED(status))
            break;
        giveTerminal(tty, own);
        kill(0, SIGTSTP);
        // Continued: in the foreground (fg) the program gets the terminal back; in the background
        // (bg) it goes on without it.
        if (tcgetpgrp(tty) == own)
            giveTerminal(tty, child);
        kill(-child, SIGCONT);
    }
    giveTerminal(tty, own);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
