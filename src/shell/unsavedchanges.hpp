// Whether the state holds changes not yet saved: the count of changes the commands noted, against
// the count at the last load or save. Only a session at a terminal asks before it ends.
#pragma once

// After a load or a save that succeeded.
void rememberSavedState();
// True when the state has changed since the last load or save (or none succeeded yet).
bool hasUnsavedChanges();
// TUTUP_PROGRAM at a terminal with changes not yet saved asks once whether to end anyway; true
// when the program ends (YA, or the end of input), false to go back to the prompt.
bool confirmEndWithUnsavedChanges();
