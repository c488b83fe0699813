// Ctrl-C at a terminal while the program works rather than reads (a wait for another session's
// lock, a long load, a long listing): the signal only marks the request, and the long operation
// looks at the mark between its steps, stops, and leaves the state as it was.
#pragma once

// Marks a cancel; safe inside a signal handler.
void requestCancel() noexcept;
// True once a cancel was requested and not yet taken.
bool cancelRequested() noexcept;
// Takes the request: the command loop, back at the prompt, starts with none pending.
void clearCancel() noexcept;
