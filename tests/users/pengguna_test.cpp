// Registration, login, logout, the password store and the weton check.
#include "users/pengguna.hpp"

#include <gtest/gtest.h>

#include <string>

#include "friends/graf_teman.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/charmachine.hpp"
#include "users/profil.hpp"
#include "users/utils.hpp"

namespace {

// The dialogue texts are kept in pieces so that a test can spell a whole conversation as a sum:
// kPromptNama + kPromptSandi + kMasukOk is a login with no retry.
const std::string kPromptNama = "Masukkan nama: \n";
const std::string kPromptSandi = "Masukkan kata sandi: \n";
const std::string kTerdaftar =
    "Pengguna telah berhasil terdaftar. Masuk untuk menikmati fitur-fitur CipRik.\n";
const std::string kMasukOk =
    "Anda telah berhasil masuk. Mari menjelajahi CipRik bersama Werasani!\n";
const std::string kTidakAda = "Wah, nama yang Anda cari tidak ada. Masukkan nama lain!\n";
const std::string kLanjut = "Ingin melanjutkan? (YA/TIDAK)\n";
const std::string kHurufBesar = "(YA/TIDAK) huruf besar!\n";
const std::string kSandiSalah =
    "Wah, kata sandi yang Anda masukkan belum tepat. Periksa kembali kata sandi Anda!\n";

// Compares two records field by field, with the picture cell by cell, so a failure names the part
// that differs.
void expectSameRecord(const Pengguna& a, const Pengguna& b) {
    EXPECT_EQ(S(a.nama), S(b.nama));
    EXPECT_EQ(S(a.kataSandi), S(b.kataSandi));
    EXPECT_EQ(S(a.bio), S(b.bio));
    EXPECT_EQ(S(a.noHP), S(b.noHP));
    EXPECT_EQ(S(a.weton), S(b.weton));
    EXPECT_EQ(a.jenisAkun, b.jenisAkun);
    for (int r = 0; r < PROFIL_ROWS; r++)
        for (int c = 0; c < PROFIL_COLS; c++)
            EXPECT_EQ(S(a.fotoProfil.contents[r][c]), S(b.fotoProfil.contents[r][c]));
    // Compares the stack values directly; the drafts are not walked here.
    EXPECT_EQ(a.draf, b.draf);
}

class PenggunaTest : public StateTest {};

// "rahasia" hashed by SHA-512, MD5, SHA-256 and bcrypt crypt.
const char* const kOtherMethodHashes[] = {
    "$6$rounds=1000$saltsaltsaltsalt$5irJaqtYD9LDV6SZdYkj4UJVAgyf/"
    "O0BEMtmmupES2DtMbguJFYR7eMOWK8L6EfJff6ykA1wkqk1ycSBeW1vN0",
    "$1$saltsalt$sq7ubvL/iLKCOmRs4tCoF0",
    "$5$rounds=1000$saltsaltsaltsalt$ibTspk41UIUBCt9YyUdvpNggeYSJyH6A.MVzAcVSqHB",
    "$2b$04$abcdefghijklmnopqrstuu5FszY6gDWIjsRp/OgQr7vApVRkpsIfW",
};

TEST_F(PenggunaTest, ALoginUpgradesAHashOfAnotherMethodToYescrypt) {
    int id = addTestUser("lama");
    // Replaces the hash in the table only, as if the record had been loaded with a SHA-512 line.
    dataPengguna.contents[id].kataSandi = W(kOtherMethodHashes[0]);
    // The first password typed is the stored hash text itself. It must be refused like any wrong
    // password, and only then does the real password log in and trigger the upgrade.
    EXPECT_EQ(runWithInput("lama;\n" + std::string(kOtherMethodHashes[0]) + ";\nrahasia;\n",
                           [] { Masuk(); }),
              kPromptNama + kPromptSandi + kSandiSalah + kPromptSandi + kMasukOk);
    ASSERT_TRUE(isLoggedIn);
    const Word& now = dataPengguna.contents[id].kataSandi;
    EXPECT_TRUE(isYescryptPassword(now));
    EXPECT_TRUE(checkPassword(W("rahasia"), now));
    // The session copy must carry the upgraded hash too; a copy taken before the upgrade would
    // still hold the SHA-512 line.
    EXPECT_EQ(S(currentPengguna.kataSandi), S(now));

    // A yescrypt hash stays as it is.
    runWithInput("", [] { Keluar(); });
    // A string copy is needed because now refers to the table's record and would follow any change
    // made there.
    std::string before = S(now);
    // Hashing the same password again would draw a new salt and give another line, so an equal
    // line proves that nothing was rehashed.
    runWithInput("lama;rahasia;", [] { Masuk(); });
    EXPECT_EQ(S(dataPengguna.contents[id].kataSandi), before);
}

TEST_F(PenggunaTest, DaftarStoresAHashAndANewUserWithTheDefaults) {
    // Takes index 0, so the user registered next must land at index 1.
    addTestUser("bob");
    std::string out = runWithInput("alice;\nrahasia;\n", [] { Daftar(); });
    EXPECT_EQ(out, kPromptNama + kPromptSandi + kTerdaftar);
    ASSERT_EQ(banyakPengguna, 2);
    EXPECT_EQ(dataPengguna.nEff, 2);
    // Registering does not log the new user in; that needs a separate Masuk.
    EXPECT_FALSE(isLoggedIn);
    EXPECT_EQ(getIdPengguna(W("alice")), 1);

    const Pengguna& p = dataPengguna.contents[1];
    EXPECT_EQ(S(p.nama), "alice");
    EXPECT_EQ(p.bio.length, 0);
    EXPECT_EQ(p.noHP.length, 0);
    EXPECT_EQ(p.weton.length, 0);
    EXPECT_EQ(p.jenisAkun, 0);
    EXPECT_TRUE(isEmptyStackDraf(p.draf));
    for (int r = 0; r < PROFIL_ROWS; r++)
        for (int c = 0; c < PROFIL_COLS; c++)
            EXPECT_EQ(S(p.fotoProfil.contents[r][c]), c % 2 == 0 ? "R" : "*");

    // The stored line is a salted hash, not the password, and only the password matches it.
    std::string stored = S(p.kataSandi);
    EXPECT_EQ(stored.find("rahasia"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // yescrypt prefix.
    EXPECT_EQ(stored.rfind("$y$", 0), 0u);
    // A fresh salt keeps the new line from being equal to the fixed test hash.
    EXPECT_NE(stored, kRahasiaHash);
    EXPECT_TRUE(isStoredPassword(p.kataSandi));
    EXPECT_TRUE(checkPassword(W("rahasia"), p.kataSandi));
    EXPECT_FALSE(checkPassword(W("Rahasia"), p.kataSandi));

    // A vertex with a self-edge joined the graph.
    EXPECT_EQ(dataTeman.nPengguna, 2);
    // One self-edge per user makes two edges, so no friendship between alice and bob was added.
    EXPECT_EQ(dataTeman.nEdge, 2);
    EXPECT_TRUE(isBerteman(W("alice"), W("alice")));
    EXPECT_FALSE(isBerteman(W("alice"), W("bob")));
}

TEST_F(PenggunaTest, DaftarRefusals) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    // Names are refused before the password prompt appears. The two bytes of the C1 case are the
    // UTF-8 form of U+009B, so looking for bytes below 0x20 would not find it. The NUL case passes
    // a length, because a string built from the bare literal would stop after abc.
    const Case cases[] = {
        {"taken", "alice;\n", kPromptNama + "Wah, sayang sekali nama tersebut telah diambil.\n"},
        {"empty", ";\n", kPromptNama + "Nama tidak boleh kosong atau hanya berisi spasi.\n"},
        {"blanks", "   ;\n", kPromptNama + "Nama tidak boleh kosong atau hanya berisi spasi.\n"},
        {"backspaces", "zz\b\bbudi;\n",
         kPromptNama + "Nama tidak boleh memuat karakter kendali.\n"},
        {"escape", "\x1b[2Jbudi;\n", kPromptNama + "Nama tidak boleh memuat karakter kendali.\n"},
        {"C1 control", "budi\xc2\x9b;\n",
         kPromptNama + "Nama tidak boleh memuat karakter kendali.\n"},
        {"NUL in the password", std::string("carol;abc\0rahasia;\n", 20),
         kPromptNama + kPromptSandi + "Kata sandi tidak boleh memuat karakter NUL.\n"},
    };
    addTestUser("alice");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runWithInput(c.input, [] { Daftar(); }), c.expected);
        // A refusal adds no user, so alice stays the only one and the cases cannot affect each
        // other.
        EXPECT_EQ(banyakPengguna, 1);
    }

