// What the fuzz targets share: a scratch directory of their own, the sample state they start
// from, standard input fed from a buffer, a guard that keeps SIMPAN and MUAT inside the scratch
// directory, and a digest of the whole global state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/wordmachine.hpp"

namespace fuzz {

// Makes a scratch directory for this process (removed at exit), mutes standard output (set
// CIPRIK_FUZZ_SHOW_OUTPUT to keep it) and fills the keyword table. Call once.
void initProcess();

// Each input runs inside the scratch directory: wipeScratch empties it and changes into it,
// enterScratch only changes into it, leaveScratch goes back to where the process started (so
// that libFuzzer finds the next input file named relative to it).
void wipeScratch();
void enterScratch();
void leaveScratch();

// Writes the sample state (fuzz/state) into the folder `name` of the scratch directory and
// makes it the global state: loaded with MUAT the first time (aborting when it does not load,
// since then no input can be judged), rebuilt from a copy of that load afterwards, which is much
// cheaper (set CIPRIK_FUZZ_REAL_LOAD to load it every time).
void loadSample(const char* name);

// MUAT and SIMPAN of a folder named by a C string; muat gives MUAT's result.
bool muat(const char* folder);
void simpan(const char* folder);

// Makes `input` the whole of standard input and forgets an earlier end of input.
void feedStdin(const uint8_t* data, size_t size);

// Rewrites the folder argument of every SIMPAN or MUAT in the script that is absolute or holds
// "..": the program accepts such names, but a fuzz target must stay in its scratch directory.
// Conservative: every occurrence of the two words is treated as a command.
std::string guardFolders(const uint8_t* data, size_t size);

// Keeps at most `maxInputs` inputs (';'-ended) of a script: the bound on work per fuzz input.
std::string boundInputs(const std::string& script, int maxInputs);

// A text form of the whole global state: every list, tree, stack, queue, matrix and counter
// (describeState of the shell).
std::string stateDigest();

bool writeFile(const std::string& path, const std::string& content);
bool readFile(const std::string& path, std::string* content);
void removeTree(const std::string& path);

// Prints a message on standard error and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, const std::string& detail = "");

// The configuration files of a folder as one text, each after a line "--- <name>"; a
// missing file reads "<missing>" and clears *complete when given.
std::string folderFiles(const std::string& folder, bool* complete = nullptr);

// Inputs (';'-ended) run per fuzz input of a command script: enough for a session of a few dozen
// commands with their answers, and a bound on the time one input takes.
constexpr int MAX_SCRIPT_INPUTS = 120;

// Loads the sample state and runs the command loop over a script made of the input (outside
// folder names rewritten, at most maxInputs ';'-ended inputs).
void runScriptOnSample(const uint8_t* data, size_t size, int maxInputs = MAX_SCRIPT_INPUTS);

}  // namespace fuzz
