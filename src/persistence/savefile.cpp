#include "persistence/savefile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "persistence/folderdir.hpp"

namespace {
constexpr size_t SAVE_BUFFER_SIZE = 1 << 18;
}  // namespace

bool syncFd(int fd) {
    return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

bool openSaveFile(const char* path, SaveFile* out) {
    out->f = nullptr;
    out->buffer = nullptr;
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
    out->f = fdopen(fd, "w");
    if (out->f == nullptr) {
        close(fd);
        unlinkFolderEntry(path);
        return false;
    }
    out->buffer = static_cast<char*>(malloc(SAVE_BUFFER_SIZE));
    if (out->buffer != nullptr)
        setvbuf(out->f, out->buffer, _IOFBF, SAVE_BUFFER_SIZE);
    return true;
}

SaveFile::~SaveFile() {
    if (f != nullptr)
        fclose(f);
    free(buffer);
}

bool closeSaveFile(SaveFile* s) {
    bool ok = fflush(s->f) == 0 && ferror(s->f) == 0;
    ok = ok && syncFd(fileno(s->f));
    ok = fclose(s->f) == 0 && ok;
    free(s->buffer);
    s->f = nullptr;
    s->buffer = nullptr;
    return ok;
}
