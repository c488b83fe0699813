#include "shell/unsavedchanges.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "friends/graf_teman.hpp"
#include "persistence/configfiles.hpp"
#include "state/globalvar.hpp"
#include "text/answers.hpp"
#include "text/terminal.hpp"

namespace {

// The digest of the last load or save, when one was taken.
uint64_t savedDigest;
bool haveSavedDigest;

constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

void hashBytes(uint64_t* h, const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        *h ^= static_cast<unsigned char>(s[i]);
        *h *= FNV_PRIME;
    }
}

// The digest of the files a save would write now; false when they cannot be written.
bool stateDigest(uint64_t* out) {
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    // The writers write files: they run into a scratch folder of the user's own, gone at once.
    const char* base = getenv("TMPDIR");
    std::string scratch =
        std::string(base != nullptr && base[0] != '\0' ? base : P_tmpdir) + "/ciprik_digest_XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr)
        return false;
    uint64_t h = FNV_OFFSET;
    bool ok = true;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        std::string path = configPath(scratch, c.file);
        ok = ok && c.write(path.c_str());
        FILE* f = ok ? fopen(path.c_str(), "rb") : nullptr;
        ok = ok && f != nullptr;
        char buf[4096];
        size_t n;
        while (f != nullptr && (n = fread(buf, 1, sizeof buf, f)) > 0) hashBytes(&h, buf, n);
        // The end of each file counts, so bytes cannot move from one file to the next unseen.
        hashBytes(&h, "\0", 1);
        if (f != nullptr)
            fclose(f);
        unlink(path.c_str());
    }
    rmdir(scratch.c_str());
    *out = h;
    return ok;
}

}  // namespace

void rememberSavedState() {
    if (!isConsoleTerminal())
        return;
    haveSavedDigest = stateDigest(&savedDigest);
}

bool hasUnsavedChanges() {
    uint64_t now;
    // A state whose files cannot be made cannot be compared: better to ask than to lose it.
    return !haveSavedDigest || !stateDigest(&now) || now != savedDigest;
}

bool confirmEndWithUnsavedChanges() {
    if (!isConsoleTerminal() || !hasUnsavedChanges())
        return true;
    dropRestOfInput();
    puts("Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)");
    return tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_TIDAK;
}
