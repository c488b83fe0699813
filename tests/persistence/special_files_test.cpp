// Configuration files that are not regular files: a FIFO, a link to a device, a link to a file,
// a folder. The load ends at once with one line naming the file, and the state stays as it was.
#include <sys/stat.h>
#include <unistd.h>

#include "persist_support.hpp"

namespace {

class SpecialFileTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        addTestUser("budi");
        addTweet("budi", "sebelum pemuatan", at(1, 4, 2024, 0, 0, 0));
        addReply(1, -1, "budi", "balasan", at(1, 4, 2024, 0, 0, 1));
        loginAs("budi");
    }
};

enum Kind { Fifo, LinkToZero, LinkToFile, Folder };

void plant(Kind kind, const std::string& path, const std::string& regular) {
    switch (kind) {
        case Fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case LinkToZero:
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
            break;
        case LinkToFile:
            ASSERT_EQ(symlink(regular.c_str(), path.c_str()), 0);
            break;
        case Folder:
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
            break;
    }
}

TEST_F(SpecialFileTest, LoadEndsAtOnceAndChangesNothing) {
    const std::vector<std::string> empty = emptyFolderFiles();
    std::string before = stateFingerprint();
    // A load that blocked in an open or spun on an endless line would never return.
    alarm(60);
    for (Kind kind : {Fifo, LinkToZero, LinkToFile, Folder}) {
        for (ConfigFile file : {PENGGUNA_CONFIG, BALASAN_CONFIG, UTAS_CONFIG}) {
            TempDir dir;
            for (const ConfigFileEntry& c : CONFIG_FILES)
                if (c.file != file)
                    writeFile(configPath(dir.path(), c.file), empty[c.file]);
            std::string elsewhere = dir.file("salinan");
            writeFile(elsewhere, empty[file]);
            plant(kind, configPath(dir.path(), file), elsewhere);
            bool ok = true;
            std::string out = loadFolder(dir.path(), &ok);
            EXPECT_FALSE(ok) << kind << " " << file;
            EXPECT_EQ(out, loadAnnouncement(dir.path()) + "Pemuatan dibatalkan: " +
                               configPath(dir.path(), file) + " baris 1: bukan berkas biasa.\n")
                << kind << " " << file;
            ASSERT_EQ(stateFingerprint(), before) << kind << " " << file;
        }
    }
    alarm(0);
}

}  // namespace
