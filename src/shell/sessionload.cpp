#include "shell/sessionload.hpp"

#include <cstdio>
#include <cstdlib>

#include "persistence/load.hpp"
#include "shell/unsavedchanges.hpp"
#include "state/globalvar.hpp"
#include "text/answers.hpp"
#include "text/terminal.hpp"
#include "text/wordoperations.hpp"
#include "users/sesi.hpp"

bool isFolderExists(const Word& folder) {
    char* path = wordToString(folder);
    bool exists = path != nullptr && isDirectoryExists(path) == 1;
    free(path);
    return exists;
}

bool loadNamedFolder(const Word& folder) {
    if (!isFolderExists(folder)) {
        puts("Tidak ada folder yang dimaksud!");
        return false;
    }
    if (!MUAT(folder))
        return false;
    rememberSavedState();
    return true;
}

// At a terminal a load over changes not yet saved asks first: they would be gone.
static bool mayLoadOverUnsavedChanges(const Word& folder) {
    if (!isConsoleTerminal() || !isFolderExists(folder) || !hasUnsavedChanges())
        return true;
    printf("Ada perubahan yang belum disimpan. Tetap memuat folder ");
    PrintWord(folder);
    puts("? (YA/TIDAK)");
    return tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) == JAWAB_YA;
}

void loadFolderInSession(const Word& folder) {
    if (!mayLoadOverUnsavedChanges(folder))
        return;
    if (!loadNamedFolder(folder) || !isLoggedIn)
        return;
    // The old records are gone with the old table: the session goes on only for a user the
    // loaded folder knows too, from that user's loaded record.
    if (slotCurrentPengguna() != nullptr) {
        syncCurrentPengguna();
        return;
    }
    isLoggedIn = false;
    currentPengguna.nama.length = 0;
    currentPengguna.draf = nullptr;
    puts("Pengguna yang sedang masuk tidak ada pada data yang dimuat, Anda telah keluar.");
}
