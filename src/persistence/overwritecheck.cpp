#include "persistence/overwritecheck.hpp"

#include <cstdio>

#include "text/answers.hpp"

bool confirmOverwrite(FolderLock* lock, const char* folder) {
    uint64_t accepted;
    if (!lock->remembered(&accepted))
        return true;
    // Another session may save again while the question waits: then it is asked again. A
    // folder without a generation has had no save since it was made: a save always leaves one.
    for (uint64_t now = lock->generation(); now != accepted && now != 0; now = lock->generation()) {
        accepted = now;
        lock->release();
        fputs("Folder ", stdout);
        fputs(folder, stdout);
        puts(" telah diubah oleh sesi lain sejak dimuat. Timpa? (YA/TIDAK)");
        if (tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_YA) {
            fputs("Penyimpanan dibatalkan. Isi folder ", stdout);
            fputs(folder, stdout);
            puts(" tidak diubah.");
            return false;
        }
        lock->acquire(folder);
    }
    return true;
}
