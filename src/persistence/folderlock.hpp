// The lock of a configuration folder. Every save, load and recovery of a folder holds it for its
// whole length, so that two sessions on one folder take turns and neither ever sees, removes or
// finishes the other's files halfway. It is an flock on ".ciprik.lock", a file of our own in
// the folder that is none of the five files and is never removed (a lock on a removed file would
// lock nothing). A folder that cannot hold the lock is used without it, silently.
//
// The lock file also holds the folder's generation, a random number that every committed save
// changes: one line of 16 lower-case hex digits; anything else (an empty lock file too) is no
// generation. A session remembers the generation it loaded or saved last in each folder, so that
// it can tell when another session has saved the folder since.
#pragma once

#include <cstdint>

constexpr const char* FOLDER_LOCK_NAME = ".ciprik.lock";

class FolderLock {
  public:
    // Takes the folder's lock, waiting while another session holds it ("Menunggu sesi lain
    // selesai menyimpan..." once, when the wait is longer than a moment).
    explicit FolderLock(const char* folder) noexcept { acquire(folder); }
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Gives the lock back before the end of its scope (before a question to the user), and
    // takes it again.
    void release() noexcept;
    void acquire(const char* folder) noexcept;
    bool held() const { return held_; }

    // The folder's generation; 0 when none was ever written or the lock file cannot be read.
    uint64_t generation() const noexcept;
    // Writes a new generation, durably, and returns it in *gen; false when that failed. A
    // folder without a lock file has no generation: true, with *gen 0.
    bool newGeneration(uint64_t* gen) noexcept;

    // The generation this session remembers for the folder; false when it remembers none.
    bool remembered(uint64_t* gen) const noexcept;
    void remember(uint64_t gen) noexcept;

  private:
    int fd_ = -1;
    bool held_ = false;
};

// Forgets every remembered generation, as a new session starts (for the tests).
void forgetFolderGenerations() noexcept;

// How long a session waits for the lock before it says that it is waiting, in milliseconds.
constexpr int FOLDER_LOCK_QUIET_MS = 300;
