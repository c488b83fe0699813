/*
 * Feeds scripted input to the command loop and compares the whole printed text, prompts included,
 * or inspects the global state the commands leave behind. The fixture fills the keyword table
 * after the shared set-up, so the loop can be run straight away. Users, their table and the
 * logged-in record are globals: a test prepares them first and may run the loop several times on
 * the same state, each run ending when its input does or at the closing command. The table test
 * works without the loop and compares the command table with the keyword table slot by slot.
 */
#include "shell/commandloop.hpp"

#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "drafts/StackDraf.hpp"
#include "persistence/load.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "users/profil.hpp"
#include "users/utils.hpp"

namespace {

class LoopTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        initializeKeyWords();
    }
    std::string run(const std::string& input) { return runWithInput(input, runCommandLoop); }
};

}  // namespace

TEST(CommandTable, FollowsTheKeywordTable) {
    initializeKeyWords();
    const std::set<std::string> withoutLogin = {
        "MASUK",        "DAFTAR",          "TUTUP_PROGRAM",    "MUAT",   "KELUAR",
        "GANTI_PROFIL", "ATUR_JENIS_AKUN", "UBAH_FOTO_PROFIL", "SIMPAN", "LIHAT_PROFIL"};
    // One index addresses both tables, and findCommand has to return that same index. A keyword
    // inserted into only one of them makes the slots after it disagree.
    for (int slot = 0; slot < KEYWORD_COUNT; slot++) {
        const Command& c = COMMAND_TABLE[slot];
        std::string keyword = c.keyword;
        EXPECT_EQ(S(KeyWords[slot]), keyword);
        EXPECT_EQ(findCommand(KeyWords[slot]), slot);
        // A new command that works without a login has to be added to the set above as well, or
        // this comparison fails.
        EXPECT_EQ(c.needsLogin, withoutLogin.count(keyword) == 0) << keyword;
        EXPECT_EQ(c.run == nullptr, keyword == "TUTUP_PROGRAM") << keyword;
        if (c.args == ArgKind::None) {
            EXPECT_EQ(c.form, nullptr) << keyword;
        } else {
            // This one is fatal because building a std::string from a null pointer on the next
            // line would be undefined.
            ASSERT_NE(c.form, nullptr) << keyword;
            std::string form = c.form;
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: "BALAS <id kicauan> <id balasan>;" has to start with "BALAS <".
            EXPECT_EQ(form.rfind(keyword + " <", 0), 0u) << form;
            EXPECT_EQ(form.back(), ';') << form;
        }
    }
    // NULL is the text of the filler slots, so a lookup that ran past the real keywords would find
    // it. The second word shows that case matters.
    EXPECT_EQ(findCommand(W("NULL")), -1);
    EXPECT_EQ(findCommand(W("balas")), -1);
}

TEST_F(LoopTest, EndOfInputEndsTheLoopAfterThePrompt) {
    EXPECT_EQ(run(""), ">>> ");
    EXPECT_EQ(run("  \n "), ">>> ");
}

TEST_F(LoopTest, TutupProgramEndsAtOnce) {
    // Had the loop read on, KICAUAN would have added the login message and a second prompt.
    EXPECT_EQ(run("TUTUP_PROGRAM;\nKICAUAN;\n"), ">>> ");
}

TEST_F(LoopTest, AnEmptyInputIsNoCommand) {
    // The ';' alone must not run the command word read before it again.
    EXPECT_EQ(run("KICAUAN;\n;\n"),
              ">>> Maaf, anda belum login!\n\n>>> Input tidak dikenali!\n\n>>> ");
}

TEST_F(LoopTest, TheRestOfARefusedInputIsDropped) {
    // Each input carries a further command word behind its fault, and a leftover one would add
    // output of its own. The third input gets the form although nobody is logged in, so arguments
    // are checked before the login.
    EXPECT_EQ(run("NULL KICAU;\nKICUA MASUK;\nBALAS 1 x KICAU;\nTAMBAH_TEMAN KICAU;\n"),
              ">>> Input tidak dikenali!\n\n"
              ">>> Input tidak dikenali!\nApakah Anda bermaksud untuk mengetik 'KICAU'..?\n\n"
              ">>> BALAS <id kicauan> <id balasan>;\n\n"
              ">>> Maaf, anda belum login!\n\n>>> ");
}

