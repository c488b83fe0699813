// A save over a folder that another session has saved since this session loaded or saved it
// asks first; without another session nothing is asked. The other session's save is played by
// a second lock on the folder that writes a new generation, as a committing save does.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "persist_support.hpp"

namespace {

class LostUpdateTest : public StateTest {};

void otherSessionSaves(const std::string& dir) {
    FolderDir folder;
    ASSERT_TRUE(folder.open(dir));
    FolderLock other;
    ASSERT_EQ(other.acquire(folder.fd()), LockResult::Held);
    uint64_t g;
    ASSERT_TRUE(other.newGeneration(&g));
    ASSERT_NE(g, 0u);
}

std::string saveWithAnswers(const std::string& dir, const std::string& answers, bool* ok) {
    return runWithInput(answers, [&] { *ok = SIMPAN(W(dir)); });
}

std::string question(const std::string& dir) {
    return "Folder " + dir + " telah diubah oleh sesi lain sejak dimuat. Timpa? (YA/TIDAK)\n";
}

TEST_F(LostUpdateTest, OnlyASaveOverAnotherSessionsSaveAsks) {
    addTestUser("budi");
    addTweet("budi", "pertama", at(1, 1, 2024, 0, 0, 0));
    TempDir d;
    bool ok = false;
    // Saving, loading and saving again in one session asks nothing.
    EXPECT_EQ(saveWithAnswers(d.path(), "", &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    addTweet("budi", "kedua", at(1, 1, 2024, 0, 0, 0));
    EXPECT_EQ(saveWithAnswers(d.path(), "", &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);

    // TIDAK saves nothing and says so.
    otherSessionSaves(d.path());
    std::string files = configFiles(d.path());
    addTweet("budi", "ketiga", at(1, 1, 2024, 0, 0, 0));
    EXPECT_EQ(saveWithAnswers(d.path(), "TIDAK;", &ok),
              saveAnnouncement(d.path()) + question(d.path()) +
                  "Penyimpanan dibatalkan. Isi folder " + d.path() + " tidak diubah.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(configFiles(d.path()), files);

    // YA, after an answer in small letters, overwrites; the next save asks nothing again.
    EXPECT_EQ(saveWithAnswers(d.path(), "ya;YA;", &ok),
              saveAnnouncement(d.path()) + question(d.path()) + "(YA/TIDAK) huruf besar!\n" +
                  "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
    EXPECT_NE(configFiles(d.path()), files);
    EXPECT_EQ(saveWithAnswers(d.path(), "", &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");

    // End of input while the question waits saves nothing.
    otherSessionSaves(d.path());
    files = configFiles(d.path());
    addTweet("budi", "keempat", at(1, 1, 2024, 0, 0, 0));
    std::string out = saveWithAnswers(d.path(), "", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out.rfind(saveAnnouncement(d.path()) + question(d.path()), 0), 0u) << out;
    EXPECT_EQ(configFiles(d.path()), files);

    // A load takes the other session's save as the new starting point.
    loadFolder(d.path(), &ok);
    EXPECT_EQ(saveWithAnswers(d.path(), "", &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
}

TEST_F(LostUpdateTest, AFolderThisSessionNeverOpenedIsSavedWithoutAQuestion) {
    addTestUser("budi");
    TempDir d;
    {
        // Another session made it and saved it twice.
        bool ok = false;
        saveWithAnswers(d.path(), "", &ok);
        forgetFolderGenerations();
        otherSessionSaves(d.path());
    }
    bool ok = false;
    EXPECT_EQ(saveWithAnswers(d.path(), "", &ok),
              saveAnnouncement(d.path()) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
}

// Another session, a process of its own, does what `change` does to the folder and then saves
// its own state into it.
void anotherProcessSaves(const std::string& dir, const std::function<void()>& change) {
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (freopen("/dev/null", "w", stdout) == nullptr)
            _exit(2);
        forgetFolderGenerations();
        change();
        addTweet("budi", "dari sesi lain", at(2, 1, 2024, 0, 0, 0));
        _exit(SIMPAN(W(dir)) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(LostUpdateTest, ASaveOfASecondProcessIsNoticed) {
    addTestUser("budi");
    TempDir d;
    bool ok = false;
    saveWithAnswers(d.path(), "", &ok);
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_NO_FATAL_FAILURE(anotherProcessSaves(d.path(), [] {}));
    std::string files = configFiles(d.path());
    EXPECT_NE(files.find("dari sesi lain"), std::string::npos);
    EXPECT_EQ(saveWithAnswers(d.path(), "TIDAK;", &ok),
              saveAnnouncement(d.path()) + question(d.path()) +
                  "Penyimpanan dibatalkan. Isi folder " + d.path() + " tidak diubah.\n");
    EXPECT_EQ(configFiles(d.path()), files);
}

TEST_F(LostUpdateTest, AFolderOrLockFileMadeAnewByAnotherSessionIsNoticed) {
    struct Case {
        const char* what;
        bool removeFolder;
        bool otherName;
    } cases[] = {
        {"the folder removed and made anew", true, false},
        {"the lock file removed and made anew", false, false},
        {"the same folder under another name", false, true},
    };
    for (const Case& c : cases) {
        prepareEmptyLoadedState();
        forgetFolderGenerations();
        addTestUser("budi");
        TempDir base;
        std::string dir = base.file("data");
        bool ok = false;
        saveWithAnswers(dir, "", &ok);
        ASSERT_TRUE(ok) << c.what;
        anotherProcessSaves(dir, [&] {
            if (c.removeFolder)
                std::filesystem::remove_all(dir);
            else if (!c.otherName)
                std::filesystem::remove(dir + "/" + FOLDER_LOCK_NAME);
        });
        std::string files = configFiles(dir);
        ASSERT_NE(files.find("dari sesi lain"), std::string::npos) << c.what;
        std::string name = c.otherName ? base.file("./data") : dir;
        EXPECT_EQ(saveWithAnswers(name, "TIDAK;", &ok), saveAnnouncement(name) + question(name) +
                                                            "Penyimpanan dibatalkan. Isi folder " +
                                                            name + " tidak diubah.\n")
            << c.what;
        EXPECT_FALSE(ok);
        EXPECT_EQ(configFiles(dir), files) << c.what;
    }
}

}  // namespace
