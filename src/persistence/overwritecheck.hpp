// What this session knows of the folders it loaded or saved, and the questions that keep one
// session's save from overwriting another's unseen. Each folder is remembered by the name typed
// and by the folder's device and inode, with the generation it held then (folderlock.hpp); a
// folder found again under either, holding another generation, was saved by another session
// since, also when the folder or its lock file was removed and made anew.
#pragma once

#include <cstdint>
#include <string>

#include "persistence/folderdir.hpp"
#include "persistence/folderlock.hpp"

// After a load or a save of the folder open as dir under that name: it held generation gen.
void rememberFolder(const std::string& name, const FolderDir& dir, uint64_t gen) noexcept;
// Forgets every folder, as a new session starts (for the tests).
void forgetFolderGenerations() noexcept;

// True when the save may go on, holding the folder's lock again. Asks "Folder X telah diubah oleh
// sesi lain sejak dimuat. Timpa? (YA/TIDAK)" when the folder holds a generation other than the
// one this session remembers for it; at a terminal, a folder this session never loaded nor saved
// that holds a saved state asks "Folder X berisi data lain yang belum dimuat. Timpa? (YA/TIDAK)"
// first. The lock is given back while a question waits and taken again after it. TIDAK (or the
// end of input) prints that nothing was saved and gives false; so does a lock not taken again.
bool confirmOverwrite(FolderLock* lock, const FolderDir& dir, const std::string& name);

// At a terminal, before a prompt: when another session has saved the folder this session loaded
// or saved last since then, says so once ("Folder X telah diubah oleh sesi lain. Ketik MUAT X;
// untuk memuat perubahannya."). Looks only at the lock file's generation.
void announceOtherSessionSave();
