#include "persistence/atomicsave.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {
constexpr const char* TEMP_SUFFIX = ".tmp";
constexpr const char* COMMIT_MARK = "simpan.commit";
constexpr size_t SAVE_BUFFER_SIZE = 1 << 18;

bool pathExists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// A file system that cannot sync (EINVAL) keeps its data anyway; only real failures count.
bool syncFd(int fd) {
    return fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// Makes the folder's entries (creations, renames, removals) durable. Best effort: some file
// systems cannot sync a folder, and the files themselves are synced already.
void syncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    (void)syncFd(fd);
    close(fd);
}

bool writeMark(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    static const char content[] = "simpan\n";
    bool ok = write(fd, content, sizeof content - 1) == static_cast<ssize_t>(sizeof content - 1);
    ok = syncFd(fd) && ok;
    ok = close(fd) == 0 && ok;
    return ok;
}
}  // namespace

std::string configPath(const std::string& folder, int file) {
    return folder + "/" + CONFIG_FILE_NAMES[file];
}

std::string configTempPath(const std::string& folder, int file) {
    return configPath(folder, file) + TEMP_SUFFIX;
}

std::string commitMarkPath(const std::string& folder) {
    return folder + "/" + COMMIT_MARK;
}

bool openSaveFile(const char* path, SaveFile* out) {
    out->f = fopen(path, "w");
    out->buffer = nullptr;
    if (out->f == nullptr)
        return false;
    out->buffer = static_cast<char*>(malloc(SAVE_BUFFER_SIZE));
    if (out->buffer != nullptr)
        setvbuf(out->f, out->buffer, _IOFBF, SAVE_BUFFER_SIZE);
    return true;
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

void removeSaveTemps(const std::string& folder) {
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) unlink(configTempPath(folder, i).c_str());
}

bool recoverSaveFolder(const std::string& folder) {
    std::string mark = commitMarkPath(folder);
    if (!pathExists(mark)) {
        removeSaveTemps(folder);
        return true;
    }
    // The mark was written after every temporary file was complete and synced, so each one
    // still there is the new version of its file.
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) {
        std::string temp = configTempPath(folder, i);
        if (pathExists(temp) && rename(temp.c_str(), configPath(folder, i).c_str()) != 0)
            return false;
    }
    syncFolder(folder);
    if (unlink(mark.c_str()) != 0)
        return false;
    syncFolder(folder);
    return true;
}

CommitResult commitSaveFolder(const std::string& folder) {
    // A rename over a folder or other non-file would fail halfway; find that before committing.
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) {
        struct stat st;
        if (lstat(configPath(folder, i).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            removeSaveTemps(folder);
            return CommitResult::NotCommitted;
        }
    }
    // The temporary files' entries must be durable before the mark says they count.
    syncFolder(folder);
    std::string mark = commitMarkPath(folder);
    if (!writeMark(mark)) {
        unlink(mark.c_str());
        removeSaveTemps(folder);
        return CommitResult::NotCommitted;
    }
    syncFolder(folder);
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) {
        if (rename(configTempPath(folder, i).c_str(), configPath(folder, i).c_str()) != 0)
            return CommitResult::Unfinished;
    }
    syncFolder(folder);
    unlink(mark.c_str());
    syncFolder(folder);
    return CommitResult::Done;
}
