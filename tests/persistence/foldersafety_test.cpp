// A folder among other sessions and planted files: the folder's lock, files created without
// following links and readable by their owner only, a commit mark that names its set, and every
// sync that the commit relies on. The file-system calls that the tests must steer (a link planted
// at the moment a temporary file is made, a folder sync that fails) are caught on their way to the
// C library; unarmed, they pass straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "persist_support.hpp"

namespace {

template <typename F>
F realCall(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr)
        abort();
    return reinterpret_cast<F>(f);
}

// Each time the save removes this path (a stale temporary file), a link to plantTarget is put
// there, plantTimes times: the recovery's removal, then the removal just before the creation.
std::string plantAt;
int plantTimes = 0;
std::string plantTarget;
// The folder syncs are counted; the one with this number fails with EIO (0: none fails).
std::atomic<int> folderSyncs{0};
int failFolderSync = 0;

}  // namespace

extern "C" int unlink(const char* path) noexcept {
    static auto f = realCall<int (*)(const char*)>("unlink");
    int r = f(path);
    int saved = errno;
    if (plantTimes > 0 && plantAt == path) {
        plantTimes--;
        if (symlink(plantTarget.c_str(), path) != 0)
            ADD_FAILURE() << "cannot plant the link";
    }
    errno = saved;
    return r;
}

extern "C" int fsync(int fd) {
    static auto f = realCall<int (*)(int)>("fsync");
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        int n = ++folderSyncs;
        if (failFolderSync != 0 && n == failFolderSync) {
            errno = EIO;
            return -1;
        }
    }
    return f(fd);
}

