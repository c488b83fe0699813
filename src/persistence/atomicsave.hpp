// Saving a folder so that it always loads as the old set of five files or the new one. Every file
// is written to a temporary file beside it (created afresh, never through a link, readable by its
// owner only) and synced; then a commit mark naming the set (each file with its size and digest)
// is written and synced, the temporary files are renamed over the old ones and the mark is
// removed. Whoever opens the folder next, holding the folder's lock, first finishes a commit
// that a kill interrupted, when the mark's set is whole, or else removes the temporary files.
#pragma once

#include <cstdio>
#include <string>

constexpr int CONFIG_FILE_COUNT = 5;

// The five files, in the order of writing and of reading.
inline constexpr const char* CONFIG_FILE_NAMES[CONFIG_FILE_COUNT] = {
    "pengguna.config", "kicauan.config", "balasan.config", "draf.config", "utas.config"};

std::string configPath(const std::string& folder, int file);
std::string configTempPath(const std::string& folder, int file);
std::string commitMarkPath(const std::string& folder);

// A file being written for a save, with a large stdio buffer of its own.
struct SaveFile {
    FILE* f;
    char* buffer;
};

// Creates path afresh for writing: a stale file or link of that name is removed first, and the
// new file is made with O_EXCL and O_NOFOLLOW, so a link planted there is never followed. Its
// mode is 0600, or the stricter mode of the saved file it will replace. False when it cannot be
// created.
bool openSaveFile(const char* path, SaveFile* out);
// Flushes, syncs and closes the file. False when any step failed or a write had failed before.
bool closeSaveFile(SaveFile* s);

// Finishes an interrupted commit whose mark names a whole set (the remaining renames, then the
// mark goes), or removes the temporary files and a mark whose set is not whole, leaving the old
// files. False when a commit could not be finished or the folder not cleaned.
bool recoverSaveFolder(const std::string& folder);
// Removes the temporary files of a save that stops before its commit.
void removeSaveTemps(const std::string& folder);
// Writes and syncs the commit mark of the five temporary files. False when one of them is not a
// plain file of this user or the mark could not be made durable; the mark is gone then.
bool writeCommitMark(const std::string& folder);

enum class CommitResult {
    Done,          // the new files are in place
    NotCommitted,  // nothing changed: the temporary files are removed, the old files stand
    Unfinished,    // committed, but a rename failed: the mark stays for the next load to finish
    Unsynced,      // the new files are in place, but the folder could not be synced after the
                   // renames: the mark stays, so the next load checks the set again
};
// Commits the five temporary files of a folder.
CommitResult commitSaveFolder(const std::string& folder);
