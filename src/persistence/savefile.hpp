// A file being written for a save: created afresh, never through a link, readable by its owner
// only, written from a large buffer of its own; and closed only after its data is written and
// synced, so that a closed file is known to be on disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "persistence/filedigest.hpp"

// What a save writes beside each saved file, named after it: the saved file's name and this.
constexpr const char* SAVE_TEMP_SUFFIX = ".tmp";
// The mode of every file a save makes.
constexpr mode_t SAVED_FILE_MODE = 0600;

// The bytes go through a buffer of the save's own and reach the file in large writes, the
// digest of the commit mark taken on the way. One that a writer leaves open (a walk that ran out
// of memory) is closed when it goes out of scope.
struct SaveFile {
    static constexpr size_t CAP = 4 * DIGEST_BLOCK;  // flushed whole, so blocks stay aligned
    int fd = -1;
    FILE* stream = nullptr;  // instead of fd: the bytes go on to this stream
    char* buffer = nullptr;
    size_t used = 0;
    bool failed = false;
    unsigned long long size = 0;  // bytes written out so far
    uint64_t digest = DIGEST_SEED;
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile();
};

// Creates path afresh for writing, through the open folder (folderdir.hpp) when it is one of its
// entries: a stale file or link of that name is removed first, and the new file is made with
// O_EXCL and O_NOFOLLOW, so a link planted there is never followed. Its mode is 0600, or the
// stricter mode of the saved file it will replace (path without SAVE_TEMP_SUFFIX). False when it
// cannot be created or no buffer can be had for it.
bool openSaveFile(const char* path, SaveFile* out);
// The same buffer in front of a stream that stays its caller's; false without memory.
bool openSaveStream(FILE* stream, SaveFile* out);
// Appends n bytes.
void saveBytes(SaveFile* s, const char* p, size_t n);
// Room for n bytes (at most CAP) at the end of the buffer, to be filled and then taken with
// saveTaken; null when the buffer lacks it (then saveBytes goes on).
inline char* saveRoom(SaveFile* s, size_t n) {
    return SaveFile::CAP - s->used >= n ? s->buffer + s->used : nullptr;
}
inline void saveTaken(SaveFile* s, size_t n) {
    s->used += n;
}
// Writes, flushes, syncs and closes the file, and remembers its size and digest for the commit
// mark. False when any step failed or a write had failed before. For a stream: writes what is
// held to it and releases the buffer.
bool closeSaveFile(SaveFile* s);
// The size and digest of the file `name` of the folder dir as its save wrote it, when that file
// (the same one: device, inode, size) is still there, a regular file of this user; false
// otherwise, and the caller reads the file for them.
bool writtenFileDigest(int dir, const char* name, unsigned long long* size, uint64_t* digest);

// fsync, where a file system that cannot sync (EINVAL, EROFS) counts as synced: it keeps the data
// anyway; only real failures count.
bool syncFd(int fd);
