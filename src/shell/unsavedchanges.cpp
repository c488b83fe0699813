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
    // After Ctrl-D at a question inside a command, the prompt of the read that found the input
    // ended is on the screen.
    showOutputBeforeRead();
    moveToFreshLine();
    puts("Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)");
    return tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_TIDAK;
}
