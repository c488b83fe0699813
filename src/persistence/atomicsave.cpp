#include "persistence/atomicsave.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "persistence/filedigest.hpp"
#include "persistence/savefile.hpp"
#include "text/cancel.hpp"

namespace {
constexpr const char* COMMIT_MARK = "simpan.commit";
constexpr const char* MARK_HEADER = "ciprik simpan 2\n";
// The mark of an earlier version of the save, written once every temporary file was complete.
constexpr const char* OLD_MARK = "simpan\n";

// What a commit mark says of one file.
struct SetEntry {
    unsigned long long size;
    uint64_t digest;
};

// Whether anything (a file, a folder, a link, even a dangling one) has that name.
bool entryExists(int dir, const char* name) {
    struct stat st;
    return fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Reads the size and digest of a plain file of this user; false for anything else.
bool describeFile(int dir, const char* name, SetEntry* out) {
    int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
    unsigned char* block = ok ? static_cast<unsigned char*>(malloc(DIGEST_BLOCK)) : nullptr;
    ok = ok && block != nullptr;
    uint64_t h = DIGEST_SEED;
    unsigned long long size = 0;
    while (ok) {
        size_t filled = 0;
        while (filled < DIGEST_BLOCK) {
            ssize_t n = read(fd, block + filled, DIGEST_BLOCK - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            filled += static_cast<size_t>(n);
        }
        if (!ok || filled == 0)
            break;
        h = digestBlock(h, block, filled);
        size += filled;
        if (filled < DIGEST_BLOCK)
            break;
    }
    free(block);
    close(fd);
    out->size = size;
    out->digest = h;
    return ok;
}

// The names of a commit's files within the folder, made before its first step without
// allocating, so that nothing can fail for want of memory once the mark may be there.
struct SetNames {
    static constexpr size_t NAME_CAP = 64;
    char temps[CONFIG_FILE_COUNT][NAME_CAP];
    const char* finals[CONFIG_FILE_COUNT];
    SetNames() noexcept {
        for (const ConfigFileEntry& c : CONFIG_FILES) {
            finals[c.file] = c.name;
            snprintf(temps[c.file], NAME_CAP, "%s%s", c.name, SAVE_TEMP_SUFFIX);
        }
    }
};

bool sameEntry(const SetEntry& a, const SetEntry& b) {
    return a.size == b.size && a.digest == b.digest;
}

// Reads a small file that must be a plain file (the mark); false when it cannot be read.
bool readSmallFile(int dir, const char* name, char* buf, size_t cap, size_t* len) {
    int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t used = 0;
    while (ok && used < cap) {
        ssize_t n = read(fd, buf + used, cap - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        used += static_cast<size_t>(n);
    }
    close(fd);
    *len = used;
    return ok;
}

// The set a mark names: the header, then one line "name size digest" per file in order. False
// when the mark is not a whole mark of this form.
bool parseMark(const char* text, size_t len, SetEntry* set) {
    size_t pos = strlen(MARK_HEADER);
    if (len < pos || memcmp(text, MARK_HEADER, pos) != 0)
        return false;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        const char* nl = static_cast<const char*>(memchr(text + pos, '\n', len - pos));
        if (nl == nullptr)
            return false;
        char line[128];
        size_t n = static_cast<size_t>(nl - (text + pos));
        if (n >= sizeof line)
            return false;
        memcpy(line, text + pos, n);
        line[n] = '\0';
        char name[32];
        unsigned long long size;
        uint64_t digest;
        int used = 0;
        if (sscanf(line, "%31s %llu %16" SCNx64 "%n", name, &size, &digest, &used) != 3 ||
            static_cast<size_t>(used) != n || strcmp(name, c.name) != 0)
            return false;
        set[c.file] = {size, digest};
        pos += n + 1;
    }
    return pos == len;
}

void removeTemps(int dir, const SetNames& p) {
    for (const char* t : p.temps) unlinkat(dir, t, 0);
}

bool unlinkMark(int dir) {
    return unlinkat(dir, COMMIT_MARK, 0) == 0;
}

// Removes the mark and every temporary file, then makes that durable.
bool discardSet(int dir, const SetNames& p) {
    removeTemps(dir, p);
    bool ok = unlinkMark(dir) || errno == ENOENT;
    return syncFd(dir) && ok;
}

bool finishRenames(int dir, const SetNames& p) {
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        const char* temp = p.temps[c.file];
        if (entryExists(dir, temp) && renameat(dir, temp, dir, p.finals[c.file]) != 0)
            return false;
    }
    if (!syncFd(dir))
        return false;
    if (!unlinkMark(dir))
        return false;
    return syncFd(dir);
}

// Writes and syncs the mark naming the set of the temporary files.
bool writeMark(int dir, const SetNames& p) {
    char text[512];
    int used = snprintf(text, sizeof text, "%s", MARK_HEADER);
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        SetEntry e;
        // The digest taken while the file was written, where it is still the file there; only
        // another file in its place is read for it.
        if (!writtenFileDigest(dir, p.temps[c.file], &e.size, &e.digest) &&
            !describeFile(dir, p.temps[c.file], &e))
            return false;
        used += snprintf(text + used, sizeof text - static_cast<size_t>(used),
                         "%s %llu %016" PRIx64 "\n", c.name, e.size, e.digest);
    }
    if (!unlinkMark(dir) && errno != ENOENT)
        return false;
    int fd = openat(dir, COMMIT_MARK, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    SAVED_FILE_MODE);
    if (fd < 0)
        return false;
    bool ok = write(fd, text, static_cast<size_t>(used)) == used;
    ok = syncFd(fd) && ok;
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlinkMark(dir);
    return ok;
}

// An old-form mark was written once its temporary files were complete, but names neither sizes
// nor digests: its set counts only when what it would make of the folder reads whole.
bool oldSetReadsWhole(int dir, const std::string& folder, const SetNames& p,
                      SetReadsWhole readsWhole) {
    bool useTemp[CONFIG_FILE_COUNT];
    bool any = false;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        struct stat st;
        useTemp[c.file] = fstatat(dir, p.temps[c.file], &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (useTemp[c.file] && (!S_ISREG(st.st_mode) || st.st_uid != geteuid()))
            return false;
        any = any || useTemp[c.file];
    }
    return any && readsWhole(folder, useTemp);
}

}  // namespace

