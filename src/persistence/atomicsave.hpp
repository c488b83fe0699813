// Saving a folder so that it always loads as the old set of five files or the new one. Every file
// is written to a temporary file beside it and synced; then a commit mark is written, the
// temporary files are renamed over the old ones and the mark is removed. Whoever opens the folder
// next (a load or a save) first finishes a commit that a kill interrupted, or removes the
// temporary files of a save that never committed.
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

// Opens path for writing, replacing it. False when it cannot be created.
bool openSaveFile(const char* path, SaveFile* out);
// Flushes, syncs and closes the file. False when any step failed or a write had failed before.
bool closeSaveFile(SaveFile* s);

// Finishes an interrupted commit (the mark is there: the remaining renames, then the mark goes)
// or removes left-over temporary files (no mark). False when a commit could not be finished.
bool recoverSaveFolder(const std::string& folder);
// Removes the temporary files of a save that stops before its commit.
void removeSaveTemps(const std::string& folder);

enum class CommitResult {
    Done,          // the new files are in place
    NotCommitted,  // nothing changed: the temporary files are removed, the old files stand
    Unfinished,    // committed, but a rename failed: the mark stays for the next load to finish
};
// Commits the five temporary files of a folder.
CommitResult commitSaveFolder(const std::string& folder);
