// Where the console scanner's bytes come from, and the line editor. From a pipe or a file:
// standard input read with read(2), byte for byte. When standard input and output are both
// terminals: one line at a time from a line editor (libedit or GNU readline, whichever the build
// found), handed over with its line feed, with editing keys, an in-memory history and Tab
// completion; without one, from the terminal's own line discipline. A secret never goes through
// the editor.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "text/inputkind.hpp"

// Reads the next bytes of the console (descriptor fd) into dst: 0 at the end of input,
// READ_CANCELLED (text/terminal) when Ctrl-C cancelled. At a terminal the bytes come as whole
// inputs: the typed lines up to the last end mark ';' typed; what follows it stays pending (shown
// under the next prompt, a line of its own "... " after it) until an end mark comes. A secret is
// read straight from the terminal, never through the editor.
ssize_t readConsoleBytes(int fd, char* dst, size_t cap, bool secret);
// Looks again at what standard input and output are at the next read (a harness has given them
// new files).
void resetConsoleSource();

// The library that edits lines on a terminal ("libedit", "GNU readline"), or null when the
// build has none.
const char* lineEditorLibrary();

// Drops what was typed and not yet read (Ctrl-C cancelled it).
void lineEditorDropInput();
// Records one whole input, up to its end mark, in the history of its kind (commands apart from
// the answers of other prompts; a secret never). A value's line ends become single blanks.
void lineEditorRemember(InputKind kind, const char* s, size_t n);
// Wipes the editor's copies of the bytes already handed over.
void lineEditorWipeLine();

// What Tab offers at the text before the cursor. `candidates` sets *from to the offset in
// `before` where the word being completed starts and calls offer for each whole word that may
// stand there and fits what is typed of it (the completer decides how: a keyword may be started
// in small letters); `form` gives the form of the arguments of the command being typed, or null.
struct LineCompletion {
    void (*candidates)(const char* before, int length, int* from,
                       void (*offer)(const char* word, int length));
    const char* (*form)(const char* before, int length);
};
void setLineCompletion(const LineCompletion& completion);
