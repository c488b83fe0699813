// The five configuration files of a folder, and the save and load commands.
//
// Writers write one file completely (flushed and synced) and return false after printing
// "Gagal Membuat File :(" when it cannot be made. Readers check everything they read; on damage
// they print one line naming the file and the line number, stop, and return false, leaving what
// they had built in the globals for the caller to release (MUAT does, and restores the state it
// had before).
#pragma once

#include <cstdio>

#include "replies/treebalasan.hpp"
#include "text/wordmachine.hpp"

// The longest folder name: the folder and its longest file part must fit in a Word.
constexpr int FOLDER_NAME_MAX = 264;

bool WritePenggunaConfig(const char* path);
bool ReadPenggunaConfig(const char* path);
bool WriteKicauanConfig(const char* path);
bool ReadKicauanConfig(const char* path);
bool WriteBalasanConfig(const char* path);
// Writes the replies of t: each reply, then its next siblings' replies, then its own replies.
void WriteBalasanToFile(Tree t, FILE* f);
bool ReadBalasanConfig(const char* path);
// Splits a reply's first line, "parentId id"; false when it is not two numbers and one blank.
bool parseId(int* parentId, int* id, const char* line, int length);
bool WriteDrafConfig(const char* path);
bool ReadDrafConfig(const char* path);
bool WriteUtasConfig(const char* path);
bool ReadUtasConfig(const char* path);

int isDirectoryExists(const char* path);
// Creates the folder (mode 0777 less the umask). On failure prints the system's reason after
// "Error creating directory" and returns false; the program goes on.
bool createDirectory(const char* path);

// Saves the state into folder, creating the folder when missing. True when the five files are
// in place; on any failure the folder keeps what it held before and a line says so.
bool SIMPAN(Word folder);
// Loads the state from folder. True when it was loaded; false when it was refused (one line
// says why, and the state is as it was). Rebuilds the friend graph and the request queues after
// every load; the logged-in user is left to the caller.
bool MUAT(Word folder);
