// Preloaded into a shell and the ciprik it starts, this widens the moment in which a program in
// the background sees a line that the shell then takes: the shell waits a while before each read
// of its input, and ciprik, once a wait of its own has seen input from the background, waits
// longer before it goes on (with its signals blocked, as at that point), long enough for the
// shell to read the whole line and run it. A `fg` typed then reaches ciprik between seeing the
// shell's keys and reading them, every time instead of once in hundreds of runs.
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool isCiprik() {
    static int known = -1;
    if (known < 0) {
        char name[32] = {};
        if (FILE* f = fopen("/proc/self/comm", "r")) {
            if (fgets(name, sizeof name, f) == nullptr)
                name[0] = '\0';
            fclose(f);
        }
        known = strcmp(name, "ciprik\n") == 0;
    }
    return known != 0;
}

void pauseMs(long ms) {
    struct timespec d = {0, ms * 1000000};
    nanosleep(&d, nullptr);
}

}  // namespace

extern "C" int ppoll(struct pollfd* fds, nfds_t n, const struct timespec* timeout,
                     const sigset_t* mask) {
    using Ppoll = int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*);
    static Ppoll real = reinterpret_cast<Ppoll>(dlsym(RTLD_NEXT, "ppoll"));
    int r = real(fds, n, timeout, mask);
    if (r > 0 && n > 0 && isCiprik() && tcgetpgrp(fds[0].fd) != getpgrp())
        pauseMs(400);
    return r;
}

extern "C" ssize_t read(int fd, void* buffer, size_t n) {
    using Read = ssize_t (*)(int, void*, size_t);
    static Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (fd == STDIN_FILENO && !isCiprik()) {
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, -1);
        pauseMs(50);
    }
    return real(fd, buffer, n);
}
