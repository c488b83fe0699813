// Low memory during SIMPAN and MUAT: the test program's operator new can be made to fail once,
// at the n-th allocation from the moment it is armed. Every n is tried in turn, until an
// operation runs through without reaching it; each time the program must go on, with the state
// as it was (or, for a load that got through, the folder's state whole) and the folder whole.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <new>

#include "persist_support.hpp"

namespace {

bool armed = false;
long allocations = 0;
long failAt = 0;
bool failed = false;

bool failsNow() {
    if (!armed || failed)
        return false;
    if (++allocations != failAt)
        return false;
    failed = true;
    return true;
}

void* allocate(size_t n) {
    if (failsNow())
        throw std::bad_alloc();
    void* p = malloc(n == 0 ? 1 : n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

void* allocateOrNull(size_t n) noexcept {
    return failsNow() ? nullptr : malloc(n == 0 ? 1 : n);
}

}  // namespace

void* operator new(size_t n) {
    return allocate(n);
}
void* operator new[](size_t n) {
    return allocate(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n);
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, size_t) noexcept {
    free(p);
}
void operator delete[](void* p, size_t) noexcept {
    free(p);
}

namespace {

class LowMemoryTest : public StateTest {
  protected:
    void TearDown() override {
        armed = false;
        StateTest::TearDown();
    }
};

// Runs op with the n-th allocation failing; false when op never reached it.
bool runFailing(long n, const std::function<void()>& op) {
    allocations = 0;
    failAt = n;
    failed = false;
    armed = true;
    op();
    armed = false;
    return failed;
}

// The files this process has open: a save cut short must not leave one behind.
int openFiles() {
    return static_cast<int>(folderEntries("/proc/self/fd").size());
}

bool saysNoMemory(const std::string& out) {
    return out.find("emori tidak cukup") != std::string::npos;
}

void buildState(const std::string& tweet) {
    if (getIdPengguna(W("budi")) < 0) {
        addTestUser("budi");
        addTestUser("ani", 1);
        makeFriends("budi", "ani");
    }
    int id = addTweet("budi", tweet, at(1, 1, 2024, 0, 0, 0));
    addReply(id, -1, "ani", "balasan " + tweet, at(1, 1, 2024, 0, 0, 1));
    addReply(id, 1, "budi", "jawaban " + tweet, at(1, 1, 2024, 0, 0, 2));
    addDraft("ani", "draf " + tweet, at(1, 1, 2024, 0, 0, 3));
    addThread(id, {{"lanjutan " + tweet, at(1, 1, 2024, 0, 0, 4)}});
}

TEST_F(LowMemoryTest, ASaveThatRunsOutOfMemoryChangesNothing) {
    buildState("lama");
    TempDir d;
    saveFolder(d.path());
    std::string oldFiles = configFiles(d.path());
    buildState("baru");
    std::string state = stateFingerprint();
    std::string newFiles;
    {
        TempDir n;
        saveFolder(n.path());
        newFiles = configFiles(n.path());
    }
    int files = openFiles();
    long n = 1;
    for (;; n++) {
        std::string out;
        bool ok = false;
        bool hit = false;
        out = runWithInput("", [&] { hit = runFailing(n, [&] { ok = SIMPAN(W(d.path())); }); });
        ASSERT_EQ(stateFingerprint(), state) << n;
        ASSERT_EQ(openFiles(), files) << n;
        ASSERT_EQ(folderEntries(d.path()),
                  (std::vector<std::string>{"balasan.config", "draf.config", "kicauan.config",
                                            "pengguna.config", "utas.config"}))
            << n;
        if (!hit) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(configFiles(d.path()), newFiles);
            break;
        }
        if (ok) {
            EXPECT_EQ(configFiles(d.path()), newFiles) << n;
        } else {
            EXPECT_TRUE(saysNoMemory(out)) << n << ": " << out;
            EXPECT_EQ(configFiles(d.path()), oldFiles) << n;
        }
        // The next round starts from the old files again.
        prepareEmptyLoadedState();
        buildState("lama");
        saveFolder(d.path());
        buildState("baru");
    }
    EXPECT_GT(n, 1);
}

TEST_F(LowMemoryTest, ALoadThatRunsOutOfMemoryLeavesTheStateAsItWas) {
    buildState("satu");
    buildState("dua");
    TempDir d;
    saveFolder(d.path());
    std::string loadedState;
    {
        prepareEmptyLoadedState();
        buildState("lain");
        loginAs("ani");
        loadFolder(d.path());
        loadedState = stateFingerprint();
    }
    prepareEmptyLoadedState();
    buildState("lain");
    loginAs("ani");
    std::string state = stateFingerprint();
    long n = 1;
    for (;; n++) {
        bool ok = false;
        bool hit = false;
        std::string out =
            runWithInput("", [&] { hit = runFailing(n, [&] { ok = MUAT(W(d.path())); }); });
        std::string now = stateFingerprint();
        if (ok) {
            ASSERT_EQ(now, loadedState) << n;
        } else {
            ASSERT_TRUE(saysNoMemory(out)) << n << ": " << out;
            ASSERT_EQ(now, state) << n;
        }
        if (!hit)
            break;
        if (ok) {
            prepareEmptyLoadedState();
            buildState("lain");
            loginAs("ani");
        }
    }
    EXPECT_GT(n, 1);
}

double seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long long addressSpaceInUse() {
    long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm == nullptr || fscanf(statm, "%ld", &pages) != 1)
        return -1;
    fclose(statm);
    return static_cast<long long>(pages) * sysconf(_SC_PAGESIZE);
}

constexpr int QUICK_REFUSAL_TWEETS = 200000;
constexpr const char* QUICK_REFUSAL_FOLDER = "CIPRIK_QUICK_REFUSAL_FOLDER";
constexpr const char* QUICK_REFUSAL_TEST =
    "LowMemoryTest.ALoadWithoutRoomForItsTweetsIsRefusedQuickly";

// The measuring half, in a process of its own: a successful load of the folder, then the same
// load with the address space cut to half of what its tweet list needs. Ends the process: 0
// when the refusal came within twice the load's time (and a little), 2 when the load itself
// failed, 3 when the refusal was not for memory or changed the state, 4 when it was slow.
[[noreturn]] void measureQuickRefusal(const std::string& folder) {
    double start = seconds();
    bool ok = false;
    loadFolder(folder, &ok);
    double loaded = seconds() - start;
    if (!ok)
        _exit(2);
    prepareEmptyLoadedState();
    buildState("lama");
    std::string state = stateFingerprint();
    long long tweetList = static_cast<long long>(QUICK_REFUSAL_TWEETS) * sizeof(Kicauan);
    rlim_t limit = static_cast<rlim_t>(addressSpaceInUse() + tweetList / 2);
    struct rlimit as = {limit, limit};
    if (setrlimit(RLIMIT_AS, &as) != 0)
        _exit(2);
    start = seconds();
    std::string out = loadFolder(folder, &ok);
    double refused = seconds() - start;
    if (ok || !saysNoMemory(out) || stateFingerprint() != state)
        _exit(3);
    fprintf(stderr, "load %.3f s, refusal %.3f s\n", loaded, refused);
    _exit(refused <= 2 * loaded + 0.5 ? 0 : 4);
}

// A folder whose tweet list does not fit in the address space left (a `ulimit -v` just too
// small): its pre-sizing fails, and the load is refused at once, not after growing the list 50
// slots at a time until that fails too. Measured against a successful load of the same folder in
// the same process, so a slow machine slows both. The process runs this test alone, with failed
// allocations returning null and freed memory given back at once (under the sanitizer, which
// would otherwise end the program and hold freed blocks), as they do in the program as built.
TEST_F(LowMemoryTest, ALoadWithoutRoomForItsTweetsIsRefusedQuickly) {
    if (const char* folder = getenv(QUICK_REFUSAL_FOLDER))
        measureQuickRefusal(folder);
    buildState("lama");
    TempDir d;
    saveFolder(d.path());
    std::string tweets = std::to_string(QUICK_REFUSAL_TWEETS) + "\n";
    for (int k = 1; k <= QUICK_REFUSAL_TWEETS; k++)
        tweets += std::to_string(k) + "\nKicauan nomor " + std::to_string(k) +
                  "\n0\nbudi\n01/01/2024 00:00:00\n";
    writeFile(configPath(d.path(), KICAUAN_CONFIG), tweets);
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv(QUICK_REFUSAL_FOLDER, d.path().c_str(), 1);
        const char* given = getenv("ASAN_OPTIONS");
        std::string options = std::string(given != nullptr ? given : "") +
                              ":allocator_may_return_null=1:quarantine_size_mb=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        std::string filter = std::string("--gtest_filter=") + QUICK_REFUSAL_TEST;
        char self[] = "/proc/self/exe";
        char* argv[] = {self, filter.data(), nullptr};
        execv(self, argv);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the load itself failed, 3: not refused for memory "
                                         "or the state changed, 4: the refusal took too long";
}

}  // namespace
