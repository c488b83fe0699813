// The command loop of ciprik: one command word per turn after the >>> prompt, found in the
// command table, its arguments read and checked, the rest of the input dropped, the login
// tested, and the handler called.
#pragma once

#include "shell/commandtable.hpp"
#include "text/wordmachine.hpp"

// The slot of a command keyword (0 to KEYWORD_COUNT - 1), or -1 for any other word, the
// filler NULL included.
int findCommand(Word w);

// Reads and runs turns until TUTUP_PROGRAM or the end of standard input. Needs the keyword
// table and a loaded folder.
void runCommandLoop();
