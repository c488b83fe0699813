// The command table: one row per command keyword, in the slot order of KeyWords, saying how
// the loop reads the command's arguments, whether it needs a login and which handler runs it.
// Everything about a command follows from its row; the keyword table is filled from it too.
#pragma once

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
    const char* summary;                // what it does, in one short line of the help
    void (*run)(const CommandArgs& a);  // null for the command that ends the program
};

constexpr int KEYWORD_COUNT = 28;

// One row per keyword, in the slot order of KeyWords; its definition checks the count.
extern const Command COMMAND_TABLE[];