namespace {

class FolderSafetyTest : public StateTest {
  protected:
    void TearDown() override {
        plantTimes = 0;
        failFolderSync = 0;
        StateTest::TearDown();
    }
};

const std::vector<std::string> kFive = savedFolderEntries();

mode_t modeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

void smallState(const std::string& tweet) {
    if (getIdPengguna(W("budi")) < 0)
        addTestUser("budi");
    addTweet("budi", tweet, at(1, 1, 2024, 0, 0, 0));
}

// The five files that the current state saves to.
std::string filesOfStateHere() {
    TempDir d;
    saveFolder(d.path());
    return configFiles(d.path());
}

std::string refused(const std::string& dir) {
    return saveAnnouncement(dir) + "Gagal Membuat File :(\nPenyimpanan gagal! Isi folder " + dir +
           " tidak diubah.\n";
}

TEST_F(FolderSafetyTest, SavedFilesAndTheFolderAreTheOwnersOnly) {
    smallState("satu");
    TempDir base;
    mode_t old = umask(022);
    std::string dir = base.file("data");
    saveFolder(dir);
    EXPECT_EQ(modeOf(dir), 0700u);
    for (const ConfigFileEntry& c : CONFIG_FILES)
        EXPECT_EQ(modeOf(configPath(dir, c.file)), 0600u) << c.name;
    EXPECT_EQ(modeOf(base.file("data/.ciprik.lock")), 0600u);

    // Files that were world-readable become the owner's; a stricter mode of the owner stays.
    ASSERT_EQ(chmod(configPath(dir, KICAUAN_CONFIG).c_str(), 0644), 0);
    ASSERT_EQ(chmod(configPath(dir, PENGGUNA_CONFIG).c_str(), 0400), 0);
    bool ok = false;
    saveFolder(dir, &ok);
    umask(old);
    EXPECT_TRUE(ok);
    EXPECT_EQ(modeOf(configPath(dir, KICAUAN_CONFIG)), 0600u);
    EXPECT_EQ(modeOf(configPath(dir, PENGGUNA_CONFIG)), 0400u);
    EXPECT_EQ(modeOf(configPath(dir, BALASAN_CONFIG)), 0600u);
}

TEST_F(FolderSafetyTest, ALinkInPlaceOfATemporaryFileIsNeverFollowed) {
    smallState("lama");
    TempDir d;
    TempDir outside;
    saveFolder(d.path());
    std::string oldFiles = configFiles(d.path());
    std::string victim = outside.file("korban");
    writeFile(victim, "milik orang lain\n");
    smallState("baru");

    // A stale link left before the save is removed, not written through.
    ASSERT_EQ(symlink(victim.c_str(), configTempPath(d.path(), KICAUAN_CONFIG).c_str()), 0);
    bool ok = false;
    EXPECT_EQ(saveFolder(d.path(), &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(victim), "milik orang lain\n");
    std::string newFiles = configFiles(d.path());
    EXPECT_NE(newFiles, oldFiles);

    // A link planted between the removal and the creation makes the save fail, untouched.
    smallState("ketiga");
    plantAt = configTempPath(d.path(), BALASAN_CONFIG);
    plantTarget = victim;
    plantTimes = 2;
    EXPECT_EQ(saveFolder(d.path(), &ok), refused(d.path()));
    EXPECT_FALSE(ok);
    EXPECT_EQ(readFile(victim), "milik orang lain\n");
    EXPECT_EQ(configFiles(d.path()), newFiles);
    EXPECT_EQ(folderEntries(d.path()), kFive);
}

TEST_F(FolderSafetyTest, ATemporaryFileSwappedForALinkIsNotCommitted) {
    smallState("lama");
    TempDir d;
    TempDir outside;
    saveFolder(d.path());
    std::string oldFiles = configFiles(d.path());
    smallState("baru");
    std::string victim = outside.file("korban");
    writeFile(victim, "rahasia orang lain\n");
    writeStateFiles(d.path(), configTempPath);
    std::filesystem::remove(configTempPath(d.path(), DRAF_CONFIG));
    ASSERT_EQ(symlink(victim.c_str(), configTempPath(d.path(), DRAF_CONFIG).c_str()), 0);
    EXPECT_EQ(commitSaveFolder(d.path()), CommitResult::NotCommitted);
    EXPECT_EQ(configFiles(d.path()), oldFiles);
    EXPECT_EQ(folderEntries(d.path()), kFive);
    EXPECT_EQ(readFile(victim), "rahasia orang lain\n");
}

// Temporary files of state B with their mark, as a save leaves them when killed after the mark.
void leaveCommittedSet(const std::string& dir) {
    writeStateFiles(dir, configTempPath);
    ASSERT_TRUE(writeCommitMark(dir));
}

TEST_F(FolderSafetyTest, RecoveryCompletesOnlyTheWholeSetItsMarkNames) {
    smallState("lama");
    std::string filesA;
    {
        TempDir a;
        saveFolder(a.path());
        filesA = configFiles(a.path());
    }
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
        bool finished;
    } cases[] = {
        {"nothing spoiled", [](const std::string&) {}, true},
        {"two renames done",
         [](const std::string& dir) {
             for (ConfigFile f : {PENGGUNA_CONFIG, KICAUAN_CONFIG})
                 rename(configTempPath(dir, f).c_str(), configPath(dir, f).c_str());
         },
         true},
        {"a temporary file of another save",
         [](const std::string& dir) { writeFile(configTempPath(dir, KICAUAN_CONFIG), "1\n"); },
         false},
        {"a temporary file missing, its old file still there",
         [](const std::string& dir) {
             std::filesystem::remove(configTempPath(dir, KICAUAN_CONFIG));
         },
         false},
        {"a mark cut short",
         [](const std::string& dir) {
             std::string m = readFile(commitMarkPath(dir));
             writeFile(commitMarkPath(dir), m.substr(0, m.size() / 2));
         },
         false},
    };
    for (const Case& c : cases) {
        TempDir d;
        prepareEmptyLoadedState();
        smallState("lama");
        saveFolder(d.path());
        smallState("baru");
        std::string filesB = filesOfStateHere();
        leaveCommittedSet(d.path());
        c.spoil(d.path());
        prepareEmptyLoadedState();
        bool ok = false;
        EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path())) << c.what;
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(folderEntries(d.path()), kFive) << c.what;
        EXPECT_EQ(configFiles(d.path()), c.finished ? filesB : filesA) << c.what;
    }
}

