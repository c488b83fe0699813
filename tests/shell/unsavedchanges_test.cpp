/*
 * Checks when hasUnsavedChanges reports a difference from the state last loaded or saved. A test
 * loads the sample folder, optionally logs a user in, runs the command loop on scripted input and
 * then asks. The load, a successful save and rememberSavedState each set the point of comparison,
 * so only what happens after the latest of them counts. The inputs rely on the users, posts,
 * replies, drafts and thread of the sample folder, and changing that data can turn an accepted
 * command into a refused one.
 */
#include "shell/unsavedchanges.hpp"

#include <crypt.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/commandloop.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "shell/sessionload.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "users/utils.hpp"

namespace {

std::string sampleFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "samples" / "contoh")
        .lexically_normal()
        .string();
}

class UnsavedChanges : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        initializeKeyWords();
    }

    // The sample folder freshly loaded, as a session at its prompt sees it, with `user` logged
    // in (nobody for an empty name).
    void startFromSample(const std::string& user) {
        // A load keeps the session of a user the folder knows, so the login of the previous case
        // has to be dropped first. Otherwise a case with an empty name would run with somebody
        // logged in.
        isLoggedIn = false;
        bool loaded = false;
        runWithInput("", [&] { loaded = loadNamedFolder(W(sampleFolder())); });
        ASSERT_TRUE(loaded) << sampleFolder();
        // Asked right after the load, so that a difference found later can only come from what
        // follows.
        ASSERT_FALSE(hasUnsavedChanges());
        if (!user.empty())
            loginAs(user);
    }

    std::string run(const std::string& input) { return runWithInput(input, runCommandLoop); }
};

// Every command that changes what a save would write counts, also when it is undone later;
// every command that is refused, fails or only shows leaves the state as loaded.
TEST_F(UnsavedChanges, EachCommandThatChangesTheStateCountsAndNoOtherDoes) {
    // Answers to a command's questions stand in the same input as the commands: in
    // "BUAT_DRAF;\ndraf;\nSIMPAN;\n" the last word picks an entry of the draft menu and saves no
    // folder. Look at the state a case ends in, not at its words. HAPUS after BUAT_DRAF discards a
    // draft that was never stored and changes nothing, while HAPUS after LIHAT_DRAF removes a
    // stored one and counts.
    struct Case {
        const char* user;
        const char* input;
        const char* shows;  // proof that the command went the way the case means
        bool changes;
    } cases[] = {
        {"", "DAFTAR;\nfajar;\nrahasia;\n", "berhasil terdaftar", true},
        {"ani", "GANTI_PROFIL;\nbio baru;\n0812;\npon;\n", "berhasil diperbaharui", true},
        {"ani", "ATUR_JENIS_AKUN;\nYA;\n", "akun Publik", true},
        {"ani", "ATUR_JENIS_AKUN;\nYA;\nATUR_JENIS_AKUN;\nYA;\n", "akun Privat", true},
        {"ani", "UBAH_FOTO_PROFIL;\nG #;\n", "berhasil diganti", true},
        {"ani", "HAPUS_TEMAN;\nbudi;\nYA;\n", "berhasil dihapus dari daftar", true},
        {"eko", "TAMBAH_TEMAN;\ndewi;\n", "telah dikirim", true},
        {"ani", "SETUJUI_PERTEMANAN;\nYA;\n", "telah disetujui", true},
        {"ani", "SETUJUI_PERTEMANAN;\nTIDAK;\n", "telah ditolak", true},
        {"ani", "KICAU;\nhalo;\n", "kicauan telah diterbitkan", true},
        {"ani", "SUKA_KICAUAN 2;\n", "telah disukai", true},
        {"ani", "UBAH_KICAUAN 1;\nteks baru;\n", "kicauan telah diterbitkan", true},
        {"ani", "BALAS 2 -1;\nbalasan;\n", "balasan telah diterbitkan", true},
        {"ani", "BALAS 1 1;\nbalasan;\n", "balasan telah diterbitkan", true},
        {"ani", "HAPUS_BALASAN 1 3;\n", "Balasan berhasil dihapus.", true},
        {"ani", "BUAT_DRAF;\ndraf;\nSIMPAN;\n", "berhasil disimpan", true},
        {"ani", "BUAT_DRAF;\ndraf;\nTERBIT;\n", "Draf kicauan telah diterbitkan", true},
        {"ani", "LIHAT_DRAF;\nHAPUS;\n", "Draf telah berhasil dihapus", true},
        {"ani", "LIHAT_DRAF;\nTERBIT;\n", "Draf kicauan telah diterbitkan", true},
        {"ani", "LIHAT_DRAF;\nUBAH;\ndraf baru;\nSIMPAN;\n", "berhasil disimpan", true},
        {"ani", "UTAS 1;\nsambungan;\nTIDAK;\n", "Utas berhasil dibuat!", true},
        {"budi", "SAMBUNG_UTAS 1 1;\nsambungan;\n", "Masukkan kicauan", true},
        {"budi", "HAPUS_UTAS 1 1;\n", "berhasil dihapus", true},

        {"", "DAFTAR;\nani;\n", "telah diambil", false},
        {"", "DAFTAR;\nbad\x1b[31m;\n", "karakter kendali", false},
        {"", "KICAU;\n", "belum login", false},
        {"", "MASUK;\nani;\nani123;\n", "berhasil masuk", false},
        {"ani", "ATUR_JENIS_AKUN;\nTIDAK;\n", "akun Publik", false},
        {"ani", "UBAH_FOTO_PROFIL;\n;\n", "tidak diubah", false},
        {"ani", "HAPUS_TEMAN;\nbudi;\nTIDAK;\n", "dibatalkan", false},
        {"ani", "HAPUS_TEMAN;\neko;\n", "bukan teman Anda", false},
        {"eko", "TAMBAH_TEMAN;\neko;\n", "diri sendiri", false},
        {"dewi", "TAMBAH_TEMAN;\nani;\n", "sudah mengirimkan", false},
        {"eko", "SETUJUI_PERTEMANAN;\n", "Tidak ada permintaan", false},
        {"ani", "KICAU;\n   ;\n", "hanya berisi spasi", false},
        {"ani", "SUKA_KICAUAN 99;\n", "Tidak ditemukan kicauan", false},
        {"eko", "SUKA_KICAUAN 3;\n", "akun privat", false},
        {"ani", "UBAH_KICAUAN 2;\n", "bukan milikmu", false},
        {"ani", "BALAS 99 -1;\n", "tidak terdapat kicauan", false},
        {"ani", "HAPUS_BALASAN 1 1;\n", "Jangan dihapus", false},
        {"ani", "BUAT_DRAF;\ndraf;\nHAPUS;\n", "berhasil dihapus", false},
        {"ani", "LIHAT_DRAF;\nKEMBALI;\n", "Kembali ke menu utama", false},
        {"eko", "LIHAT_DRAF;\n", "belum memiliki draf", false},
        {"ani", "UTAS 2;\n", "bukan milik Anda", false},
        {"budi", "UTAS 2;\n", "sudah pernah menjadi utas", false},
        {"ani", "HAPUS_UTAS 1 1;\n", "tidak bisa menghapus", false},
        {"budi", "SAMBUNG_UTAS 1 9;\n", "Index terlalu tinggi", false},
        {"ani",
         "KICAUAN;\nBALASAN 1;\nDAFTAR_TEMAN;\nDAFTAR_PERMINTAAN_PERTEMANAN;\nLIHAT_PROFIL "
         "budi;\nCETAK_UTAS 1;\nKELUAR;\n",
         "berhasil logout", false},
    };
    for (const Case& c : cases) {
        // The commands work on globals, so without a fresh load the changes of one case would
        // still be there in the next and spoil those that expect none.
        startFromSample(c.user);
        std::string out = run(c.input);
        // For a case that expects no change this text matters most, since input that was never
        // understood would leave the state alone too.
        EXPECT_NE(out.find(c.shows), std::string::npos) << c.input << out;
        EXPECT_EQ(hasUnsavedChanges(), c.changes) << c.input;
    }
}

