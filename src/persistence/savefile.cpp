#include "persistence/savefile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "persistence/folderdir.hpp"

namespace {
// The files the save closed last, with what their digest is: the commit mark that follows takes
// it from here instead of reading them back.
struct Written {
    dev_t dev;
    ino_t ino;
    struct timespec changed;
    unsigned long long size;
    uint64_t digest;
};
constexpr int WRITTEN_CAP = 16;
Written written[WRITTEN_CAP];
int writtenNext = 0;

bool sameFile(const Written& w, const struct stat& st) {
    return w.size != 0 && w.dev == st.st_dev && w.ino == st.st_ino &&
           w.changed.tv_sec == st.st_ctim.tv_sec && w.changed.tv_nsec == st.st_ctim.tv_nsec &&
           w.size == static_cast<unsigned long long>(st.st_size);
}

void remember(int fd, const SaveFile& s) {
    struct stat st;
    if (fstat(fd, &st) != 0)
        return;
    // An inode freed and used again must not find what its earlier file was.
    for (Written& w : written)
        if (w.dev == st.st_dev && w.ino == st.st_ino)
            w.size = 0;
    written[writtenNext] = Written{st.st_dev, st.st_ino, st.st_ctim, s.size, s.digest};
    writtenNext = (writtenNext + 1) % WRITTEN_CAP;
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Writes out what is held: a whole buffer but for the file's last, so each digest block is one.
void flush(SaveFile* s) {
    if (s->used == 0)
        return;
    for (size_t at = 0; at < s->used; at += DIGEST_BLOCK) {
        size_t n = s->used - at < DIGEST_BLOCK ? s->used - at : DIGEST_BLOCK;
        s->digest =
            digestBlock(s->digest, reinterpret_cast<const unsigned char*>(s->buffer) + at, n);
    }
    bool ok = s->stream != nullptr ? fwrite(s->buffer, 1, s->used, s->stream) == s->used
                                   : writeAll(s->fd, s->buffer, s->used);
    s->failed = s->failed || !ok;
    s->size += s->used;
    s->used = 0;
}
}  // namespace

bool syncFd(int fd) {
    return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool openSaveFile(const char* path, SaveFile* out) {
    out->buffer = static_cast<char*>(malloc(SaveFile::CAP));
    if (out->buffer == nullptr)
        return false;
    // A stale temporary file of an earlier save, or whatever stands in its place: unlink
    // removes a link itself, never what it points to.
    if (unlinkFolderEntry(path) != 0 && errno != ENOENT && errno != EISDIR && errno != EPERM)
        return false;
    int fd = openFolderEntry(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             SAVED_FILE_MODE);
    if (fd < 0)
        return false;
    // The saved file it replaces keeps a stricter mode that its owner gave it.
    size_t len = strlen(path);
    size_t suffix = strlen(SAVE_TEMP_SUFFIX);
    if (len > suffix && strcmp(path + len - suffix, SAVE_TEMP_SUFFIX) == 0) {
        char target[512];
        if (len - suffix < sizeof target) {
            memcpy(target, path, len - suffix);
            target[len - suffix] = '\0';
            struct stat st;
            if (statFolderEntry(target, &st) == 0 && S_ISREG(st.st_mode) &&
                (st.st_mode & 0777 & SAVED_FILE_MODE) != SAVED_FILE_MODE)
                (void)fchmod(fd, st.st_mode & SAVED_FILE_MODE);
        }
    }
    out->fd = fd;
    return true;
}

bool openSaveStream(FILE* stream, SaveFile* out) {
    out->buffer = static_cast<char*>(malloc(SaveFile::CAP));
    out->stream = stream;
    return out->buffer != nullptr;
}

void saveBytes(SaveFile* s, const char* p, size_t n) {
    while (n > 0) {
        size_t k = SaveFile::CAP - s->used < n ? SaveFile::CAP - s->used : n;
        memcpy(s->buffer + s->used, p, k);
        s->used += k;
        p += k;
        n -= k;
        if (s->used == SaveFile::CAP)
            flush(s);
    }
}

SaveFile::~SaveFile() {
    if (fd >= 0)
        close(fd);
    free(buffer);
}

bool closeSaveFile(SaveFile* s) {
    flush(s);
    bool ok = !s->failed;
    if (s->stream == nullptr) {
        ok = ok && syncFd(s->fd);
        if (ok)
            remember(s->fd, *s);
        ok = close(s->fd) == 0 && ok;
        s->fd = -1;
    }
    free(s->buffer);
    s->buffer = nullptr;
    s->stream = nullptr;
    return ok;
}

bool writtenFileDigest(int dir, const char* name, unsigned long long* size, uint64_t* digest) {
    struct stat st;
    if (fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid())
        return false;
    for (const Written& w : written) {
        if (sameFile(w, st)) {
            *size = w.size;
            *digest = w.digest;
            return true;
        }
    }
    return false;
}
