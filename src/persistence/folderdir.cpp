#include "persistence/folderdir.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "text/visibletext.hpp"

namespace {

// The folder open now in this thread (a test may hold a folder's lock from another thread).
thread_local const FolderDir* openNow = nullptr;

}  // namespace

bool FolderDir::open(const std::string& name) noexcept {
    close();
    if (name.size() + 2 > FOLDER_PREFIX_CAP)
        return false;
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be searched but not listed is still one whose files can be reached.
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (fstat(fd, &identity_) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    memcpy(prefix_, name.data(), name.size());
    prefix_[name.size()] = '/';
    prefixLength_ = name.size() + 1;
    outer_ = openNow;
    openNow = this;
    return true;
}

void FolderDir::close() noexcept {
    if (fd_ < 0)
        return;
    if (openNow == this)
        openNow = outer_;
    ::close(fd_);
    fd_ = -1;
    prefixLength_ = 0;
}

int folderEntry(const char* path, const char** name) noexcept {
    const FolderDir* f = openNow;
    *name = path;
    if (f == nullptr || strncmp(path, f->prefix_, f->prefixLength_) != 0)
        return AT_FDCWD;
    const char* rest = path + f->prefixLength_;
    // "data//pengguna.config" of the folder named "data/" is an entry too.
    while (*rest == '/') rest++;
    if (*rest == '\0' || strchr(rest, '/') != nullptr)
        return AT_FDCWD;
    *name = rest;
    return f->fd();
}

int openFolderEntry(const char* path, int flags, mode_t mode) noexcept {
    const char* name;
    int dir = folderEntry(path, &name);
    return openat(dir, name, flags, mode);
}

int unlinkFolderEntry(const char* path) noexcept {
    const char* name;
    int dir = folderEntry(path, &name);
    return unlinkat(dir, name, 0);
}

int statFolderEntry(const char* path, struct stat* st, bool followLink) noexcept {
    const char* name;
    int dir = folderEntry(path, &name);
    return fstatat(dir, name, st, followLink ? 0 : AT_SYMLINK_NOFOLLOW);
}

void printFolder(const std::string& folder) {
    printVisibleText(stdout, folder.data(), folder.size());
}
