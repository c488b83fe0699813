// Loading a folder from the shell: whether a folder the user names exists, and a load during a
// session, which keeps the logged-in user only when the loaded folder knows him.
#pragma once

#include "text/wordmachine.hpp"

// True when the folder names an existing directory.
bool isFolderExists(const Word& folder);
// MUAT typed at the prompt: a missing folder is refused with a message; after a load the
// logged-in user goes on from his loaded record, or is logged out when the folder lacks him.
void loadFolderInSession(const Word& folder);
