// Loading a folder the user names from the shell, at start or during a session; a load during a
// session keeps the logged-in user only when the loaded folder knows him.
#pragma once

#include "text/wordmachine.hpp"

// True when the folder names an existing directory.
bool isFolderExists(const Word& folder);
// Loads a folder the user named, at start or in a session: a missing folder is refused with a
// message, a refused load has printed its own; true when loaded.
bool loadNamedFolder(const Word& folder);
// MUAT typed at the prompt: a missing folder is refused with a message; after a load the
// logged-in user goes on from his loaded record, or is logged out when the folder lacks him.
void loadFolderInSession(const Word& folder);
