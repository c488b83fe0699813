/*
 * Makes sessions on one folder take turns through an flock, and keeps a random generation in the
 * locked file to show when the folder was saved. Everything works through the descriptor that
 * acquire opens: without it, generation gives 0 and nothing is remembered. The descriptor can be
 * open while the lock is not held, so held() is the only sign of the lock itself. The remembered
 * generations are shared by all FolderLock objects of the process.
 */
#include "persistence/folderlock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "persistence/savefile.hpp"

namespace {

constexpr int GENERATION_TEXT = 17;  // 16 hex digits and a line end
constexpr int POLL_MS = 10;
constexpr int REMEMBERED_FOLDERS = 16;

// The folders this session loaded or saved, by the identity of their lock file, with the
// generation it saw there last; the oldest entry makes room for a new one.
struct Remembered {
    dev_t dev;
    ino_t ino;
    uint64_t gen;
    // The value of rememberClock at the last remember; the smallest marks the entry to replace.
    unsigned long long used;
};
Remembered rememberedFolders[REMEMBERED_FOLDERS];
int rememberedCount = 0;
unsigned long long rememberClock = 0;

void sleepMs(int ms) {
    struct timespec t = {0, static_cast<long>(ms) * 1000000L};
    // nanosleep puts the time left back into t, so an interrupted sleep goes on instead of
    // starting over.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

int openLockFile(const char* folder) {
    // The folder name fits a Word, so the path fits here; a longer one is simply not locked.
    char path[512];
    int n = snprintf(path, sizeof path, "%s/%s", folder, FOLDER_LOCK_NAME);
    // snprintf returns the length it needed; a cut path would name a different file.
    if (n < 0 || n >= static_cast<int>(sizeof path))
        return -1;
    // O_NONBLOCK keeps the open from hanging on a FIFO, and O_CLOEXEC keeps the descriptor, and
    // the lock with it, out of programs started later.
    int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    // A read-only descriptor is enough for flock and for reading the generation, but newGeneration
    // then fails on its write.
    if (fd < 0)
        fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

int flockRetry(int fd, int op) {
    int r;
    do {
        r = flock(fd, op);
    } while (r != 0 && errno == EINTR);
    return r;
}

uint64_t randomGeneration() {
    uint64_t g = 0;
    if (getrandom(&g, sizeof g, 0) != static_cast<ssize_t>(sizeof g)) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        g = (static_cast<uint64_t>(t.tv_sec) << 32) ^ static_cast<uint64_t>(t.tv_nsec) ^
            (static_cast<uint64_t>(getpid()) << 16);
        // Multiplying by an odd number modulo 2^64 keeps different values different.
        g *= 0x9E3779B97F4A7C15ULL;
    }
    // 0 is kept to mean no generation.
    return g == 0 ? 1 : g;
}

bool identity(int fd, dev_t* dev, ino_t* ino) {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0)
        return false;
    *dev = st.st_dev;
    *ino = st.st_ino;
    return true;
}

}  // namespace

void FolderLock::acquire(const char* folder) noexcept {
    // An flock belongs to the open file, so a second open would wait for the lock this object
    // already holds.
    release();
    fd_ = openLockFile(folder);
    if (fd_ < 0)
        return;
    if (flockRetry(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
    }
    // Any error but a lock held elsewhere ends the attempt: waiting would not help, and the
    // descriptor stays open for the generation.
    if (errno != EWOULDBLOCK)
        return;
    // 300 ms in steps of 10 makes 30 quiet tries before the message.
    for (int waited = 0; waited < FOLDER_LOCK_QUIET_MS; waited += POLL_MS) {
        sleepMs(POLL_MS);
        if (flockRetry(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK)
            return;
    }
    puts("Menunggu sesi lain selesai menyimpan...");
    // The next call may block for long, so the message must be out before it.
    fflush(stdout);
    held_ = flockRetry(fd_, LOCK_EX) == 0;
}

void FolderLock::release() noexcept {
    if (fd_ < 0)
        return;
    // Closing the file gives the lock back.
    close(fd_);
    fd_ = -1;
    held_ = false;
}

uint64_t FolderLock::generation() const noexcept {
    if (fd_ < 0)
        return 0;
    char text[GENERATION_TEXT + 1];
    ssize_t n = pread(fd_, text, GENERATION_TEXT, 0);
    if (n != GENERATION_TEXT || text[GENERATION_TEXT - 1] != '\n')
        return 0;
    uint64_t g = 0;
    for (int i = 0; i < GENERATION_TEXT - 1; i++) {
        char c = text[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0)
            return 0;
        // Each digit shifts the earlier ones up by four bits: "1f" gives 1, then 16 + 15 = 31.
        g = g << 4 | static_cast<uint64_t>(v);
    }
    return g;
}

bool FolderLock::newGeneration(uint64_t* gen) noexcept {
    *gen = 0;
    if (fd_ < 0)
        return true;
    uint64_t g = randomGeneration();
    char text[GENERATION_TEXT + 1];
    // Padding with zeros keeps the length fixed, as generation() demands: 10 becomes fifteen zeros
    // and an "a".
    snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(g));
    if (pwrite(fd_, text, GENERATION_TEXT, 0) != GENERATION_TEXT ||
        ftruncate(fd_, GENERATION_TEXT) != 0)
        return false;
    // *gen stays 0 until the sync succeeds, although the file may already hold the new text.
    if (!syncFd(fd_))
        return false;
    *gen = g;
    return true;
}

bool FolderLock::remembered(uint64_t* gen) const noexcept {
    dev_t dev;
    ino_t ino;
    if (!identity(fd_, &dev, &ino))
        return false;
    for (int i = 0; i < rememberedCount; i++) {
        // Device and inode identify the file, so two different paths to one folder share an entry.
        if (rememberedFolders[i].dev == dev && rememberedFolders[i].ino == ino) {
            *gen = rememberedFolders[i].gen;
            return true;
        }
    }
    return false;
}

void FolderLock::remember(uint64_t gen) noexcept {
    dev_t dev;
    ino_t ino;
    if (!identity(fd_, &dev, &ino))
        return;
    int slot = -1;
    for (int i = 0; i < rememberedCount && slot < 0; i++) {
        if (rememberedFolders[i].dev == dev && rememberedFolders[i].ino == ino)
            slot = i;
    }
    if (slot < 0 && rememberedCount < REMEMBERED_FOLDERS)
        slot = rememberedCount++;
    if (slot < 0) {
        slot = 0;
        // The table is full here, so all its entries are in use and can be compared.
        for (int i = 1; i < REMEMBERED_FOLDERS; i++) {
            if (rememberedFolders[i].used < rememberedFolders[slot].used)
                slot = i;
        }
    }
    rememberedFolders[slot] = {dev, ino, gen, ++rememberClock};
}

void forgetFolderGenerations() noexcept {
    // The searches stop at rememberedCount, so the old entries need no clearing.
    rememberedCount = 0;
}
