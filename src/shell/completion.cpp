#include "shell/completion.hpp"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "shell/commandloop.hpp"
#include "shell/commandtable.hpp"
#include "state/globalvar.hpp"
#include "text/inputkind.hpp"
#include "text/lineeditor.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The input being typed: it starts after the last end mark before the cursor.
int inputStart(const char* before, int length) {
    int start = length;
    while (start > 0 && before[start - 1] != ';') start--;
    while (start < length && isBlank(before[start])) start++;
    return start;
}

// The word under the cursor: it starts after the last blank or end mark.
int wordStart(const char* before, int length) {
    int start = length;
    while (start > 0 && !isBlank(before[start - 1]) && before[start - 1] != ';') start--;
    return start;
}

// The command being typed at `>>> `.
struct Typed {
    int keywordStart;
    int keywordEnd;    // the end of the first word
    bool pastKeyword;  // a blank follows the first word
    int argumentStart;
};

Typed parse(const char* before, int length) {
    Typed t;
    int start = inputStart(before, length);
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

using Offer = void (*)(const char* word, int length);

// Keywords are written in capitals, but a person who starts one in small letters means it too.
void offerKeywords(const char* typed, int typedLength, Offer offer) {
    for (int slot = 0; slot < KEYWORD_COUNT; slot++) {
        const char* keyword = COMMAND_TABLE[slot].keyword;
        int n = static_cast<int>(strlen(keyword));
        if (n >= typedLength && strncasecmp(keyword, typed, static_cast<size_t>(typedLength)) == 0)
            offer(keyword, n);
    }
}

// Names are whole, blanks and all: "dodi s" completes to "dodi santoso". A name read from a
// file may hold controls: it is offered as every name is shown.
void offerNames(const char* typed, int typedLength, Offer offer) {
    char shown[visibleTextCap(NMax)];
    for (int i = 0; i < banyakPengguna; i++) {
        const Word& name = dataPengguna.contents[i].nama;
        int n = static_cast<int>(
            appendVisibleText(shown, name.chars, static_cast<size_t>(name.length)));
        if (n >= typedLength && memcmp(shown, typed, static_cast<size_t>(typedLength)) == 0)
            offer(shown, n);
    }
}

bool isFolder(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The folders whose path starts with what is typed, each with its '/', as a shell offers them.
void offerFolders(const char* typed, int typedLength, Offer offer) {
    constexpr int PATH_CAP = 1024;
    if (typedLength >= PATH_CAP / 2)
        return;
    int slash = typedLength;
    while (slash > 0 && typed[slash - 1] != '/') slash--;
    char folder[PATH_CAP];
    if (slash == 0) {
        snprintf(folder, sizeof folder, ".");
    } else {
        memcpy(folder, typed, static_cast<size_t>(slash));
        folder[slash] = '\0';
    }
    DIR* d = opendir(folder);
    if (d == nullptr)
        return;
    const char* prefix = typed + slash;
    size_t prefixLength = static_cast<size_t>(typedLength - slash);
    while (struct dirent* e = readdir(d)) {
        const char* name = e->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        // Hidden folders only when their dot is typed, as a shell does.
        if (name[0] == '.' && (prefixLength == 0 || prefix[0] != '.'))
            continue;
        if (strncmp(name, prefix, prefixLength) != 0)
            continue;
        // A folder is read as one word: a name with a blank or an end mark cannot be typed.
        if (strpbrk(name, " \t\n\r;") != nullptr)
            continue;
        char path[PATH_CAP];
        int n = snprintf(path, sizeof path, "%.*s%s/", slash, typed, name);
        if (n <= 0 || n >= PATH_CAP)
            continue;
        path[n - 1] = '\0';
        bool folderHere = isFolder(path);
        path[n - 1] = '/';
        if (folderHere)
            offer(path, n);
    }
    closedir(d);
}

void candidates(const char* before, int length, int* from, Offer offer) {
    switch (currentInputKind()) {
        case InputKind::Folder:
            *from = wordStart(before, length);
            offerFolders(before + *from, length - *from, offer);
            return;
        case InputKind::Name:
            *from = inputStart(before, length);
            offerNames(before + *from, length - *from, offer);
            return;
        case InputKind::Command:
            break;
        default:
            // Inside a text or an answer Tab completes nothing.
            *from = length;
            return;
    }
    Typed t = parse(before, length);
    if (!t.pastKeyword) {
        *from = t.keywordStart;
        offerKeywords(before + *from, length - *from, offer);
        return;
    }
    const Command* c = typedCommand(before, t);
    *from = t.argumentStart;
    if (c == nullptr)
        return;
    if (c->args == ArgKind::Name) {
        offerNames(before + *from, length - *from, offer);
    } else if (c->args == ArgKind::Folder) {
        *from = wordStart(before, length);
        if (*from == t.argumentStart)
            offerFolders(before + *from, length - *from, offer);
    }
}

const char* form(const char* before, int length) {
    if (currentInputKind() != InputKind::Command)
        return nullptr;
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