    loginAs("alice");
    // The login check comes first: the output holds no prompt and the typed answers are not used.
    EXPECT_EQ(runWithInput("carol;rahasia;", [] { Daftar(); }),
              "Anda sudah masuk. Keluar terlebih dahulu untuk melakukan daftar.\n");
    EXPECT_EQ(banyakPengguna, 1);
}

TEST_F(PenggunaTest, TheTwentyFirstRegistrationIsRefusedBeforeAnyPrompt) {
    // Fills the table with user0 to user19, the limit of 20.
    for (int i = 0; i < 20; i++) addTestUser("user" + std::to_string(i));
    EXPECT_EQ(runWithInput("baru;rahasia;", [] { Daftar(); }),
              "Maaf, Ciprik hanya bisa mendaftarkan 20 pengguna!\n");
    EXPECT_EQ(banyakPengguna, 20);
    EXPECT_EQ(dataPengguna.nEff, 20);
    // The graph must stay at 20 vertices as well, since the user table and the graph are indexed
    // alike.
    EXPECT_EQ(dataTeman.nPengguna, 20);
}

TEST_F(PenggunaTest, ANameOfTwoWordsAndACaseVariantRegisterAndLogIn) {
    addTestUser("budi");
    // A name runs up to the semicolon, so the blank is part of it. The existing budi does not
    // count as the same name.
    std::string out = runWithInput("Budi santoso;\nrahasia;\n", [] { Daftar(); });
    EXPECT_EQ(out, kPromptNama + kPromptSandi + kTerdaftar);
    EXPECT_EQ(getIdPengguna(W("Budi santoso")), 1);

    out = runWithInput("Budi santoso;\nrahasia;\n", [] { Masuk(); });
    EXPECT_EQ(out, kPromptNama + kPromptSandi + kMasukOk);
    EXPECT_TRUE(isLoggedIn);
    EXPECT_EQ(S(currentPengguna.nama), "Budi santoso");
}

