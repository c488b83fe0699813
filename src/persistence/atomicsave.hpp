// Saving a folder so that it always loads as the old set of files or the new one. Every file is
// written to a temporary file beside it (a SaveFile: created afresh, never through a link,
// readable by its owner only) and synced; then a commit mark naming the set (each file with its
// size and digest) is written and synced, the temporary files are renamed over the old ones and
// the mark is removed. Whoever opens the folder next, holding the folder's lock, first finishes a
// commit that a kill interrupted, when the mark's set is whole, or else removes the temporary
// files. Every step goes through the descriptor of the folder (folderdir.hpp).
//
// The commit mark, simpan.commit, is the line "ciprik simpan 2", then one line per file in the
// order of the table of files: "name size digest", the size in decimal bytes and the digest in
// 16 hex digits. A mark of any other form names no whole set. The mark of an earlier version,
// the one line "simpan", names no sizes: its set is finished only when it reads whole with the
// loader's own readers.
#pragma once

#include <string>

#include "persistence/configfiles.hpp"

std::string configTempPath(const std::string& folder, ConfigFile file);
std::string commitMarkPath(const std::string& folder);

// Reads the set of an old-form mark with the loader's readers, each file from its temporary file
// where useTemp says so, and leaves the state as it was; true when every file read whole.
using SetReadsWhole = bool (*)(const std::string& folder, const bool useTemp[CONFIG_FILE_COUNT]);

// Finishes an interrupted commit whose mark names a whole set (the remaining renames, then the
// mark goes), or removes the temporary files and a mark whose set is not whole, leaving the old
// files. False when a commit could not be finished or the folder not cleaned. dir is the
// descriptor of the folder open under that name.
bool recoverSaveFolder(int dir, const std::string& folder, SetReadsWhole readsWhole);
// Removes the temporary files of a save that stops before its commit, and only while no commit
// mark is there: the temporary files of a committed set are the recovery's to finish. Allocates
// nothing, so a save that ran out of memory can call it too.
void removeSaveTemps(int dir) noexcept;
// Writes and syncs the commit mark of the temporary files. False when one of them is not a
// plain file of this user or the mark could not be made durable; the mark is gone then. The
// commit writes its own mark; this one is for tests that stop a save between its steps.
bool writeCommitMark(int dir);

enum class CommitResult {
    Done,          // the new files are in place
    NotCommitted,  // nothing changed: the temporary files are removed, the old files stand
    Unfinished,    // committed, but a rename failed: the mark stays for the next load to finish
    Unsynced,      // the new files are in place, but the folder could not be synced after the
                   // renames: the mark stays, so the next load checks the set again
};
// Commits the temporary files of a folder.
CommitResult commitSaveFolder(int dir);
