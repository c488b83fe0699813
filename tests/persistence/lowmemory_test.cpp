// Low memory during SIMPAN and MUAT: the test program's operator new can be made to fail once,
// at the n-th allocation from the moment it is armed. Every n is tried in turn, until an
// operation runs through without reaching it; each time the program must go on, with the state
// as it was (or, for a load that got through, the folder's state whole) and the folder whole.
#include <cstdlib>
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

}  // namespace
