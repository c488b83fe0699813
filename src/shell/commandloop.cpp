#include "shell/commandloop.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "persistence/overwritecheck.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "shell/unsavedchanges.hpp"
#include "state/globalvar.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/number.hpp"
#include "text/terminal.hpp"
#include "text/wordoperations.hpp"
#include "users/sesi.hpp"

namespace {

bool readNumberArgument(int* out) {
    Word w;
    return nextValueWord(&w) && parseInteger(w.chars, w.length, out);
}

bool readArguments(ArgKind kind, CommandArgs* a) {
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Number:
            return readNumberArgument(&a->number1);
        case ArgKind::TwoNumbers:
            return readNumberArgument(&a->number1) && readNumberArgument(&a->number2);
        // A line read for the argument still belongs to the command's input; it asks for the
        // argument's kind so that completion offers names or folders there.
        case ArgKind::Name:
            setInputKind(InputKind::Name);
            return joinValueWords(&a->text);
        case ArgKind::Folder:
            setInputKind(InputKind::Folder);
            return nextValueWord(&a->text);
    }
    return false;
}

bool isSameIgnoringCase(const Word& w, const char* keyword) {
    int n = static_cast<int>(strlen(keyword));
    if (w.length != n)
        return false;
    for (int i = 0; i < n; i++)
        if (toupper(static_cast<unsigned char>(w.chars[i])) != keyword[i])
            return false;
    return true;
}

// At a terminal a person whose input was not understood learns where the commands are, or that
// they are written in capitals. Piped input gets the answer alone, as it always has.
void helpWithUnknownInput(const Word& typed) {
    if (!isConsoleTerminal())
        return;
    for (int slot = 0; slot < KEYWORD_COUNT; slot++) {
        if (isSameIgnoringCase(typed, COMMAND_TABLE[slot].keyword)) {
            printf("Perintah ditulis dengan huruf besar: %s\n", COMMAND_TABLE[slot].keyword);
            return;
        }
    }
    puts("Tekan Tab dua kali untuk daftar perintah; ciprik --help untuk bantuan.");
}

}  // namespace

int findCommand(Word w) {
    for (int slot = 0; slot < KEYWORD_COUNT; slot++)
        if (isSameWord(w, KeyWords[slot]))
            return slot;
    return -1;
}

void runCommandLoop() {
    for (;;) {
        announceOtherSessionSave();
        // A command that Ctrl-C cancelled has given up where it stood; the next one starts here.
        takeInputCancel();
        Word command;
        bacaInput(&command);
        if (command.length == 0 && isInputEnded()) {
            if (isInputCancelled())
                continue;
            // Ctrl-D at a terminal ends the program as TUTUP_PROGRAM does, with its question.
            if (!reopenEndedInput() || (confirmEndWithUnsavedChanges() && !isInputCancelled()))
                return;
            putchar('\n');
            continue;
        }

        if (!isAKeyWord(command)) {
            dropRestOfInput();
            checkSpellingError(command);
            helpWithUnknownInput(command);
            putchar('\n');
            continue;
        }
        int slot = findCommand(command);
        if (slot < 0) {
            dropRestOfInput();
            puts("Input tidak dikenali!");
            helpWithUnknownInput(command);
            putchar('\n');
            continue;
        }
        const Command& entry = COMMAND_TABLE[slot];
        if (entry.run == nullptr) {
            if (confirmEndWithUnsavedChanges() && !isInputCancelled())
                return;
            putchar('\n');
            continue;
        }

        CommandArgs args{};
        bool argumentsOk = readArguments(entry.args, &args);
        dropRestOfInput();
        if (!argumentsOk)
            puts(entry.form);
        else if (!entry.needsLogin || !tolakBelumLogin())
            entry.run(args);
        putchar('\n');
    }
}
