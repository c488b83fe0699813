// A count of the changes made to the saved state: every command that changes what a save would
// write notes it where the change is made, so that the session can tell whether the state holds
// changes not yet saved without writing the state anywhere.
#pragma once

// Notes one change of the saved state (a user, a profile, a friendship or request, a tweet, a
// reply, a draft, a thread). A change undone by a later one is still a change.
void noteStateChange();
// The changes noted since the program started; only compared for equality.
unsigned long long stateChangeCount();