// A hash of an older method is replaced at the login, and the next save would store the new one.
TEST_F(UnsavedChanges, ALoginThatRenewsAnOldHashIsAChange) {
    startFromSample("");
    // Points into the user table itself, so the assignment below replaces the hash that the login
    // will compare with and that a save would write.
    Word* stored = &dataPengguna.contents[getIdPengguna(W("ani"))].kataSandi;
    *stored = W(crypt("ani123", "$6$garamlama$"));
    // Makes the state with the old hash the point of comparison. Without this call the replacement
    // above would already count as a change, and the test would pass even if the login renewed
    // nothing.
    rememberSavedState();
    // The password is the same as before, so the renewed hash is what makes the difference. The
    // same login against the untouched sample hash is listed above as no change.
    EXPECT_NE(run("MASUK;\nani;\nani123;\n").find("berhasil masuk"), std::string::npos);
    EXPECT_TRUE(hasUnsavedChanges());
}

TEST_F(UnsavedChanges, ALoadOrASaveThatSucceedsLeavesNoneAndARefusedOneKeepsThem) {
    TempDir dir;
    // An ordinary file is created so that the save below can be given a path underneath it. No
    // folder can be made there, whatever rights the test runs with, so the save is certain to
    // fail.
    FILE* plain = fopen(dir.file("bukan_folder").c_str(), "w");
    ASSERT_NE(plain, nullptr);
    fclose(plain);
    startFromSample("ani");
    run("KICAU;\nhalo;\n");
    ASSERT_TRUE(hasUnsavedChanges());
    run("MUAT " + dir.file("tidak_ada") + ";\n");
    EXPECT_TRUE(hasUnsavedChanges());
    run("SIMPAN " + dir.file("bukan_folder") + "/di_bawahnya;\n");
    EXPECT_TRUE(hasUnsavedChanges());
    // Nothing is taken back here: the new post stays in memory, and the saved state now includes
    // it.
    EXPECT_NE(run("SIMPAN " + dir.path() + ";\n").find("berhasil dilakukan"), std::string::npos);
    EXPECT_FALSE(hasUnsavedChanges());

    // This post comes after the save and is missing from the folder. The load that follows drops
    // it, so memory and folder agree again.
    run("KICAU;\nlagi;\n");
    ASSERT_TRUE(hasUnsavedChanges());
    EXPECT_NE(run("MUAT " + dir.path() + ";\n").find("pemuatan dari"), std::string::npos);
    EXPECT_FALSE(hasUnsavedChanges());
}

}  // namespace