TEST_F(FolderSafetyTest, EveryFolderSyncOfTheCommitIsChecked) {
    smallState("lama");
    TempDir d;
    saveFolder(d.path());
    std::string filesA = configFiles(d.path());
    smallState("baru");
    std::string filesB = filesOfStateHere();
    // The commit syncs the folder before the mark, after it, after the renames and after the
    // mark is gone; the first three decide.
    struct Case {
        int failing;
        std::string tail;
        bool committed;
    } cases[] = {
        {1, "Gagal Membuat File :(\nPenyimpanan gagal! Isi folder " + d.path() + " tidak diubah.\n",
         false},
        {2, "Gagal Membuat File :(\nPenyimpanan gagal! Isi folder " + d.path() + " tidak diubah.\n",
         false},
        {3,
         "Penyimpanan gagal! Folder " + d.path() +
             " tidak dapat disinkronkan ke disk; simpan sekali lagi.\n",
         true},
        {4, "Penyimpanan telah berhasil dilakukan!\n", true},
    };
    for (const Case& c : cases) {
        // Back to the old files first.
        prepareEmptyLoadedState();
        smallState("lama");
        saveFolder(d.path());
        smallState("baru");
        ASSERT_EQ(configFiles(d.path()), filesA);
        folderSyncs = 0;
        failFolderSync = c.failing;
        bool ok = true;
        EXPECT_EQ(saveFolder(d.path(), &ok), saveAnnouncement(d.path()) + c.tail) << c.failing;
        failFolderSync = 0;
        EXPECT_EQ(ok, c.failing == 4) << c.failing;
        EXPECT_EQ(configFiles(d.path()), c.committed ? filesB : filesA) << c.failing;
        // The next load finds the folder whole, whichever way it went.
        prepareEmptyLoadedState();
        EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path())) << c.failing;
        EXPECT_TRUE(ok);
        EXPECT_EQ(folderEntries(d.path()), kFive) << c.failing;
        EXPECT_EQ(configFiles(d.path()), c.committed ? filesB : filesA) << c.failing;
    }
}

// Another session holding the folder's lock for a while, from a thread of this process: flock
// locks belong to an open file, so the two opens exclude each other like two processes.
void holdLock(const std::string& dir, int ms, std::atomic<bool>* taken) {
    FolderLock lock(dir.c_str());
    *taken = lock.held();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST_F(FolderSafetyTest, ASecondSessionWaitsForTheLockAndSaysSoOnlyWhenItIsLong) {
    smallState("satu");
    TempDir d;
    saveFolder(d.path());
    for (int ms : {FOLDER_LOCK_QUIET_MS / 6, FOLDER_LOCK_QUIET_MS * 2}) {
        std::atomic<bool> taken{false};
        std::thread other(holdLock, d.path(), ms, &taken);
        while (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto start = std::chrono::steady_clock::now();
        bool ok = false;
        std::string out = saveFolder(d.path(), &ok);
        auto waited = std::chrono::steady_clock::now() - start;
        other.join();
        EXPECT_TRUE(ok);
        EXPECT_GE(waited, std::chrono::milliseconds(ms - 5));
        std::string wait =
            ms > FOLDER_LOCK_QUIET_MS ? "Menunggu sesi lain selesai menyimpan...\n" : "";
        EXPECT_EQ(out,
                  saveAnnouncement(d.path()) + wait + "Penyimpanan telah berhasil dilakukan!\n");
        // A load waits the same way, and the lock file is never removed.
        taken = false;
        std::thread again(holdLock, d.path(), ms, &taken);
        while (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        prepareEmptyLoadedState();
        EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()) + wait);
        again.join();
        EXPECT_TRUE(fileExists(d.file(".ciprik.lock")));
    }
}

TEST_F(FolderSafetyTest, AFolderThatCannotHoldTheLockIsUsedWithoutIt) {
    smallState("satu");
    TempDir d;
    saveFolder(d.path());
    // Something else than a plain file in the lock file's place.
    std::filesystem::remove(d.file(".ciprik.lock"));
    std::filesystem::create_directory(d.file(".ciprik.lock"));
    bool ok = false;
    EXPECT_EQ(saveFolder(d.path(), &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
    prepareEmptyLoadedState();
    EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()));
    EXPECT_TRUE(ok);
    EXPECT_EQ(banyakPengguna, 1);
}

}  // namespace
