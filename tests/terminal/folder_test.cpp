// Configuration folders at the terminal: the folder named at start, a folder that cannot be made,
// and two sessions on one folder, seen from the terminal of one of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(Terminal, TheFolderNamedAtStartIsLoadedWithoutTheQuestion) {
    Terminal t;
    START_OR_SKIP(t, "samples/contoh");
    ASSERT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh."));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("untuk dimuat: "), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(closeProgram(t));
}

// A copy of the sample folder in a folder of its own, removed at the end.
struct SampleCopy {
    std::string path;
    SampleCopy() {
        char folder[] = "/tmp/ciprik_tty_XXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        path = folder;
        std::filesystem::copy(std::filesystem::path(CIPRIK_SOURCE_DIR) / "samples" / "contoh",
                              path);
    }
    ~SampleCopy() {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
};

// Another process that holds the folder's lock from the moment it is made until it ends.
class LockHolder {
  public:
    bool take(const std::string& folder) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            int fd = open((folder + "/.ciprik.lock").c_str(), O_RDWR | O_CREAT, 0600);
            char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1)
                _exit(1);
            // Held until the test lets go (or ends): the pipe then ends.
            close(release_[1]);
            while (read(release_[0], &c, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char c = 'n';
        bool held = read(ready[0], &c, 1) == 1 && c == 'y';
        close(ready[0]);
        return held;
    }
    ~LockHolder() {
        if (pid_ > 0) {
            close(release_[1]);
            waitpid(pid_, nullptr, 0);
        }
    }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
};

// Another session that loads the folder and saves it again, through a pipe: a save of its own.
void anotherSessionSaves(const std::string& folder) {
    std::string script = "printf '%s;\\nSIMPAN %s;\\n' '" + folder + "' '" + folder + "' | '" +
                         CIPRIK_PROGRAM + "' >/dev/null 2>&1";
    ASSERT_EQ(system(script.c_str()), 0);
}

// Types command, which waits for the lock that another session holds, and ends the wait with
// Ctrl-C; waits for `cancelled` and the next prompt.
void cancelLockWait(Terminal& t, const std::string& command, const std::string& cancelled) {
    ASSERT_NO_FATAL_FAILURE(t.type(command + "\r"));
    ASSERT_TRUE(t.waitFor("Menunggu sesi lain selesai menyimpan..."));
    ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
    ASSERT_TRUE(t.waitFor(cancelled)) << t.screen();
    ASSERT_TRUE(t.waitFor(">>> "));
}

TEST(TerminalFolder, CtrlCEndsTheWaitForAnotherSessionsLock) {
    SampleCopy data;
    ASSERT_FALSE(data.path.empty());
    Terminal t;
    START_OR_SKIP(t, data.path.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    LockHolder other;
    ASSERT_TRUE(other.take(data.path));
    ASSERT_NO_FATAL_FAILURE(
        cancelLockWait(t, "SIMPAN " + data.path + ";",
                       "Penyimpanan dibatalkan. Isi folder " + data.path + " tidak diubah."));
    // A load waits the same way, and the session goes on afterwards.
    ASSERT_NO_FATAL_FAILURE(cancelLockWait(t, "MUAT " + data.path + ";", "Pemuatan dibatalkan."));
    EXPECT_EQ(t.screen().find("Penyimpanan telah berhasil"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(closeProgram(t));
}

// A lock wait cancelled with Ctrl-C, also after Ctrl-Z and fg in it, is followed by one prompt:
// neither the Ctrl-C nor the resume reaches the read that comes after.
TEST(TerminalFolder, ACancelledLockWaitIsFollowedByOnePrompt) {
    for (bool stopFirst : {false, true}) {
        SampleCopy data;
        ASSERT_FALSE(data.path.empty());
        Terminal t;
        START_SHELL_OR_SKIP(t);
        ASSERT_NO_FATAL_FAILURE(startFromShell(t, std::string(CIPRIK_PROGRAM) + " " + data.path));
        LockHolder other;
        ASSERT_TRUE(other.take(data.path));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN " + data.path + ";\r"));
        ASSERT_TRUE(t.waitFor("Menunggu sesi lain selesai menyimpan..."));
        if (stopFirst) {
            ASSERT_NO_FATAL_FAILURE(stopToShell(t));
            ASSERT_NO_FATAL_FAILURE(resumeInForeground(t));
        }
        ASSERT_NO_FATAL_FAILURE(t.type("\x03"));
        ASSERT_TRUE(t.waitFor("Penyimpanan dibatalkan."));
        size_t from = t.screen().rfind("Penyimpanan dibatalkan.");
        ASSERT_TRUE(t.waitFor(">>> "));
        ASSERT_NO_FATAL_FAILURE(t.typeToEditor("DAFTAR_TEMAN;\r"));
        ASSERT_TRUE(t.waitFor(NOT_LOGGED_IN_SHORT));
        std::vector<std::string> prompts;
        for (const std::string& line : t.shownLines(from, t.screen().rfind(NOT_LOGGED_IN_SHORT)))
            if (line.compare(0, 3, ">>>") == 0)
                prompts.push_back(line);
        EXPECT_EQ(prompts, std::vector<std::string>{">>> DAFTAR_TEMAN;"})
            << (stopFirst ? "after Ctrl-Z and fg" : "") << "\n"
            << t.screen().substr(from);
        ASSERT_TRUE(t.waitFor(">>> "));
        ASSERT_NO_FATAL_FAILURE(closeProgramAndShell(t));
    }
}

// The system's reason on standard error comes where it happened: after the announcement of the
// folder that could not be made, before the word that the save failed.
TEST(TerminalFolder, AFolderThatCannotBeMadeIsReportedInOrder) {
    char parent[] = "/tmp/ciprik_tty_XXXXXX";
    ASSERT_NE(mkdtemp(parent), nullptr);
    std::filesystem::remove(parent);
    const std::string folder = std::string(parent) + "/baru";
    Terminal t;
    // With a pager a command's output is held back while it may still grow past the screen.
    START_OR_SKIP(t, nullptr, {"PAGER=cat"});
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN " + folder + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan gagal!"));
    const std::string& s = t.screen();
    size_t announced = s.find("Belum terdapat folder" + folder);
    size_t reason = s.find("Error creating directory: ");
    ASSERT_NE(announced, std::string::npos) << s;
    ASSERT_NE(reason, std::string::npos) << s;
    EXPECT_LT(announced, reason) << s.substr(s.rfind("SIMPAN"));
    EXPECT_LT(reason, s.rfind("Penyimpanan gagal!")) << s.substr(s.rfind("SIMPAN"));
}

TEST(TerminalFolder, AnotherSessionsSaveIsAnnouncedOnceAndASaveOverItAsks) {
    SampleCopy data;
    ASSERT_FALSE(data.path.empty());
    Terminal t;
    START_OR_SKIP(t, data.path.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(anotherSessionSaves(data.path));
    const std::string announced = "Folder " + data.path +
                                  " telah diubah oleh sesi lain. Ketik MUAT " + data.path +
                                  "; untuk memuat perubahannya.";
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor(announced)) << t.screen();
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("KELUAR;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(occurrences(t.screen(), announced), 1u);

    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Folder " + data.path +
                          " telah diubah oleh sesi lain sejak dimuat. Timpa? (YA/TIDAK)"));
    ASSERT_NO_FATAL_FAILURE(t.type("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan dibatalkan."));
    ASSERT_TRUE(t.waitFor(">>> "));
    // Loaded again, the folder is this session's starting point: nothing to announce or ask.
    ASSERT_NO_FATAL_FAILURE(t.type("MUAT " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + data.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    EXPECT_EQ(occurrences(t.screen(), announced), 1u);
    ASSERT_NO_FATAL_FAILURE(closeProgram(t));
}

TEST(TerminalFolder, AFolderNeverLoadedThatHoldsDataAsksOnceBeforeASave) {
    SampleCopy data;
    SampleCopy other;
    ASSERT_FALSE(data.path.empty());
    ASSERT_FALSE(other.path.empty());
    Terminal t;
    START_OR_SKIP(t, data.path.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    const std::string question =
        "Folder " + other.path + " berisi data lain yang belum dimuat. Timpa? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + other.path + ";\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.type("YA;\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + other.path + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    EXPECT_EQ(occurrences(t.screen(), question), 1u);
    ASSERT_NO_FATAL_FAILURE(closeProgram(t));
}

}  // namespace
