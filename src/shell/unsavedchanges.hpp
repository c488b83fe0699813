// Whether the state holds changes not yet saved: a digest of the bytes a save would write now,
// against the digest of what it would have written at the last load or save. Only a session at a
// terminal asks before it ends, so only there is the digest taken.
#pragma once

// After a load or a save that succeeded.
void rememberSavedState();
// True when a save now would write other files than the last load or save did.
bool hasUnsavedChanges();
// TUTUP_PROGRAM at a terminal with changes not yet saved asks once whether to end anyway; true
// when the program ends (YA, or the end of input), false to go back to the prompt.
bool confirmEndWithUnsavedChanges();
