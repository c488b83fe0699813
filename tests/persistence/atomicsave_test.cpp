// Saving: the messages, folders that cannot be made or written, and saves cut short by a kill.
#include "persist_support.hpp"

namespace {

class SaveTest : public StateTest {};

// Folder listings are compared with this list for exact equality, so a temporary file or commit
// mark left behind by a save or load fails the test.
const std::vector<std::string> kSavedEntries = savedFolderEntries();

// Needs an empty state: the reply is addressed to tweet 1, which must be the tweet added just
// before it.
void buildStateA() {
    addTestUser("budi");
    addTestUser("ani", 1);
    makeFriends("budi", "ani");
    addTweet("budi", "versi lama", at(1, 1, 2024, 0, 0, 0));
    addReply(1, -1, "ani", "balasan lama", at(1, 1, 2024, 0, 0, 1));
    addDraft("budi", "draf lama", at(1, 1, 2024, 0, 0, 2));
}

// State A with more of everything, so that every one of the five files differs.
void changeToStateB() {
    // Runs on top of state A: it uses budi, and the reply and the thread go to tweet 2, the one
    // added here after A's single tweet.
    addTestUser("caca");
    addRequest("caca", "budi", 1);
    addTweet("caca", "versi baru", at(2, 1, 2024, 0, 0, 0));
    addReply(2, -1, "budi", "balasan baru", at(2, 1, 2024, 0, 0, 1));
    addDraft("caca", "draf baru", at(2, 1, 2024, 0, 0, 2));
    addThread(2, {{"lanjut", at(2, 1, 2024, 0, 0, 3)}});
}

// Saves state A into dir, then changes the state to B; returns the files of A as saved.
std::string saveStateAThenChangeToB(const std::string& dir) {
    // On return the folder holds A while memory holds B, so a later check can tell which of the
    // two a load or a save worked from.
    buildStateA();
    saveFolder(dir);
    std::string filesA = configFiles(dir);
    changeToStateB();
    return filesA;
}

// Writes the temporary files of a save of the current state, as a save does before its commit.
void writeTemps(const std::string& dir) {
    // Passing configTempPath sends the files to their temporary names, so the saved files beside
    // them stay as they are. No commit mark is written; a test that wants one adds it afterwards.
    writeStateFiles(dir, configTempPath);
}

// The five files that the current state saves to.
std::string filesOfState() {
    // Saves into a folder of its own, so the result can serve as the expected content for a load
    // or save done in another folder.
    TempDir d;
    saveFolder(d.path());
    return configFiles(d.path());
}

TEST_F(SaveTest, ANewFolderIsCreatedFirst) {
    TempDir base;
    std::string dir = base.file("data");
    bool ok;
    EXPECT_EQ(saveFolder(dir, &ok),
              "Belum terdapat folder" + dir + ". Akan dilakukan pembuatan folder " + dir +
                  " terlebih dahulu.\nMohon tunggu...\n1...\n2...\n3...\nFolder " + dir +
                  " sudah berhasil dibuat.\n" + saveAnnouncement(dir) +
                  "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
    EXPECT_EQ(folderEntries(dir), kSavedEntries);
    // The folder exists by now, so the lines about creating it must be gone from the output.
    EXPECT_EQ(saveFolder(dir, &ok),
              saveAnnouncement(dir) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_TRUE(ok);
}

TEST_F(SaveTest, AFolderThatCannotBeCreatedStopsTheSaveButNotTheProgram) {
    buildStateA();
    TempDir base;
    // One regular file serves two cases: as the parent of the wanted folder, and as the wanted
    // folder itself.
    writeFile(base.file("berkas"), "bukan folder\n");
    struct Case {
        std::string dir, error;
    } cases[] = {
        {base.file("berkas/baru"), "Error creating directory: Not a directory\n"},
        {base.file("tidak-ada/baru"), "Error creating directory: No such file or directory\n"},
        {base.file("berkas"), "Error creating directory: File exists\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        // Starts as true, so a failed save that does not set it is caught.
        bool ok = true;
        std::string err = captureStderr([&] { out = saveFolder(c.dir, &ok); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(out, "Belum terdapat folder" + c.dir + ". Akan dilakukan pembuatan folder " +
                           c.dir + " terlebih dahulu.\nMohon tunggu...\n1...\n2...\n3...\n" +
                           "Penyimpanan gagal! Folder " + c.dir + " tidak dapat dibuat.\n");
        EXPECT_EQ(err, c.error);
    }
    EXPECT_EQ(readFile(base.file("berkas")), "bukan folder\n");
    EXPECT_EQ(folderEntries(base.path()), std::vector<std::string>{"berkas"});
    // The state is still there to be saved elsewhere.
    EXPECT_EQ(banyakPengguna, 2);
}

TEST_F(SaveTest, AFileThatCannotBeWrittenLeavesTheOldFilesUntouched) {
    TempDir d;
    std::string oldFiles = saveStateAThenChangeToB(d.path());

    // A folder in the way of a temporary file, and a folder in place of a saved file.
    struct Case {
        std::string blocked;
        std::vector<std::string> entries;
    } cases[] = {
        {configTempPath(d.path(), KICAUAN_CONFIG),
         savedFolderEntries({std::filesystem::path(configTempPath(d.path(), KICAUAN_CONFIG))
                                 .filename()
                                 .string()})},
        {configPath(d.path(), UTAS_CONFIG), savedFolderEntries()},
    };
    for (const Case& c : cases) {
        const std::string& blocked = c.blocked;
        // The temporary path does not exist yet, so kept becomes "<missing>" and the remove below
        // does nothing. For the saved thread file, kept holds the content to put back at the end
        // of the round.
        std::string kept = readFile(blocked);
        std::filesystem::remove(blocked);
        std::filesystem::create_directory(blocked);
        bool ok = true;
        EXPECT_EQ(saveFolder(d.path(), &ok),
                  saveAnnouncement(d.path()) +
                      "Gagal Membuat File :(\nPenyimpanan gagal! Isi folder " + d.path() +
                      " tidak diubah.\n");
        EXPECT_FALSE(ok);
        // The blocking folder is still in place: under a temporary name it adds an entry to the
        // list, under a saved file's name it stands where that file stood.
        EXPECT_EQ(folderEntries(d.path()), c.entries);
        std::filesystem::remove(blocked);
        if (kept != "<missing>")
            writeFile(blocked, kept);
        EXPECT_EQ(configFiles(d.path()), oldFiles);
    }

    // Once the way is clear, the same state saves.
    bool ok = false;
    saveFolder(d.path(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(configFiles(d.path()), filesOfState());
    EXPECT_EQ(folderEntries(d.path()), kSavedEntries);
}

TEST_F(SaveTest, AnInterruptedCommitIsFinishedByTheNextLoad) {
    buildStateA();
    std::string filesA = filesOfState();
    changeToStateB();
    std::string filesB = filesOfState();
    // Killed after the mark, with 0, 2 or all 5 of the renames done.
    for (int renamed : {0, 2, 5}) {
        TempDir d;
        // Each round rebuilds A and B from an empty state; the match with filesA confirms that the
        // rebuilt A saves to the same bytes as before.
        prepareEmptyLoadedState();
        ASSERT_EQ(saveStateAThenChangeToB(d.path()), filesA);
        writeTemps(d.path());
        ASSERT_TRUE(writeCommitMarkIn(d.path()));
        // With 2 renames the folder is mixed: the first two files of CONFIG_FILES hold B, the
        // other three still hold A, with B waiting in their temporary files.
        for (int i = 0; i < renamed; i++) {
            ConfigFile f = CONFIG_FILES[i].file;
            ASSERT_EQ(rename(configTempPath(d.path(), f).c_str(), configPath(d.path(), f).c_str()),
                      0);
        }

        // Emptied first, so that filesOfState below can give B only if the load read it from the
        // folder.
        prepareEmptyLoadedState();
        bool ok = false;
        EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()));
        EXPECT_TRUE(ok);
        EXPECT_EQ(folderEntries(d.path()), kSavedEntries) << renamed;
        EXPECT_EQ(configFiles(d.path()), filesB) << renamed;
        EXPECT_EQ(filesOfState(), filesB) << renamed;
    }
}

TEST_F(SaveTest, TemporaryFilesWithoutAMarkNeverCount) {
    TempDir d;
    std::string filesA = saveStateAThenChangeToB(d.path());
    writeTemps(d.path());
    // Leaves four of the five temporary files, as a kill in the middle of writing them would.
    std::filesystem::remove(configTempPath(d.path(), UTAS_CONFIG));
    bool ok = false;
    loadFolder(d.path(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(folderEntries(d.path()), kSavedEntries);
    EXPECT_EQ(filesOfState(), filesA);
}

TEST_F(SaveTest, ASaveFinishesAnInterruptedCommitBeforeItWrites) {
    TempDir d;
    saveStateAThenChangeToB(d.path());
    writeTemps(d.path());
    writeFile(commitMarkPath(d.path()), "");
    // A third state, different from A and B, lets the last comparison tell the new save from the
    // commit that was interrupted.
    addTweet("budi", "versi ketiga", at(3, 1, 2024, 0, 0, 0));
    bool ok = false;
    saveFolder(d.path(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(folderEntries(d.path()), kSavedEntries);
    EXPECT_EQ(configFiles(d.path()), filesOfState());
}

TEST_F(SaveTest, SavingLeavesTheStateAsItWas) {
    buildStateA();
    changeToStateB();
    std::string before = stateFingerprint();
    // Keeps the pointer to the top draft, so a save that takes the stack apart and rebuilds it
    // from new nodes is noticed even if the contents come out equal.
    StackDraf drafts = getPengguna(W("budi"))->draf;
    TempDir d;
    saveFolder(d.path());
    saveFolder(d.path());
    EXPECT_EQ(stateFingerprint(), before);
    EXPECT_EQ(getPengguna(W("budi"))->draf, drafts);
}

}  // namespace
