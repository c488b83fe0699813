#include "persistence/atomicsave.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "persistence/savefile.hpp"

namespace {
constexpr const char* COMMIT_MARK = "simpan.commit";
constexpr const char* MARK_HEADER = "ciprik simpan 2\n";
// The mark of an earlier version of the save: written only once every temporary file was
// complete, so all of those still there are new.
constexpr const char* OLD_MARK = "simpan\n";
constexpr size_t DIGEST_BLOCK = 1 << 16;

// What a commit mark says of one file.
struct SetEntry {
    unsigned long long size;
    uint64_t digest;
};

// Whether anything (a file, a folder, a link, even a dangling one) has that name.
bool entryExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Makes the folder's entries (creations, renames, removals) durable.
bool syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = syncFd(fd);
    close(fd);
    return ok;
}

uint64_t mix(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

// Block by block, each block word by word; the blocks lie at fixed offsets, so the digest does
// not depend on how the reads fell.
uint64_t digestBlock(uint64_t h, const unsigned char* p, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        memcpy(&w, p + i, 8);
        h = mix(h, w);
    }
    uint64_t tail = 0;
    for (size_t k = 0; i + k < n; k++) tail |= static_cast<uint64_t>(p[i + k]) << (8 * k);
    return mix(mix(h, tail), n);
}

// Reads the size and digest of a plain file of this user; false for anything else.
bool describeFile(const std::string& path, SetEntry* out) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
    unsigned char* block = ok ? static_cast<unsigned char*>(malloc(DIGEST_BLOCK)) : nullptr;
    ok = ok && block != nullptr;
    uint64_t h = 0x2545F4914F6CDD1DULL;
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

// Every path of a commit, made before its first step, so that nothing allocates (and so nothing
// can fail for want of memory) once the mark may be there.
struct SetPaths {
    std::string temps[CONFIG_FILE_COUNT];
    std::string finals[CONFIG_FILE_COUNT];
    std::string mark;
    explicit SetPaths(const std::string& folder) : mark(commitMarkPath(folder)) {
        for (const ConfigFileEntry& c : CONFIG_FILES) {
            finals[c.file] = configPath(folder, c.file);
            temps[c.file] = configTempPath(folder, c.file);
        }
    }
};

bool sameEntry(const SetEntry& a, const SetEntry& b) {
    return a.size == b.size && a.digest == b.digest;
}

// Reads a small file that must be a plain file (the mark); false when it cannot be read.
bool readSmallFile(const std::string& path, char* buf, size_t cap, size_t* len) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

void removeTemps(const SetPaths& p) {
    for (const std::string& t : p.temps) unlink(t.c_str());
}

// Removes the mark and every temporary file, then makes that durable.
bool discardSet(const std::string& folder, const SetPaths& p) {
    removeTemps(p);
    bool ok = unlink(p.mark.c_str()) == 0 || errno == ENOENT;
    return syncFolder(folder) && ok;
}

bool finishRenames(const std::string& folder, const SetPaths& p) {
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        const std::string& temp = p.temps[c.file];
        if (entryExists(temp) && rename(temp.c_str(), p.finals[c.file].c_str()) != 0)
            return false;
    }
    if (!syncFolder(folder))
        return false;
    if (unlink(p.mark.c_str()) != 0)
        return false;
    return syncFolder(folder);
}

// Writes and syncs the mark naming the set of the temporary files.
bool writeMark(const SetPaths& p) {
    char text[512];
    int used = snprintf(text, sizeof text, "%s", MARK_HEADER);
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        SetEntry e;
        if (!describeFile(p.temps[c.file], &e))
            return false;
        used += snprintf(text + used, sizeof text - static_cast<size_t>(used),
                         "%s %llu %016" PRIx64 "\n", c.name, e.size, e.digest);
    }
    if (unlink(p.mark.c_str()) != 0 && errno != ENOENT)
        return false;
    int fd =
        open(p.mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, SAVED_FILE_MODE);
    if (fd < 0)
        return false;
    bool ok = write(fd, text, static_cast<size_t>(used)) == used;
    ok = syncFd(fd) && ok;
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlink(p.mark.c_str());
    return ok;
}

}  // namespace

std::string configTempPath(const std::string& folder, ConfigFile file) {
    return configPath(folder, file) + SAVE_TEMP_SUFFIX;
}

std::string commitMarkPath(const std::string& folder) {
    return folder + "/" + COMMIT_MARK;
}

bool writeCommitMark(const std::string& folder) {
    return writeMark(SetPaths(folder));
}

void removeSaveTemps(const std::string& folder) noexcept {
    char path[512];
    if (snprintf(path, sizeof path, "%s/%s", folder.c_str(), COMMIT_MARK) >=
        static_cast<int>(sizeof path))
        return;
    struct stat st;
    if (lstat(path, &st) == 0)
        return;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        if (snprintf(path, sizeof path, "%s/%s%s", folder.c_str(), c.name, SAVE_TEMP_SUFFIX) <
            static_cast<int>(sizeof path))
            unlink(path);
    }
}

bool recoverSaveFolder(const std::string& folder) {
    SetPaths p(folder);
    if (!entryExists(p.mark)) {
        removeTemps(p);
        return true;
    }
    char text[1024];
    size_t len = 0;
    if (!readSmallFile(p.mark, text, sizeof text, &len))
        return discardSet(folder, p);
    if (len == strlen(OLD_MARK) && memcmp(text, OLD_MARK, len) == 0)
        return finishRenames(folder, p);
    SetEntry set[CONFIG_FILE_COUNT];
    if (!parseMark(text, len, set))
        return discardSet(folder, p);
    // Each file of the set is either still waiting as its temporary file or renamed already;
    // only when every one of them is there as the mark describes it does the commit count.
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        const std::string& temp = p.temps[c.file];
        SetEntry e;
        bool whole = describeFile(entryExists(temp) ? temp : p.finals[c.file], &e);
        if (!whole || !sameEntry(e, set[c.file]))
            return discardSet(folder, p);
    }
    return finishRenames(folder, p);
}

CommitResult commitSaveFolder(const std::string& folder) {
    SetPaths p(folder);
    // A rename over a folder or other non-file would fail halfway; find that before committing.
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        struct stat st;
        if (lstat(p.finals[c.file].c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            removeTemps(p);
            return CommitResult::NotCommitted;
        }
    }
    // The temporary files' entries must be durable before the mark says they count, and the
    // mark must be durable before any rename.
    if (!syncFolder(folder) || !writeMark(p) || !syncFolder(folder)) {
        unlink(p.mark.c_str());
        removeTemps(p);
        (void)syncFolder(folder);
        return CommitResult::NotCommitted;
    }
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        if (rename(p.temps[c.file].c_str(), p.finals[c.file].c_str()) != 0)
            return CommitResult::Unfinished;
    }
    if (!syncFolder(folder))
        return CommitResult::Unsynced;
    // The new files are durable now; a mark that outlives this is finished by the next load.
    unlink(p.mark.c_str());
    (void)syncFolder(folder);
    return CommitResult::Done;
}
