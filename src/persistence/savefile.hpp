// A file being written for a save: created afresh, never through a link, readable by its owner
// only, with a large stdio buffer of its own; and closed only after its data is flushed and
// synced, so that a closed file is known to be on disk.
#pragma once

#include <sys/types.h>

#include <cstdio>

// What a save writes beside each saved file, named after it: the saved file's name and this.
constexpr const char* SAVE_TEMP_SUFFIX = ".tmp";
// The mode of every file a save makes.
constexpr mode_t SAVED_FILE_MODE = 0600;

// One that a writer leaves open (a walk that ran out of memory) is closed when it goes out of
// scope.
struct SaveFile {
    FILE* f = nullptr;
    char* buffer = nullptr;
    SaveFile() = default;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile();
};

// Creates path afresh for writing, through the open folder (folderdir.hpp) when it is one of its
// entries: a stale file or link of that name is removed first, and the new file is made with
// O_EXCL and O_NOFOLLOW, so a link planted there is never followed. Its mode is 0600, or the
// stricter mode of the saved file it will replace (path without SAVE_TEMP_SUFFIX). False when it
// cannot be created.
bool openSaveFile(const char* path, SaveFile* out);
// Flushes, syncs and closes the file. False when any step failed or a write had failed before.
bool closeSaveFile(SaveFile* s);

// fsync, where a file system that cannot sync (EINVAL, EROFS) counts as synced: it keeps the data
// anyway; only real failures count.
bool syncFd(int fd);
