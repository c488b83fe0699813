// The folder of a save or a load, opened once at its start: the name the person typed may be a
// link to a folder, which is followed then and never again. Every later step (the lock, the
// temporary files, the mark, the renames, the reads) goes through that one descriptor, so that a
// folder renamed or replaced meanwhile cannot split the save or the load between two folders.
//
// The readers and the writers of the files name them by path ("data/pengguna.config"); while a
// folder is open, such a path of one of its entries is reached through the descriptor.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

class FolderDir {
  public:
    static constexpr size_t FOLDER_PREFIX_CAP = 512;

    FolderDir() = default;
    ~FolderDir() { close(); }
    FolderDir(const FolderDir&) = delete;
    FolderDir& operator=(const FolderDir&) = delete;

    // Opens the folder by its name. False when it is no folder that can be opened.
    bool open(const std::string& name) noexcept;
    void close() noexcept;
    int fd() const { return fd_; }
    // The device and inode of the folder opened.
    const struct stat& identity() const { return identity_; }

  private:
    int fd_ = -1;
    struct stat identity_ {};
    // The name and a slash: the paths of the folder's entries begin with it.
    char prefix_[FOLDER_PREFIX_CAP];
    size_t prefixLength_ = 0;
    const FolderDir* outer_ = nullptr;
    friend int folderEntry(const char* path, const char** name) noexcept;
};

// Where path is reached: the open folder's descriptor, with *name its entry's name, when path is
// an entry of the folder open now; otherwise AT_FDCWD, with *name the path itself.
int folderEntry(const char* path, const char** name) noexcept;

// open, unlink and stat (not following a link) of a path, through the open folder when it is one
// of its entries.
int openFolderEntry(const char* path, int flags, mode_t mode = 0) noexcept;
int unlinkFolderEntry(const char* path) noexcept;
int statFolderEntry(const char* path, struct stat* st, bool followLink = false) noexcept;

// A folder's name (or a path in it) as it was typed, control characters made visible.
void printFolder(const std::string& folder);
