// The lock of a configuration folder. Every save, load and recovery of a folder holds it for its
// whole length, so that two sessions on one folder take turns and neither ever sees, removes or
// finishes the other's files halfway. It is an flock on ".ciprik.lock", a file of our own in
// the folder that is none of the five files and is never removed (a lock on a removed file would
// lock nothing).
//
// Only a regular file of this user with one link is a lock file, and it is opened without
// following a link and without waiting: anything else in its place (a FIFO, a link, a folder, a
// hard link to a file elsewhere, another user's file) would switch the lock off or be written
// through, so it refuses the save or the load. A folder that cannot hold a lock file at all (one
// that may not be written, like a read-only sample) is loaded without the lock.
//
// The lock file also holds the folder's generation, a random number that every committed save
// changes: one line of 16 lower-case hex digits; anything else (an empty lock file too) is no
// generation.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* FOLDER_LOCK_NAME = ".ciprik.lock";

enum class LockResult {
    Held,
    NoLockFile,    // the folder cannot hold a lock file: it is used without the lock
    NotALockFile,  // something else stands in the lock file's place
    Busy,          // another session held the lock for the whole of the wait
    Cancelled,     // Ctrl-C during the wait
};

class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of the folder open as dir, waiting while another session holds it: after a
    // moment it says "Menunggu sesi lain selesai menyimpan..." once, Ctrl-C at a terminal ends
    // the wait, and it ends by itself after FOLDER_LOCK_WAIT_MS.
    LockResult acquire(int dir) noexcept;
    // Gives the lock back before the end of its scope (before a question to the user).
    void release() noexcept;
    bool held() const { return held_; }
    // Whether the lock file may be written: a save needs that for its generation.
    bool writable() const { return writable_; }

    // The folder's generation; 0 when none was ever written or the lock file cannot be read.
    uint64_t generation() const noexcept;
    // Writes a new generation, durably, and returns it in *gen; false when that failed.
    bool newGeneration(uint64_t* gen) noexcept;

  private:
    int fd_ = -1;
    bool held_ = false;
    bool writable_ = false;
};

enum class LockFor { Save, Load };
// Takes the lock of the folder open as dir, named folder, for a save or a load. True when the
// operation may go on (for a load also without a lock the folder cannot hold); otherwise one
// line has said why: the entry that is no lock file, the other session that held the lock too
// long, the wait ended by Ctrl-C, or, for a save, a lock file that cannot be written.
bool lockFolder(FolderLock* lock, int dir, const std::string& folder, LockFor purpose);
// The line of a save that cannot write the generation into the lock file.
void refuseUnwritableLock(const std::string& folder);
// The line of a save that the person called off, the folder untouched.
void printSaveCancelled(const std::string& folder);

// The generation in the lock file of the folder of that name, looked at without the lock; 0 when
// there is none.
uint64_t peekFolderGeneration(const char* folder) noexcept;

// How long a session waits for the lock before it says that it is waiting, and before it gives
// up, in milliseconds.
constexpr int FOLDER_LOCK_QUIET_MS = 300;
constexpr int FOLDER_LOCK_WAIT_MS = 10000;