TEST_F(PenggunaTest, MasukCopiesTheWholeRecord) {
    addTestUser("alice");
    // A non-default account type gives the copy check a value that differs from alice's.
    addTestUser("bob", 1);
    std::string out = runWithInput("bob;\nrahasia;\n", [] { Masuk(); });
    EXPECT_EQ(out, kPromptNama + kPromptSandi + kMasukOk);
    EXPECT_TRUE(isLoggedIn);
    expectSameRecord(currentPengguna, dataPengguna.contents[1]);

    // A second Masuk is refused without a prompt and leaves bob as the current user.
    EXPECT_EQ(runWithInput("alice;rahasia;", [] { Masuk(); }),
              "Wah Anda sudah masuk. Keluar dulu yuk!\n");
    EXPECT_EQ(S(currentPengguna.nama), "bob");

    EXPECT_EQ(runWithInput("", [] { Keluar(); }),
              "Anda berhasil logout. Sampai jumpa di pertemuan berikutnya!\n");
    EXPECT_FALSE(isLoggedIn);
    EXPECT_EQ(S(currentPengguna.nama), "bob");  // logout leaves the copy as it was
    EXPECT_EQ(runWithInput("", [] { Keluar(); }),
              "Anda belum login! Masuk terlebih dahulu untuk menikmati layanan CipRik.\n");

    // The copy still holds bob's data after logout, so this login has to overwrite it, including
    // the account type, which goes from 1 back to 0.
    runWithInput("alice;\nrahasia;\n", [] { Masuk(); });
    expectSameRecord(currentPengguna, dataPengguna.contents[0]);
}

