// A folder among other sessions and planted files: the folder's lock, files created without
// following links and readable by their owner only, a commit mark that names its set, and every
// sync that the commit relies on. The file-system calls that the tests must steer (a link planted
// at the moment a temporary file is made, a folder sync that fails) are caught on their way to the
// C library; unarmed, they pass straight through.
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "persist_support.hpp"
#include "text/cancel.hpp"

namespace {

template <typename F>
F realCall(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr)
        abort();
    return reinterpret_cast<F>(f);
}

// Each time the save removes the entry of this name (a stale temporary file), a link to
// plantTarget is put there, plantTimes times: the recovery's removal, then the removal just
// before the creation.
std::string plantAt;
int plantTimes = 0;
std::string plantTarget;
// Each try for the folder's lock that finds it taken is counted, and calls whenLockRefused.
std::atomic<int> refusedLockTries{0};
std::function<void()> whenLockRefused;
// The folder syncs are counted; the one with this number fails with EIO (0: none fails).
std::atomic<int> folderSyncs{0};
int failFolderSync = 0;

}  // namespace

extern "C" int unlinkat(int dir, const char* name, int flags) noexcept {
    static auto f = realCall<int (*)(int, const char*, int)>("unlinkat");
    int r = f(dir, name, flags);
    int saved = errno;
    if (plantTimes > 0 && plantAt == name) {
        plantTimes--;
        if (symlinkat(plantTarget.c_str(), dir, name) != 0)
            ADD_FAILURE() << "cannot plant the link";
    }
    errno = saved;
    return r;
}

extern "C" int flock(int fd, int op) noexcept {
    static auto f = realCall<int (*)(int, int)>("flock");
    int r = f(fd, op);
    if (r != 0 && errno == EWOULDBLOCK) {
        refusedLockTries++;
        if (whenLockRefused)
            whenLockRefused();
        errno = EWOULDBLOCK;
    }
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
        whenLockRefused = nullptr;
        refusedLockTries = 0;
        StateTest::TearDown();
    }
};

const std::vector<std::string> kFive = savedFolderEntries();

// A fresh load of dir succeeds quietly and finds the five files, holding `files`.
void expectLoadsWhole(const std::string& dir, const std::string& files, const std::string& what) {
    prepareEmptyLoadedState();
    bool ok = false;
    EXPECT_EQ(loadFolder(dir, &ok), loadAnnouncement(dir)) << what;
    EXPECT_TRUE(ok) << what;
    EXPECT_EQ(folderEntries(dir), kFive) << what;
    EXPECT_EQ(configFiles(dir), files) << what;
}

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
    plantAt = std::string(CONFIG_FILES[BALASAN_CONFIG].name) + SAVE_TEMP_SUFFIX;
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
    EXPECT_EQ(commitSaveFolderIn(d.path()), CommitResult::NotCommitted);
    EXPECT_EQ(configFiles(d.path()), oldFiles);
    EXPECT_EQ(folderEntries(d.path()), kFive);
    EXPECT_EQ(readFile(victim), "rahasia orang lain\n");
}

// Temporary files of state B with their mark, as a save leaves them when killed after the mark.
void leaveCommittedSet(const std::string& dir) {
    writeStateFiles(dir, configTempPath);
    ASSERT_TRUE(writeCommitMarkIn(dir));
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
        expectLoadsWhole(d.path(), c.finished ? filesB : filesA, c.what);
    }
}

TEST_F(FolderSafetyTest, AnOldFormMarkIsFinishedOnlyWhenItsFilesReadWhole) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
        bool finished;
    } cases[] = {
        {"every temporary file whole", [](const std::string&) {}, true},
        {"two renames done",
         [](const std::string& dir) {
             for (ConfigFile f : {PENGGUNA_CONFIG, KICAUAN_CONFIG})
                 rename(configTempPath(dir, f).c_str(), configPath(dir, f).c_str());
         },
         true},
        {"the users' temporary file cut after 40 bytes",
         [](const std::string& dir) {
             std::string t = configTempPath(dir, PENGGUNA_CONFIG);
             writeFile(t, readFile(t).substr(0, 40));
         },
         false},
        {"a temporary file that no reader takes",
         [](const std::string& dir) { writeFile(configTempPath(dir, UTAS_CONFIG), "x\n"); }, false},
    };
    for (const Case& c : cases) {
        TempDir d;
        prepareEmptyLoadedState();
        smallState("lama");
        addTestUser("caca");
        saveFolder(d.path());
        std::string filesA = configFiles(d.path());
        smallState("baru");
        std::string filesB = filesOfStateHere();
        writeStateFiles(d.path(), configTempPath);
        writeFile(commitMarkPath(d.path()), "simpan\n");
        c.spoil(d.path());
        expectLoadsWhole(d.path(), c.finished ? filesB : filesA, c.what);
        EXPECT_EQ(banyakPengguna, 2) << c.what;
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
        expectLoadsWhole(d.path(), c.committed ? filesB : filesA,
                         "fails at sync " + std::to_string(c.failing));
    }
}

