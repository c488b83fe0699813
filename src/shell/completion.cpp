#include "shell/completion.hpp"

#include <cstring>

#include "shell/commandloop.hpp"
#include "shell/commandtable.hpp"
#include "state/globalvar.hpp"
#include "text/lineeditor.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The command being typed: it starts after the last end mark before the cursor.
struct Typed {
    int keywordStart;
    int keywordEnd;    // the end of the first word
    bool pastKeyword;  // a blank follows the first word
    int argumentStart;
};

Typed parse(const char* before, int length) {
    Typed t;
    int start = length;
    while (start > 0 && before[start - 1] != ';') start--;
    while (start < length && isBlank(before[start])) start++;
    t.keywordStart = start;
    int end = start;
    while (end < length && !isBlank(before[end])) end++;
    t.keywordEnd = end;
    t.pastKeyword = end < length;
    int arg = end;
    while (arg < length && isBlank(before[arg])) arg++;
    t.argumentStart = arg;
    return t;
}

const Command* typedCommand(const char* before, const Typed& t) {
    int slot = findCommand(stringToWord(before + t.keywordStart, t.keywordEnd - t.keywordStart));
    return slot >= 0 ? &COMMAND_TABLE[slot] : nullptr;
}

void candidates(const char* before, int length, int* from,
                void (*offer)(const char* word, int length)) {
    Typed t = parse(before, length);
    if (!t.pastKeyword) {
        *from = t.keywordStart;
        for (int slot = 0; slot < KEYWORD_COUNT; slot++)
            offer(COMMAND_TABLE[slot].keyword,
                  static_cast<int>(strlen(COMMAND_TABLE[slot].keyword)));
        return;
    }
    const Command* c = typedCommand(before, t);
    *from = t.argumentStart;
    if (c == nullptr || c->args != ArgKind::Name)
        return;
    // A name read from a file may hold controls: the list shows it as every name is shown.
    char shown[visibleTextCap(NMax)];
    for (int i = 0; i < banyakPengguna; i++) {
        const Word& name = dataPengguna.contents[i].nama;
        size_t n = appendVisibleText(shown, name.chars, static_cast<size_t>(name.length));
        offer(shown, static_cast<int>(n));
    }
}

const char* form(const char* before, int length) {
    Typed t = parse(before, length);
    if (!t.pastKeyword)
        return nullptr;
    const Command* c = typedCommand(before, t);
    return c != nullptr ? c->form : nullptr;
}

}  // namespace

void installCommandCompletion() {
    setLineCompletion(LineCompletion{candidates, form});
}