TEST_F(PenggunaTest, MasukDialogues) {
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
        bool loggedIn;
    };
    // Only the exact words YA and TIDAK end the question. Any other answer prints kHurufBesar and
    // waits again without repeating kLanjut. YA returns to the name prompt, while TIDAK leaves
    // Masuk with the remaining input unused. A wrong password asks no such question: that loop
    // ends with the right password or the end of input.
    const Case cases[] = {
        {"unknown name, ya, then YA", "bob;\nya;\nYA;\nalice;\nrahasia;\n",
         kPromptNama + kTidakAda + kLanjut + kHurufBesar + kPromptNama + kPromptSandi + kMasukOk,
         true},
        {"unknown name, TIDAK", "bob;\nTIDAK;\nalice;\n", kPromptNama + kTidakAda + kLanjut, false},
        {"lower-case tidak is asked again", "bob;\ntidak;\nTIDAK;\n",
         kPromptNama + kTidakAda + kLanjut + kHurufBesar, false},
        {"an empty answer is asked again", "bob;\n;\nTIDAK;\n",
         kPromptNama + kTidakAda + kLanjut + kHurufBesar, false},
        {"wrong password, then the right one", "alice;\nsalah;\nrahasia;\n",
         kPromptNama + kPromptSandi + kSandiSalah + kPromptSandi + kMasukOk, true},
        {"input ends in the YA/TIDAK loop", "bob;\nya;\n",
         kPromptNama + kTidakAda + kLanjut + kHurufBesar, false},
        {"input ends in the password loop", "alice;\nsalah;\n",
         kPromptNama + kPromptSandi + kSandiSalah + kPromptSandi, false},
    };
    addTestUser("alice");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case logs in, and Masuk would refuse the next one if the flag stayed set.
        isLoggedIn = false;
        EXPECT_EQ(runWithInput(c.input, [] { Masuk(); }), c.expected);
        EXPECT_EQ(isLoggedIn, c.loggedIn);
    }
}

TEST_F(PenggunaTest, PasswordStore) {
    Word hash = W(kRahasiaHash);
    EXPECT_TRUE(isStoredPassword(hash));
    // Near misses as well as plain text: the sixth entry is one character shorter than the
    // seventh, and the seventh has the full length but a blank inside, so both length and alphabet
    // must be checked.
    const char* notStored[] = {
        "rahasia",
        "",
        "$y$",
        "$y$j9T$abc",
        "$6$salt$abc",
        "$y$j9T$p2S2bfG7kE6t9znBifIt70$UB3CsN3aN2r0M4Ejn7E.WDzzNdcwJMTZ/ELPkN.wXk",
        "$y$j9T$p2S2bfG7kE6t9znBifIt70$UB3CsN3aN2r0M4Ejn7E WDzzNdcwJMTZ/ELPkN.wXk0"};
    for (const char* s : notStored) EXPECT_FALSE(isStoredPassword(W(s))) << s;

    // Hashes of the other methods of crypt are hashes too, verified as such.
    for (const char* other : kOtherMethodHashes) {
        EXPECT_TRUE(isStoredPassword(W(other))) << other;
        EXPECT_FALSE(isYescryptPassword(W(other))) << other;
        EXPECT_TRUE(checkPassword(W("rahasia"), W(other))) << other;
        // Even for a genuine hash, typing its own text is not the password.
        EXPECT_FALSE(checkPassword(W(other), W(other))) << other;
        Word same;
        // A recognised hash passes through unchanged, whatever its method; the move to yescrypt
        // waits for a login, when the password is known.
        ASSERT_TRUE(toStoredPassword(W(other), &same));
        EXPECT_EQ(S(same), other);
    }
    // A password is all of its bytes: one holding a NUL is never hashed nor matched.
    EXPECT_FALSE(checkPassword(W(std::string("rahasia\0x", 9)), hash));
    Word cut;
    EXPECT_FALSE(hashPassword(W(std::string("abc\0rahasia", 11)), &cut));

    Word kept;
    // Conversion can be repeated: a line that is already a hash is not hashed again, which would
    // lock the user out.
    ASSERT_TRUE(toStoredPassword(hash, &kept));
    EXPECT_EQ(S(kept), kRahasiaHash);

    // A clear-text line of an older file becomes a hash of that password.
    Word converted;
    ASSERT_TRUE(toStoredPassword(W("lama123"), &converted));
    EXPECT_TRUE(isStoredPassword(converted));
    EXPECT_EQ(S(converted).find("lama123"), std::string::npos);
    EXPECT_TRUE(checkPassword(W("lama123"), converted));

    // A line that is not a hash never matches, not even the same text.
    EXPECT_FALSE(checkPassword(W("rahasia"), W("rahasia")));
}

}  // namespace
