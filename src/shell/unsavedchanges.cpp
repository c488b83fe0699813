#include "shell/unsavedchanges.hpp"

#include <cstdio>

#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/terminal.hpp"

namespace {

// The count of changes at the last load or save, when one succeeded.
unsigned long long savedCount;
bool haveSavedCount;

}  // namespace

void rememberSavedState() {
    savedCount = stateChangeCount();
    haveSavedCount = true;
}

bool hasUnsavedChanges() {
    return !haveSavedCount || stateChangeCount() != savedCount;
}

bool confirmEndWithUnsavedChanges() {
    if (!isConsoleTerminal() || !hasUnsavedChanges())
        return true;
    dropRestOfInput();
    puts("Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)");
    return tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_TIDAK;
}