std::string configTempPath(const std::string& folder, ConfigFile file) {
    return configPath(folder, file) + SAVE_TEMP_SUFFIX;
}

std::string commitMarkPath(const std::string& folder) {
    return folder + "/" + COMMIT_MARK;
}

bool writeCommitMark(int dir) {
    return writeMark(dir, SetNames());
}

void removeSaveTemps(int dir) noexcept {
    if (entryExists(dir, COMMIT_MARK))
        return;
    removeTemps(dir, SetNames());
}

bool recoverSaveFolder(int dir, const std::string& folder, SetReadsWhole readsWhole) {
    SetNames p;
    if (!entryExists(dir, COMMIT_MARK)) {
        removeTemps(dir, p);
        return true;
    }
    char text[1024];
    size_t len = 0;
    if (!readSmallFile(dir, COMMIT_MARK, text, sizeof text, &len))
        return discardSet(dir, p);
    if (len == strlen(OLD_MARK) && memcmp(text, OLD_MARK, len) == 0) {
        bool whole = oldSetReadsWhole(dir, folder, p, readsWhole);
        // A Ctrl-C during the check decides nothing: the set waits for the next load.
        if (cancelRequested())
            return false;
        return whole ? finishRenames(dir, p) : discardSet(dir, p);
    }
    SetEntry set[CONFIG_FILE_COUNT];
    if (!parseMark(text, len, set))
        return discardSet(dir, p);
    // Each file of the set is either still waiting as its temporary file or renamed already;
    // only when every one of them is there as the mark describes it does the commit count.
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        const char* temp = p.temps[c.file];
        SetEntry e;
        bool whole = describeFile(dir, entryExists(dir, temp) ? temp : p.finals[c.file], &e);
        if (!whole || !sameEntry(e, set[c.file]))
            return discardSet(dir, p);
    }
    return finishRenames(dir, p);
}

CommitResult commitSaveFolder(int dir) {
    SetNames p;
    // A rename over a folder or other non-file would fail halfway; find that before committing.
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        struct stat st;
        if (fstatat(dir, p.finals[c.file], &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
            removeTemps(dir, p);
            return CommitResult::NotCommitted;
        }
    }
    // The temporary files' entries must be durable before the mark says they count, and the
    // mark must be durable before any rename.
    if (!syncFd(dir) || !writeMark(dir, p) || !syncFd(dir)) {
        unlinkMark(dir);
        removeTemps(dir, p);
        (void)syncFd(dir);
        return CommitResult::NotCommitted;
    }
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        if (renameat(dir, p.temps[c.file], dir, p.finals[c.file]) != 0)
            return CommitResult::Unfinished;
    }
    if (!syncFd(dir))
        return CommitResult::Unsynced;
    // The new files are durable now; a mark that outlives this is finished by the next load.
    unlinkMark(dir);
    (void)syncFd(dir);
    return CommitResult::Done;
}
