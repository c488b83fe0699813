// The save and load commands: SIMPAN writes the state into a configuration folder, MUAT
// replaces the state with a folder's, and the two small folder operations they use. The files
// of a folder and their formats are in configfiles.hpp.
#pragma once

#include "text/wordmachine.hpp"

// The longest folder name: the folder and its longest file part must fit in a Word.
constexpr int FOLDER_NAME_MAX = 264;

int isDirectoryExists(const char* path);
// Creates the folder, its owner's only (it will hold the password hashes). On failure prints
// the system's reason after "Error creating directory" and returns false; the program goes on.
bool createDirectory(const char* path);

// Saves the state into folder, creating the folder when missing. True when the files are in
// place; on any failure the folder keeps what it held before and a line says so.
bool SIMPAN(Word folder);
// Loads the state from folder. True when it was loaded; false when it was refused (one line
// says why, and the state is as it was). A folder with none of the files loads as the empty
// state; one with some but not all of them is refused. Rebuilds the friend graph and the request
// queues after every load; the logged-in user is left to the caller.
bool MUAT(Word folder);
