// Questions before work is lost at the terminal: passwords asked twice, an answer asked again, and
// a load or an end over changes not yet saved.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(Terminal, QuestionsBeforeWorkIsLost) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    // DAFTAR asks the password twice, and both again while they differ.
    ASSERT_NO_FATAL_FAILURE(startRegistering(t, "baru"));
    ASSERT_NO_FATAL_FAILURE(answerPasswords(t, "satu", "dua"));
    ASSERT_TRUE(t.waitFor("Kedua kata sandi tidak sama."));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(answerPasswords(t, "tiga", "tiga"));
    ASSERT_TRUE(t.waitFor("berhasil terdaftar"));
    ASSERT_NO_FATAL_FAILURE(logIn(t, "baru", "tiga"));

    // BUAT_DRAF asks again for an answer it does not know, and keeps the text.
    ASSERT_NO_FATAL_FAILURE(t.type("BUAT_DRAF;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan draf:"));
    ASSERT_NO_FATAL_FAILURE(t.type("draf yang dijaga;\r"));
    const char* const choice = "Apakah anda ingin menghapus, menyimpan, atau menerbitkan draf ini?";
    ASSERT_TRUE(t.waitFor(choice));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("simpan;\r"));
    ASSERT_TRUE(t.waitFor("Input tidak dikenali!"));
    ASSERT_TRUE(t.waitFor(choice));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("SIMPAN;\r"));
    ASSERT_TRUE(t.waitFor("Draf telah berhasil disimpan!"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("LIHAT_DRAF;\r"));
    ASSERT_TRUE(t.waitFor("draf yang dijaga"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("KEMBALI;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // MUAT over the changes not yet saved asks first.
    const char* const question =
        "Ada perubahan yang belum disimpan. Tetap memuat folder samples/contoh? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT samples/contoh;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("TIDAK;\r"));
    ASSERT_TRUE(t.waitFor(">>> "));
    EXPECT_EQ(t.screen().find("pemuatan dari samples/contoh", t.screen().find(question)),
              std::string::npos);
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT samples/contoh;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("YA;\r"));
    EXPECT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari samples/contoh."));
}

TEST(Terminal, EndingWithUnsavedChangesAsksOnce) {
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(tweet(t, "kicauan baru"));

    const char* const question = "Ada perubahan yang belum disimpan. Tetap keluar? (YA/TIDAK)";
    ASSERT_NO_FATAL_FAILURE(runWithAnswer(t, "TUTUP_PROGRAM;", question, "TIDAK;"));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor(question));
    ASSERT_NO_FATAL_FAILURE(t.type("YA;\r"));
    EXPECT_EQ(t.waitForExit(), 0);
}

TEST(Terminal, NoQuestionOnceTheChangesAreSaved) {
    char folder[] = "/tmp/ciprik_tty_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(registerUser(t, "baru", "rahasia"));
    ASSERT_NO_FATAL_FAILURE(t.type(std::string("SIMPAN ") + folder + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    ASSERT_NO_FATAL_FAILURE(closeProgram(t));
    EXPECT_EQ(t.screen().find("belum disimpan"), std::string::npos);
    std::filesystem::remove_all(folder);
}

// Telling whether the state holds unsaved changes writes nothing: no file of the state appears
// in the temporary folder at any time of a session that loads, changes, saves and ends.
TEST(Terminal, ASessionWritesNothingIntoTheTemporaryFolder) {
    TempDir scratch;
    TempDir folder;
    int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, scratch.path().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    Terminal t;
    START_OR_SKIP(t, nullptr, {"TMPDIR=" + scratch.path()});

    ASSERT_NO_FATAL_FAILURE(loadSampleAndLogIn(t, "eko", "eko123"));
    ASSERT_NO_FATAL_FAILURE(tweet(t, "kicauan baru"));
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN " + folder.path() + ";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    ASSERT_NO_FATAL_FAILURE(t.type("MUAT " + folder.path() + ";\r"));
    ASSERT_TRUE(t.waitFor("Mohon tunggu..."));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(tweet(t, "satu lagi"));
    ASSERT_NO_FATAL_FAILURE(t.type("TUTUP_PROGRAM;\r"));
    ASSERT_TRUE(t.waitFor("Ada perubahan yang belum disimpan."));
    ASSERT_NO_FATAL_FAILURE(t.type("YA;\r"));
    EXPECT_EQ(t.waitForExit(), 0);

    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "something was made in TMPDIR";
    close(watch);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

}  // namespace
