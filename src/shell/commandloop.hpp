// The command loop of ciprik: one command word per turn after the >>> prompt, found in the
// command table, its arguments read and checked, the rest of the input dropped, the login
// tested, and the handler called.
#pragma once

#include "shell/inisialisasiperintah.hpp"
#include "text/wordmachine.hpp"

enum class ArgKind {
    None,
    Number,      // one int
    TwoNumbers,  // two ints
    Name,        // the rest of the input's words, joined by single blanks
    Folder,      // one word
};

struct CommandArgs {
    int number1;
    int number2;
    Word text;  // the name or the folder
};

struct Command {
    const char* keyword;
    ArgKind args;
    bool needsLogin;
    const char* form;                   // shown for a missing or malformed argument
    void (*run)(const CommandArgs& a);  // null for the command that ends the program
};

// One entry per keyword, in the slot order of KeyWords.
extern const Command COMMAND_TABLE[KEYWORD_COUNT];

// The slot of a command keyword (0 to KEYWORD_COUNT - 1), or -1 for any other word, the
// filler NULL included.
int findCommand(Word w);

// A number argument: an optional '-' and one or more digits whose value fits an int.
bool parseNumberWord(Word w, int* out);

// Reads and runs turns until TUTUP_PROGRAM or the end of standard input. Needs the keyword
// table and a loaded folder.
void runCommandLoop();
