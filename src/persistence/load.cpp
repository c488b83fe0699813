#include "persistence/load.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "persistence/atomicsave.hpp"
#include "persistence/configfiles.hpp"
#include "persistence/configline.hpp"
#include "persistence/folderdir.hpp"
#include "persistence/folderlock.hpp"
#include "persistence/overwritecheck.hpp"
#include "persistence/savefile.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "text/terminal.hpp"

namespace {

void refuseLoadForMemory() {
    puts("Pemuatan dibatalkan: memori tidak cukup.");
}

void printCountdown() {
    for (int i = 1; i <= 3; i++) printf("%d...\n", i);
}

bool readFolder(const std::string& folder) {
    for (const ConfigFileEntry& c : CONFIG_FILES)
        if (!c.read(configPath(folder, c.file).c_str()))
            return false;
    return true;
}

// Whether the path names anything, following links.
bool pathExists(const std::string& path) {
    struct stat st;
    return statFolderEntry(path.c_str(), &st, true) == 0;
}

// Folder names are used as they were typed; only a name that no path could hold is refused.
bool isFolderNameUsable(const Word& folder) {
    if (folder.length > FOLDER_NAME_MAX) {
        printf("Nama folder terlalu panjang: paling banyak %d karakter.\n", FOLDER_NAME_MAX);
        return false;
    }
    if (memchr(folder.chars, '\0', static_cast<size_t>(folder.length)) != nullptr) {
        puts("Nama folder tidak boleh memuat karakter NUL.");
        return false;
    }
    // A tab or an escape in a folder's name is a typing slip that would make a folder nobody
    // can name again at the prompt.
    for (int i = 0; i < folder.length; i++) {
        unsigned char c = static_cast<unsigned char>(folder.chars[i]);
        if (c < 0x20 || c == 0x7f) {
            puts("Nama folder tidak boleh memuat karakter kendali.");
            return false;
        }
    }
    return true;
}

// The load transaction. The old state is moved out whole, so that no reader can grow, free or
// reuse what it holds; the readers build the new state (a folder without files gives the empty
// one); the friend graph and the request queues are rebuilt from the loaded matrices. Then the
// new state stays and the old one is released, or, when anything was refused, the new one is
// released and the old one moved back. The logged-in user is left as it was.
bool loadState(const std::string& dir, bool emptyFolder) {
    std::unique_ptr<StateSnapshot> old(new (std::nothrow) StateSnapshot);
    if (!old) {
        refuseLoadForMemory();
        return false;
    }
    moveStateOut(old.get());
    bool loaded;
    if (emptyFolder) {
        loaded = buildEmptyLoadedState();
        if (!loaded)
            refuseLoadForMemory();
    } else {
        try {
            loaded = readFolder(dir);
        } catch (const std::bad_alloc&) {
            refuseLoadForMemory();
            loaded = false;
        }
    }
    if (loaded) {
        CreateGrafTeman(&dataTeman);
        loaded = initializeFriendRequests();
        if (!loaded)
            refuseLoadForMemory();
    }
    if (loaded) {
        releaseState(old.get());
    } else {
        releaseSavedGlobals();
        moveStateIn(old.get());
    }
    return loaded;
}

void refuseSave(const std::string& folder) {
    fputs("Penyimpanan gagal! Isi folder ", stdout);
    printFolder(folder);
    puts(" tidak diubah.");
}

// Whether a set of files reads whole with the loader's readers, each from its temporary file
// where useTemp says so; the state is as it was afterwards, and nothing is printed.
bool setReadsWhole(const std::string& folder, const bool useTemp[CONFIG_FILE_COUNT]) {
    std::unique_ptr<StateSnapshot> old(new (std::nothrow) StateSnapshot);
    if (!old)
        return false;
    moveStateOut(old.get());
    setConfigRefusalsQuiet(true);
    bool whole = true;
    try {
        for (const ConfigFileEntry& c : CONFIG_FILES) {
            std::string path =
                useTemp[c.file] ? configTempPath(folder, c.file) : configPath(folder, c.file);
            if (!c.read(path.c_str())) {
                whole = false;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        whole = false;
    }
    setConfigRefusalsQuiet(false);
    releaseSavedGlobals();
    moveStateIn(old.get());
    return whole;
}

}  // namespace

int isDirectoryExists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

bool createDirectory(const char* path) {
    // The folder holds password hashes: only its owner may look inside.
    if (mkdir(path, 0700) == 0)
        return true;
    showOutputSoFar();
    perror("Error creating directory");
    return false;
}

namespace {

// A folder this save made is itself an entry of the folder above it: that entry is made durable
// too, or a crash after the success line could take the whole folder with it. A folder above
// that cannot be opened (not readable) cannot be synced and is left as it is.
bool syncParentFolder(const FolderDir& folder) {
    int parent = openat(folder.fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return true;
    bool ok = syncFd(parent);
    return close(parent) == 0 && ok;
}

// Everything of a save that needs the folder's lock, which the caller holds.
bool saveHoldingLock(FolderLock* lock, const FolderDir& folder, const std::string& dir) {
    if (!confirmOverwrite(lock, folder, dir))
        return false;
    // A commit that a kill interrupted is finished first, so no old mark can vouch for the
    // temporary files written below.
    if (!recoverSaveFolder(folder.fd(), dir, setReadsWhole)) {
        refuseSave(dir);
        return false;
    }
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        if (!c.write(configTempPath(dir, c.file).c_str())) {
            removeSaveTemps(folder.fd());
            refuseSave(dir);
            return false;
        }
    }
    // The folder's new generation is written before the commit: should the commit not happen,
    // other sessions are asked once too often, never once too few.
    uint64_t generation;
    if (!lock->newGeneration(&generation)) {
        removeSaveTemps(folder.fd());
        refuseUnwritableLock(dir);
        return false;
    }
    rememberFolder(dir, folder, generation);
    switch (commitSaveFolder(folder.fd())) {
        case CommitResult::Done:
            puts("Penyimpanan telah berhasil dilakukan!");
            return true;
        case CommitResult::NotCommitted:
            puts("Gagal Membuat File :(");
            refuseSave(dir);
            return false;
        case CommitResult::Unfinished:
            fputs("Penyimpanan belum selesai: berkas di folder ", stdout);
            printFolder(dir);
            puts(" belum dapat diganti; pemuatan berikutnya akan menyelesaikannya.");
            return false;
        case CommitResult::Unsynced:
            fputs("Penyimpanan gagal! Folder ", stdout);
            printFolder(dir);
            puts(" tidak dapat disinkronkan ke disk; simpan sekali lagi.");
            return false;
    }
    return false;
}

bool saveInto(const Word& folder) {
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    if (!isFolderNameUsable(folder))
        return false;
    std::string dir(folder.chars, static_cast<size_t>(folder.length));

    bool created = false;
    if (isDirectoryExists(dir.c_str()) == 0) {
        // No blank before the name: the program's own line, which transcripts pin.
        fputs("Belum terdapat folder", stdout);
        printFolder(dir);
        fputs(". Akan dilakukan pembuatan folder ", stdout);
        printFolder(dir);
        puts(" terlebih dahulu.");
        puts("Mohon tunggu...");
        printCountdown();
        // Ending the program here would throw away every unsaved change; the save stops instead.
        if (!createDirectory(dir.c_str())) {
            fputs("Penyimpanan gagal! Folder ", stdout);
            printFolder(dir);
            puts(" tidak dapat dibuat.");
            return false;
        }
        created = true;
        fputs("Folder ", stdout);
        printFolder(dir);
        puts(" sudah berhasil dibuat.");
    }
    fputs("Anda akan melakukan penyimpanan di ", stdout);
    printFolder(dir);
    puts(".");
    puts("Mohon tunggu...");
    printCountdown();

    // The folder as it is now, for the whole save; the lock is held to its end, so no other
    // session sees or touches the files halfway.
    FolderDir opened;
    if (!opened.open(dir) || (created && !syncParentFolder(opened))) {
        refuseSave(dir);
        return false;
    }
    FolderLock lock;
    if (!lockFolder(&lock, opened.fd(), dir, LockFor::Save))
        return false;
    try {
        return saveHoldingLock(&lock, opened, dir);
    } catch (const std::bad_alloc&) {
        // The temporary files go while the lock is still held, so that they are never another
        // session's. Nothing of the commit allocates once its mark is written, so those left
        // here are never part of a committed set.
        removeSaveTemps(opened.fd());
        throw;
    }
}

}  // namespace

bool SIMPAN(Word folder) {
    // Out of memory anywhere in a save (a path, a walk's stack) ends the save, not the program.
    try {
        return saveInto(folder);
    } catch (const std::bad_alloc&) {
        puts("Penyimpanan gagal! Memori tidak cukup; isi folder tidak diubah.");
        return false;
    }
}

namespace {

bool loadFrom(const Word& folder) {
    if (!isFolderNameUsable(folder))
        return false;
    std::string dir(folder.chars, static_cast<size_t>(folder.length));
    fputs("Anda akan melakukan pemuatan dari ", stdout);
    printFolder(dir);
    puts(".");
    puts("Mohon tunggu...");
    printCountdown();

    FolderDir opened;
    if (isDirectoryExists(dir.c_str()) == 0 || !opened.open(dir)) {
        fputs("Pemuatan dibatalkan: folder ", stdout);
        printFolder(dir);
        puts(" tidak ada.");
        return false;
    }
    // Held to the end of the load: a save of another session is waited for, never undone.
    FolderLock lock;
    if (!lockFolder(&lock, opened.fd(), dir, LockFor::Load))
        return false;
    if (!recoverSaveFolder(opened.fd(), dir, setReadsWhole)) {
        fputs("Pemuatan dibatalkan: penyimpanan yang terputus di folder ", stdout);
        printFolder(dir);
        puts(" tidak dapat diselesaikan.");
        return false;
    }
    int present = 0;
    const ConfigFileEntry* firstMissing = nullptr;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        if (pathExists(configPath(dir, c.file))) {
            present++;
        } else if (firstMissing == nullptr) {
            firstMissing = &c;
        }
    }
    if (present != 0 && present != CONFIG_FILE_COUNT) {
        fputs("Pemuatan dibatalkan: berkas ", stdout);
        printFolder(configPath(dir, firstMissing->file));
        puts(" tidak ada.");
        return false;
    }

    bool loaded = loadState(dir, present == 0);
    if (loaded)
        rememberFolder(dir, opened, lock.generation());
    return loaded;
}

}  // namespace

bool MUAT(Word folder) {
    // Out of memory before the old state is moved out changes nothing; inside the load
    // transaction it is caught where the old state can be moved back.
    try {
        return loadFrom(folder);
    } catch (const std::bad_alloc&) {
        refuseLoadForMemory();
        return false;
    }
}
