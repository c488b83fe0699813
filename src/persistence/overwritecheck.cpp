#include "persistence/overwritecheck.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "persistence/configfiles.hpp"
#include "text/answers.hpp"
#include "text/terminal.hpp"
#include "text/visibletext.hpp"

namespace {

constexpr int REMEMBERED_FOLDERS = 16;

// A folder this session loaded or saved, with the generation it saw there last; the entry used
// longest ago makes room for a new one.
struct Remembered {
    char name[FolderDir::FOLDER_PREFIX_CAP];
    size_t nameLength;
    dev_t dev;
    ino_t ino;
    uint64_t gen;
    uint64_t announced;  // the other session's generation already announced
    unsigned long long used;
};
Remembered rememberedFolders[REMEMBERED_FOLDERS];
int rememberedCount = 0;
unsigned long long rememberClock = 0;
int lastFolder = -1;

bool sameName(const Remembered& r, const std::string& name) {
    return r.nameLength == name.size() && memcmp(r.name, name.data(), name.size()) == 0;
}

// The folder remembered under that name, or else as that folder under another name.
int findFolder(const std::string& name, const FolderDir& dir) {
    for (int i = 0; i < rememberedCount; i++)
        if (sameName(rememberedFolders[i], name))
            return i;
    for (int i = 0; i < rememberedCount; i++)
        if (rememberedFolders[i].dev == dir.identity().st_dev &&
            rememberedFolders[i].ino == dir.identity().st_ino)
            return i;
    return -1;
}

// Whether the folder holds a state that a save would replace: a generation, or any of the files.
bool holdsSavedState(const FolderLock& lock, const FolderDir& dir) {
    if (lock.generation() != 0)
        return true;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        struct stat st;
        if (fstatat(dir.fd(), c.name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            return true;
    }
    return false;
}

// Asks the question, the lock given back meanwhile; true for YA, with the lock taken again.
bool askToOverwrite(FolderLock* lock, const FolderDir& dir, const std::string& name,
                    const char* question) {
    lock->release();
    fputs("Folder ", stdout);
    printFolder(name);
    puts(question);
    if (tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_YA) {
        printSaveCancelled(name);
        return false;
    }
    return lockFolder(lock, dir.fd(), name, LockFor::Save);
}

}  // namespace

void rememberFolder(const std::string& name, const FolderDir& dir, uint64_t gen) noexcept {
    if (name.size() >= FolderDir::FOLDER_PREFIX_CAP)
        return;
    int slot = findFolder(name, dir);
    if (slot < 0 && rememberedCount < REMEMBERED_FOLDERS)
        slot = rememberedCount++;
    if (slot < 0) {
        slot = 0;
        for (int i = 1; i < REMEMBERED_FOLDERS; i++) {
            if (rememberedFolders[i].used < rememberedFolders[slot].used)
                slot = i;
        }
    }
    Remembered& r = rememberedFolders[slot];
    memcpy(r.name, name.data(), name.size());
    r.name[name.size()] = '\0';
    r.nameLength = name.size();
    r.dev = dir.identity().st_dev;
    r.ino = dir.identity().st_ino;
    r.gen = gen;
    r.announced = 0;
    r.used = ++rememberClock;
    lastFolder = slot;
}

void forgetFolderGenerations() noexcept {
    rememberedCount = 0;
    lastFolder = -1;
}

bool confirmOverwrite(FolderLock* lock, const FolderDir& dir, const std::string& name) {
    int slot = findFolder(name, dir);
    uint64_t accepted;
    if (slot >= 0) {
        accepted = rememberedFolders[slot].gen;
    } else {
        // Piped input saves as it always did; a person at a terminal is asked once.
        if (!isConsoleTerminal() || !holdsSavedState(*lock, dir))
            return true;
        accepted = lock->generation();
        if (!askToOverwrite(lock, dir, name,
                            " berisi data lain yang belum dimuat. Timpa? (YA/TIDAK)"))
            return false;
    }
    // Another session may save again while the question waits: then it is asked again. A
    // folder without a generation has had no save since it was made: a save always leaves one.
    for (uint64_t now = lock->generation(); now != accepted && now != 0; now = lock->generation()) {
        accepted = now;
        if (!askToOverwrite(lock, dir, name,
                            " telah diubah oleh sesi lain sejak dimuat. Timpa? (YA/TIDAK)"))
            return false;
    }
    return true;
}

void announceOtherSessionSave() {
    if (lastFolder < 0 || !isConsoleTerminal())
        return;
    Remembered& r = rememberedFolders[lastFolder];
    uint64_t now = peekFolderGeneration(r.name);
    if (now == 0 || now == r.gen || now == r.announced)
        return;
    r.announced = now;
    fputs("Folder ", stdout);
    printVisibleText(stdout, r.name, r.nameLength);
    fputs(" telah diubah oleh sesi lain. Ketik MUAT ", stdout);
    printVisibleText(stdout, r.name, r.nameLength);
    puts("; untuk memuat perubahannya.");
}