// Another session holding the folder's lock, as a separate open of its lock file: flock locks
// belong to an open file, so two opens exclude each other like two processes.
struct HeldLock {
    int fd;
    explicit HeldLock(const std::string& dir) {
        fd = open((dir + "/" + FOLDER_LOCK_NAME).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    void release() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    ~HeldLock() { release(); }
};

// What the output captured so far holds (the capture's file is standard output meanwhile).
std::string outputSoFar() {
    std::string out;
    char buf[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(STDOUT_FILENO, buf, sizeof buf, at)) > 0; at += n)
        out.append(buf, static_cast<size_t>(n));
    return out;
}

TEST_F(FolderSafetyTest, ASecondSessionWaitsForTheLockAndSaysSoOnlyWhenItIsLong) {
    smallState("satu");
    TempDir d;
    saveFolder(d.path());
    const std::string waiting = "Menunggu sesi lain selesai menyimpan...\n";
    for (bool longWait : {false, true}) {
        for (bool saving : {true, false}) {
            // The other session lets go once this one has found the lock taken, or, for a long
            // wait, once it has said that it waits.
            HeldLock other(d.path());
            whenLockRefused = [&] {
                if (!longWait || outputSoFar().find(waiting) != std::string::npos)
                    other.release();
            };
            bool ok = false;
            prepareEmptyLoadedState();
            smallState("satu");
            std::string out = saving ? saveFolder(d.path(), &ok) : loadFolder(d.path(), &ok);
            whenLockRefused = nullptr;
            EXPECT_TRUE(ok);
            EXPECT_GE(refusedLockTries.exchange(0), 1);
            std::string wait = longWait ? waiting : "";
            EXPECT_EQ(out, saving ? saveAnnouncement(d.path()) + wait +
                                        "Penyimpanan telah berhasil dilakukan!\n"
                                  : loadAnnouncement(d.path()) + wait);
            // The lock file is never removed.
            EXPECT_TRUE(fileExists(d.file(".ciprik.lock")));
        }
    }
}

TEST_F(FolderSafetyTest, CtrlCEndsTheWaitAndNothingChanges) {
    smallState("satu");
    TempDir d;
    saveFolder(d.path());
    std::string files = configFiles(d.path());
    smallState("dua");
    std::string before = stateFingerprint();
    HeldLock other(d.path());
    whenLockRefused = [] { requestCancel(); };
    bool ok = true;
    EXPECT_EQ(saveFolder(d.path(), &ok), saveAnnouncement(d.path()) +
                                             "\nPenyimpanan dibatalkan. Isi folder " + d.path() +
                                             " tidak diubah.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()) + "\nPemuatan dibatalkan.\n");
    EXPECT_FALSE(ok);
    whenLockRefused = nullptr;
    EXPECT_FALSE(cancelRequested());
    EXPECT_EQ(configFiles(d.path()), files);
    EXPECT_EQ(folderEntries(d.path()), kFive);
    EXPECT_EQ(stateFingerprint(), before);
}

TEST_F(FolderSafetyTest, AFolderReplacedByALinkDuringTheWaitGetsTheWholeSave) {
    smallState("lama");
    TempDir base;
    std::string dir = base.file("data");
    saveFolder(dir);
    std::string oldFiles = configFiles(dir);
    smallState("baru");
    std::string newFiles = filesOfStateHere();
    std::string elsewhere = base.file("lain");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    HeldLock other(dir);
    // While the save waits, its folder is moved away and a link to an empty folder takes its
    // name; then the other session lets go.
    bool moved = false;
    whenLockRefused = [&] {
        if (moved)
            return;
        moved = true;
        ASSERT_EQ(rename(dir.c_str(), base.file("dipindah").c_str()), 0);
        ASSERT_EQ(symlink(elsewhere.c_str(), dir.c_str()), 0);
        other.release();
    };
    bool ok = false;
    EXPECT_EQ(saveFolder(dir, &ok),
              saveAnnouncement(dir) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
    // Everything went to the folder that was opened: the files and the generation.
    EXPECT_EQ(configFiles(base.file("dipindah")), newFiles);
    EXPECT_EQ(folderEntries(base.file("dipindah")), kFive);
    EXPECT_EQ(folderEntries(elsewhere), std::vector<std::string>{});
    EXPECT_FALSE(fileExists(elsewhere + "/" + FOLDER_LOCK_NAME));
    EXPECT_NE(readFile(base.file("dipindah/.ciprik.lock")), "");
    EXPECT_NE(oldFiles, newFiles);
}

// What can stand in the lock file's place instead of a lock file, planted before a save.
enum class Planted { Fifo, DanglingLink, LinkToFile, Folder, HardLink, OtherOwner };

void plantLock(Planted kind, const std::string& lock, const std::string& outside) {
    switch (kind) {
        case Planted::Fifo:
            ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
            break;
        case Planted::DanglingLink:
            ASSERT_EQ(symlink((outside + ".tidak-ada").c_str(), lock.c_str()), 0);
            break;
        case Planted::LinkToFile:
            ASSERT_EQ(symlink(outside.c_str(), lock.c_str()), 0);
            break;
        case Planted::Folder:
            ASSERT_EQ(mkdir(lock.c_str(), 0700), 0);
            break;
        case Planted::HardLink:
            ASSERT_EQ(link(outside.c_str(), lock.c_str()), 0);
            break;
        case Planted::OtherOwner:
            writeFile(lock, "");
            ASSERT_EQ(chown(lock.c_str(), geteuid() + 1, getegid()), 0);
            break;
    }
}

TEST_F(FolderSafetyTest, AnythingButALockFileInItsPlaceRefusesTheSaveAndTheLoad) {
    // A FIFO opened for its lock would block: the test ends rather than hang.
    alarm(60);
    for (Planted kind : {Planted::Fifo, Planted::DanglingLink, Planted::LinkToFile, Planted::Folder,
                         Planted::HardLink, Planted::OtherOwner}) {
        if (kind == Planted::OtherOwner && geteuid() != 0)
            continue;  // only root can give a file away
        prepareEmptyLoadedState();
        smallState("lama");
        TempDir d;
        TempDir outside;
        saveFolder(d.path());
        std::string files = configFiles(d.path());
        std::string lock = d.file(FOLDER_LOCK_NAME);
        std::string victim = outside.file("milik-lain");
        writeFile(victim, "isi berkas lain\n");
        std::filesystem::remove(lock);
        plantLock(kind, lock, victim);
        smallState("baru");
        std::string before = stateFingerprint();
        std::string line = d.path() +
                           "/.ciprik.lock bukan berkas kunci yang sah; hapus berkas "
                           "itu lalu coba lagi.\n";
        bool ok = true;
        EXPECT_EQ(saveFolder(d.path(), &ok),
                  saveAnnouncement(d.path()) + "Penyimpanan gagal! " + line)
            << static_cast<int>(kind);
        EXPECT_FALSE(ok);
        EXPECT_EQ(loadFolder(d.path(), &ok),
                  loadAnnouncement(d.path()) + "Pemuatan dibatalkan: " + line)
            << static_cast<int>(kind);
        EXPECT_FALSE(ok);
        EXPECT_EQ(stateFingerprint(), before) << static_cast<int>(kind);
        EXPECT_EQ(configFiles(d.path()), files) << static_cast<int>(kind);
        EXPECT_EQ(folderEntries(d.path()), kFive) << static_cast<int>(kind);
        EXPECT_EQ(readFile(victim), "isi berkas lain\n") << static_cast<int>(kind);
        // Once it is gone, the folder saves as ever.
        std::filesystem::remove(lock);
        EXPECT_EQ(saveFolder(d.path(), &ok),
                  saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
        EXPECT_TRUE(ok);
    }
    alarm(0);
}

TEST_F(FolderSafetyTest, AReadOnlyLockFileRefusesASaveWithItsOwnLineAndStillLoads) {
    smallState("lama");
    TempDir d;
    saveFolder(d.path());
    std::string files = configFiles(d.path());
    ASSERT_EQ(chmod(d.file(FOLDER_LOCK_NAME).c_str(), 0400), 0);
    smallState("baru");
    bool ok = true;
    EXPECT_EQ(saveFolder(d.path(), &ok), saveAnnouncement(d.path()) +
                                             "Penyimpanan gagal! Berkas kunci " + d.path() +
                                             "/.ciprik.lock tidak dapat ditulis; isi folder "
                                             "tidak diubah.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(configFiles(d.path()), files);
    EXPECT_EQ(folderEntries(d.path()), kFive);
    prepareEmptyLoadedState();
    EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ListKicauanData.neff, 1);
}

// Makes the folder one that may not be written: for root, whom no mode stops, a read-only mount
// of it in a mount namespace of this process alone. False when neither can be had.
bool makeReadOnly(const std::string& dir) {
    if (geteuid() != 0)
        return chmod(dir.c_str(), 0500) == 0;
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST_F(FolderSafetyTest, AFolderThatCannotHoldALockFileStillLoadsAndASaveSaysWhy) {
    smallState("satu");
    TempDir d;
    TempDir out;
    saveFolder(d.path());
    std::string files = configFiles(d.path());
    std::filesystem::remove(d.file(FOLDER_LOCK_NAME));
    std::string seen = out.file("keluaran");
    fflush(stdout);
    // In a process of its own, so that the read-only mount goes with it.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!makeReadOnly(d.path()))
            _exit(77);
        if (freopen(seen.c_str(), "w", stdout) == nullptr)
            _exit(2);
        prepareEmptyLoadedState();
        bool loaded = MUAT(W(d.path())) && banyakPengguna == 1;
        smallState("dua");
        bool saved = SIMPAN(W(d.path()));
        fflush(stdout);
        _exit(loaded && !saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(d.path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no read-only folder to be had here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(seen);
    EXPECT_EQ(readFile(seen), loadAnnouncement(d.path()) + saveAnnouncement(d.path()) +
                                  "Penyimpanan gagal! Berkas kunci " + d.path() +
                                  "/.ciprik.lock tidak dapat ditulis; isi folder tidak diubah.\n");
    EXPECT_EQ(configFiles(d.path()), files);
    EXPECT_EQ(folderEntries(d.path()), kFive);
}

}  // namespace
