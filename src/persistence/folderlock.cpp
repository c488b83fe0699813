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

#include "persistence/folderdir.hpp"
#include "persistence/savefile.hpp"
#include "text/cancel.hpp"

namespace {

constexpr int GENERATION_TEXT = 17;  // 16 hex digits and a line end
// The wait looks often while it is short, then less often.
constexpr int POLL_QUIET_MS = 10;
constexpr int POLL_MS = 50;

void sleepMs(int ms) {
    struct timespec t = {0, static_cast<long>(ms) * 1000000L};
    // Ctrl-C ends the sleep early; the wait looks at the cancel then.
    (void)nanosleep(&t, nullptr);
}

long long nowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool isLockFile(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
}

// Opens the lock file, creating it when the folder has none. Returns its descriptor, or -1 with
// *why saying whether the folder just cannot hold one or something else stands there.
int openLockFile(int dir, bool* writable, LockResult* why) {
    constexpr int FLAGS = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    *writable = true;
    int fd = openat(dir, FOLDER_LOCK_NAME, O_RDWR | O_CREAT | FLAGS, SAVED_FILE_MODE);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        *writable = false;
        fd = openat(dir, FOLDER_LOCK_NAME, O_RDONLY | FLAGS);
    }
    if (fd < 0) {
        // Nothing there, in a folder that may not be written: no lock file can be. Anything
        // else there (a link, a folder, a socket, a file we may not open) is no lock file.
        struct stat st;
        bool nothing =
            errno == ENOENT ||
            (fstatat(dir, FOLDER_LOCK_NAME, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT);
        *why = nothing ? LockResult::NoLockFile : LockResult::NotALockFile;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !isLockFile(st)) {
        close(fd);
        *why = LockResult::NotALockFile;
        return -1;
    }
    // Made read-only by its owner: the owner's word holds for this program too, even run by
    // root.
    if ((st.st_mode & S_IWUSR) == 0)
        *writable = false;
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

uint64_t readGeneration(int fd) {
    char text[GENERATION_TEXT + 1];
    ssize_t n = pread(fd, text, GENERATION_TEXT, 0);
    if (n != GENERATION_TEXT || text[GENERATION_TEXT - 1] != '\n')
        return 0;
    uint64_t g = 0;
    for (int i = 0; i < GENERATION_TEXT - 1; i++) {
        char c = text[i];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0)
            return 0;
        g = g << 4 | static_cast<uint64_t>(v);
    }
    return g;
}

// The lock file's path as the person knows it.
void printLockPath(const std::string& folder) {
    printFolder(folder);
    if (folder.empty() || folder.back() != '/')
        putchar('/');
    fputs(FOLDER_LOCK_NAME, stdout);
}

}  // namespace

LockResult FolderLock::acquire(int dir) noexcept {
    release();
    LockResult why = LockResult::NoLockFile;
    fd_ = openLockFile(dir, &writable_, &why);
    if (fd_ < 0) {
        writable_ = false;
        return why;
    }
    if (flockRetry(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return LockResult::Held;
    }
    // A Ctrl-C from before the wait was meant for something else.
    clearCancel();
    long long start = nowMs();
    bool announced = false;
    for (;;) {
        if (errno != EWOULDBLOCK) {
            // A file system without flock: the folder is used without the lock, as one that
            // cannot hold a lock file.
            release();
            return LockResult::NoLockFile;
        }
        long long waited = nowMs() - start;
        if (waited >= FOLDER_LOCK_WAIT_MS) {
            release();
            return LockResult::Busy;
        }
        if (!announced && waited >= FOLDER_LOCK_QUIET_MS) {
            puts("Menunggu sesi lain selesai menyimpan...");
            fflush(stdout);
            announced = true;
        }
        if (cancelRequested()) {
            clearCancel();
            release();
            return LockResult::Cancelled;
        }
        sleepMs(announced ? POLL_MS : POLL_QUIET_MS);
        if (flockRetry(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return LockResult::Held;
        }
    }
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
    return fd_ < 0 ? 0 : readGeneration(fd_);
}

bool FolderLock::newGeneration(uint64_t* gen) noexcept {
    *gen = 0;
    if (fd_ < 0 || !writable_)
        return false;
    uint64_t g = randomGeneration();
    char text[GENERATION_TEXT + 1];
    snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(g));
    if (pwrite(fd_, text, GENERATION_TEXT, 0) != GENERATION_TEXT ||
        ftruncate(fd_, GENERATION_TEXT) != 0)
        return false;
    if (!syncFd(fd_))
        return false;
    *gen = g;
    return true;
}

void refuseUnwritableLock(const std::string& folder) {
    fputs("Penyimpanan gagal! Berkas kunci ", stdout);
    printLockPath(folder);
    puts(" tidak dapat ditulis; isi folder tidak diubah.");
}

void printSaveCancelled(const std::string& folder) {
    fputs("Penyimpanan dibatalkan. Isi folder ", stdout);
    printFolder(folder);
    puts(" tidak diubah.");
}

bool lockFolder(FolderLock* lock, int dir, const std::string& folder, LockFor purpose) {
    bool saving = purpose == LockFor::Save;
    switch (lock->acquire(dir)) {
        case LockResult::Held:
            if (saving && !lock->writable()) {
                refuseUnwritableLock(folder);
                return false;
            }
            return true;
        case LockResult::NoLockFile:
            if (saving) {
                refuseUnwritableLock(folder);
                return false;
            }
            return true;
        case LockResult::NotALockFile:
            fputs(saving ? "Penyimpanan gagal! " : "Pemuatan dibatalkan: ", stdout);
            printLockPath(folder);
            puts(" bukan berkas kunci yang sah; hapus berkas itu lalu coba lagi.");
            return false;
        case LockResult::Busy:
            fputs("Folder ", stdout);
            printFolder(folder);
            puts(" sedang dipakai sesi lain; coba lagi nanti.");
            return false;
        case LockResult::Cancelled:
            // After the ^C the terminal shows, on a line of its own.
            putchar('\n');
            if (saving) {
                printSaveCancelled(folder);
            } else {
                puts("Pemuatan dibatalkan.");
            }
            return false;
    }
    return false;
}

uint64_t peekFolderGeneration(const char* folder) noexcept {
    char path[512];
    if (snprintf(path, sizeof path, "%s/%s", folder, FOLDER_LOCK_NAME) >=
        static_cast<int>(sizeof path))
        return 0;
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    uint64_t g = 0;
    if (fstat(fd, &st) == 0 && isLockFile(st))
        g = readGeneration(fd);
    close(fd);
    return g;
}
