// Tab completion and the history of the line editor at the terminal: keywords, names and folders
// where they are asked, and the history that holds commands but never a password.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/test_support.hpp"
#include "terminal/ciprik_terminal.hpp"

namespace {

TEST(Terminal, UpArrowRecallsThePreviousCommand) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "KELUAR;", NOT_LOGGED_IN));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    ASSERT_TRUE(t.waitFor("KELUAR;"));
    ASSERT_NO_FATAL_FAILURE(t.type("\r"));
    EXPECT_TRUE(t.waitFor(NOT_LOGGED_IN));
}

TEST(Terminal, APasswordTypedAheadStaysOutOfTheHistory) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("MASUK;ani;ani123;\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));
    ASSERT_NO_FATAL_FAILURE(runCommand(t, "KELUAR;", "berhasil logout"));
    size_t before = t.screen().size();
    // The pasted line went into the history as its inputs: the command, apart from the answers.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    ASSERT_TRUE(t.waitFor("KELUAR;"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(UP));
    ASSERT_TRUE(t.waitFor("MASUK;"));
    EXPECT_EQ(t.screen().find("ani123", before), std::string::npos) << t.screen().substr(before);
}

TEST(Terminal, TabCompletesKeywordsAndNames) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    // What the screen shows of a completion is up to the library; what runs is not.
    ASSERT_NO_FATAL_FAILURE(t.type("DAFTAR_P\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    // The whole keyword ran: a command that needs a login, not a spelling suggestion.
    ASSERT_TRUE(t.waitFor("Maaf, anda belum login!"));
    EXPECT_EQ(t.screen().find("Input tidak dikenali"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(logIn(t, "ani", "ani123"));
    ASSERT_NO_FATAL_FAILURE(t.type("LIHAT_PROFIL ci\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    EXPECT_TRUE(t.waitFor("| Nama: citra"));
}

TEST(Terminal, ASecondTabShowsTheFormOfTheArguments) {
    REQUIRE_LINE_EDITOR();
    Terminal t;
    START_OR_SKIP(t);
    ASSERT_NO_FATAL_FAILURE(loadSample(t));
    ASSERT_NO_FATAL_FAILURE(t.type("BALAS \t\t"));
    EXPECT_TRUE(t.waitFor("BALAS <id kicauan> <id balasan>;"));
}

// A name read from a file that holds a control is listed by the visible-text rule, never raw.
TEST(Terminal, TheListOfNamesShowsControlsVisibly) {
    REQUIRE_LINE_EDITOR();
    TempDir dir;
    std::string folder = dir.path();
    std::filesystem::copy(std::string(CIPRIK_SOURCE_DIR) + "/samples/contoh", folder);
    for (const char* file : {"pengguna.config", "balasan.config"}) {
        std::string text = fileText(dir.file(file));
        size_t at = text.find("\neko\n");
        ASSERT_NE(at, std::string::npos) << file;
        text.replace(at, 5,
                     "\neko\x9b"
                     "31m\n");
        ASSERT_NO_FATAL_FAILURE(writeFile(dir.file(file), text));
    }
    Terminal t;
    START_OR_SKIP(t, folder.c_str());
    ASSERT_TRUE(t.waitFor(">>> "));
    size_t before = t.screen().size();
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("LIHAT_PROFIL \t\t"));
    EXPECT_TRUE(t.waitFor("eko\\x9B31m")) << t.screen().substr(before);
    EXPECT_EQ(t.screen().find("eko\x9b", before), std::string::npos);
}

// A configuration folder of three users, two of them with a blank in the name; each one's
// password is "rahasia".
void writeUsersWithBlanks(const std::string& folder) {
    const char* const hash =
        "$y$j75$XlXLhRJ3uNnRr03vhkj/8/$LSaHG3YFCyZZehdcVzRuFz4jOqjX/T5Jpe.FadaVDV/";
    std::string users = "3\n";
    for (const char* name : {"ani", "dodi santoso", "dodi sudirman"}) {
        users += std::string(name) + "\n" + hash + "\n\n\n\nPublik\n";
        for (int row = 0; row < 5; row++) users += "R * R * R * R * R *\n";
    }
    users += "1 0 0\n0 1 0\n0 0 1\n0\n";
    const std::pair<const char*, std::string> files[] = {
        {"pengguna.config", users},
        {"kicauan.config", "1\n1\nKicauan lama\n2\ndodi santoso\n05/03/2024 09:07:03\n"},
        {"balasan.config", "0\n"},
        {"draf.config", "0\n"},
        {"utas.config", "0\n"},
    };
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : files)
        ASSERT_NO_FATAL_FAILURE(writeFile(folder + "/" + name, text));
}

// Types keys and Tab to the line editor, then the end mark and Enter; waits for `shown` and the
// next command prompt.
void completeAndEnter(Terminal& t, const std::string& keys, const std::string& shown) {
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(keys + "\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor(shown)) << keys;
    ASSERT_TRUE(t.waitFor(">>> ")) << keys;
}

TEST(TerminalCompletion, FoldersNamesAndKeywordsWhereTheyAreAsked) {
    REQUIRE_LINE_EDITOR();
    TempDir scratch;
    const std::string root = scratch.path();
    ASSERT_NO_FATAL_FAILURE(writeUsersWithBlanks(root + "/pengguna_data"));
    std::filesystem::create_directories(root + "/simpanan");
    // A folder whose name holds a blank cannot be named as a folder: it is never offered.
    std::filesystem::create_directories(root + "/si kembar");
    Terminal t;
    START_OR_SKIP(t);

    // A folder at the folder prompt, with its '/'.
    ASSERT_TRUE(t.waitFor("untuk dimuat: "));
    // How the line is drawn again is the library's: what Tab added shows, maybe apart.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(root + "/pe\t"));
    ASSERT_TRUE(t.waitFor("ngguna_data/"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari " + root + "/pengguna_data/."));
    ASSERT_TRUE(t.waitFor(">>> "));

    // The name prompt of MASUK lists names whole, blanks and all.
    ASSERT_NO_FATAL_FAILURE(t.type("MASUK;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama: "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("dodi s\t"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("\t"));
    ASSERT_TRUE(t.waitFor("dodi santoso"));
    ASSERT_TRUE(t.waitFor("dodi sudirman"));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("a\t"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kata sandi: "));
    ASSERT_NO_FATAL_FAILURE(t.type("rahasia;\r"));
    ASSERT_TRUE(t.waitFor("berhasil masuk"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // A keyword started in small letters; its two completions share "KICAU".
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("kic\t"));
    ASSERT_TRUE(t.waitFor("KICAU"));
    ASSERT_NO_FATAL_FAILURE(t.type("AN;\r"));
    ASSERT_TRUE(t.waitFor("| Kicauan lama"));
    ASSERT_TRUE(t.waitFor(">>> "));

    ASSERT_NO_FATAL_FAILURE(completeAndEnter(t, "LIHAT_PROFIL dodi su", "| Nama: dodi sudirman"));

    // The name prompt of a friend command.
    ASSERT_NO_FATAL_FAILURE(t.type("TAMBAH_TEMAN;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan nama pengguna: "));
    ASSERT_NO_FATAL_FAILURE(
        completeAndEnter(t, "dodi su", "Permintaan pertemanan kepada dodi sudirman"));

    // Inside a text Tab completes nothing: the tweet is what was typed.
    ASSERT_NO_FATAL_FAILURE(t.type("KICAU;\r"));
    ASSERT_TRUE(t.waitFor("Masukkan kicauan:"));
    ASSERT_NO_FATAL_FAILURE(completeAndEnter(t, "KI", "| KI\r\n| Disukai: 0"));

    // The folder of SIMPAN on the line after its keyword.
    ASSERT_NO_FATAL_FAILURE(t.type("SIMPAN\r"));
    ASSERT_TRUE(t.waitFor("... "));
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor(root + "/si\t"));
    ASSERT_TRUE(t.waitFor("mpanan/"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    ASSERT_TRUE(t.waitFor("Penyimpanan telah berhasil dilakukan!"));
    EXPECT_TRUE(std::filesystem::exists(root + "/simpanan/kicauan.config"));
    ASSERT_TRUE(t.waitFor(">>> "));

    // The folder of MUAT.
    ASSERT_NO_FATAL_FAILURE(t.typeToEditor("MUAT " + root + "/si\t"));
    ASSERT_TRUE(t.waitFor("mpanan/"));
    ASSERT_NO_FATAL_FAILURE(t.type(";\r"));
    EXPECT_TRUE(t.waitFor("Anda akan melakukan pemuatan dari " + root + "/simpanan/."));
}

}  // namespace
