// The question before a save over another session's save: a session that loaded or saved a
// folder, and finds that another session has saved it since, asks before it overwrites it.
#pragma once

#include "persistence/folderlock.hpp"

// True when the save may go on, holding the folder's lock. Asks "Folder X telah diubah oleh sesi
// lain sejak dimuat. Timpa? (YA/TIDAK)" when the folder's generation is not the one this session
// remembers; the lock is given back while the question waits and taken again after it. TIDAK (or
// the end of input) prints that nothing was saved and gives false.
bool confirmOverwrite(FolderLock* lock, const char* folder);