TEST_F(LoopTest, AMalformedArgumentGetsTheFormWhoeverIsLoggedIn) {
    addTestUser("ani");
    loginAs("ani");
    // 2147483648 is one more than a 32-bit int can hold, so it has to be refused and not wrapped.
    // The other three inputs have no argument at all, with or without a blank before the ';'.
    EXPECT_EQ(run("SUKA_KICAUAN 2147483648;\nCETAK_UTAS;\nLIHAT_PROFIL ;\nSIMPAN;\n"),
              ">>> SUKA_KICAUAN <id kicauan>;\n\n>>> CETAK_UTAS <id utas>;\n\n"
              ">>> LIHAT_PROFIL <nama pengguna>;\n\n>>> SIMPAN <folder>;\n\n>>> ");
}

TEST_F(LoopTest, ProfileNameIsTheRestOfTheInputJoinedByBlanks) {
    addTestUser("budi santoso");
    std::string direct = runWithInput("", [] { Lihat_Profil(W("budi santoso")); });
    // The line break and the repeated blanks between the words shrink to one blank and the outer
    // ones vanish, leaving "budi santoso". The expected text comes from a direct call, so the
    // layout of a profile can change without breaking this test.
    EXPECT_EQ(run("LIHAT_PROFIL   budi \n  santoso ;"), ">>> " + direct + "\n>>> ");
}

TEST_F(LoopTest, DraftCommandsWorkOnTheUsersStackInTheTable) {
    addTestUser("ani");
    addTestUser("budi");
    loginAs("budi");
    // SIMPAN here answers the draft dialogue and is not the save command, which would need a
    // folder.
    run("BUAT_DRAF;\ndraf pertama;\nSIMPAN;\n");
    int id = getIdPengguna(W("budi"));
    ASSERT_EQ(lengthStackDraf(dataPengguna.contents[id].draf), 1);
    // "draf pertama" has 4 + 1 + 7 = 12 characters; the ';' that ends it is not stored.
    EXPECT_EQ(dataPengguna.contents[id].draf->info.text.length, 12);
    // The logged-in record and the table entry each have a pointer to the stack, and both have to
    // follow when its top changes.
    EXPECT_EQ(currentPengguna.draf, dataPengguna.contents[id].draf);
    EXPECT_TRUE(isEmptyStackDraf(dataPengguna.contents[getIdPengguna(W("ani"))].draf));

    run("LIHAT_DRAF;\nHAPUS;\n");
    EXPECT_TRUE(isEmptyStackDraf(dataPengguna.contents[id].draf));
    EXPECT_EQ(currentPengguna.draf, nullptr);
}

TEST_F(LoopTest, MuatOfAMissingFolderChangesNothing) {
    addTestUser("ani");
    EXPECT_EQ(run("MUAT /tidak/ada/folder/ini;\n"), ">>> Tidak ada folder yang dimaksud!\n\n>>> ");
    EXPECT_EQ(banyakPengguna, 1);
}

TEST_F(LoopTest, MuatKeepsTheSessionOfAUserTheFolderKnows) {
    TempDir folder;
    addTestUser("ani");
    addTestUser("budi");
    runWithInput("", [&] { SIMPAN(W(folder.path())); });

    // Changes after the save are lost by the load, the logged-in record with them.
    int id = getIdPengguna(W("ani"));
    dataPengguna.contents[id].bio = W("bio baru");
    loginAs("ani");

    std::string out = run("MUAT " + folder.path() + ";\n");
    EXPECT_EQ(maskDates(out), ">>> Anda akan melakukan pemuatan dari " + folder.path() +
                                  ".\nMohon tunggu...\n1...\n2...\n3...\n\n>>> ");
    EXPECT_TRUE(isLoggedIn);
    EXPECT_EQ(S(currentPengguna.nama), "ani");
    // The bio was empty at the save, so length 0 shows that the session took over the loaded
    // record and did not merely keep its name.
    EXPECT_EQ(currentPengguna.bio.length, 0);
}

TEST_F(LoopTest, MuatLogsOutAUserTheFolderDoesNotKnow) {
    TempDir folder;
    addTestUser("ani");
    runWithInput("", [&] { SIMPAN(W(folder.path())); });
    // Added after the save, so the folder knows only ani; that is why one user is left at the end.
    addTestUser("budi");
    loginAs("budi");

    // The word after the folder name is ignored, as the printed path shows. KICAUAN then proves
    // that the logout already holds for the next command of the same run.
    std::string out = run("MUAT " + folder.path() + " lebih;\nKICAUAN;\n");
    EXPECT_EQ(out, ">>> Anda akan melakukan pemuatan dari " + folder.path() +
                       ".\nMohon tunggu...\n1...\n2...\n3...\n"
                       "Pengguna yang sedang masuk tidak ada pada data yang dimuat, Anda telah "
                       "keluar.\n\n>>> Maaf, anda belum login!\n\n>>> ");
    EXPECT_FALSE(isLoggedIn);
    EXPECT_EQ(banyakPengguna, 1);
}
