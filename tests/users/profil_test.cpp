// The profile dialogues: edit, account type, picture, view.
#include "users/profil.hpp"

#include <gtest/gtest.h>

#include <string>

#include "drafts/StackDraf.hpp"
#include "friends/graf_teman.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "users/utils.hpp"

namespace {

// Wraps one character in an ANSI colour and a reset. The picture is drawn this way character by
// character, so neighbours of the same colour still carry separate codes.
std::string red(char c) {
    return std::string("\x1b[31m") + c + "\x1b[0m";
}
std::string green(char c) {
    return std::string("\x1b[32m") + c + "\x1b[0m";
}
std::string blue(char c) {
    return std::string("\x1b[34m") + c + "\x1b[0m";
}

// One picture row on screen has 5 characters, because the 10 columns of the table hold 5 pairs of
// a colour letter and a character.
std::string rowOf(std::string (*colour)(char), char c) {
    std::string s;
    for (int i = 0; i < 5; i++) s += colour(c);
    return s + "\n";
}

// What a new user's cells, R and * in turn, look like when drawn: five rows of five red stars.
std::string defaultPicture() {
    std::string s;
    for (int r = 0; r < 5; r++) s += rowOf(red, '*');
    return s;
}

// The four lines that open both the profile view and the edit dialogue; an empty value leaves its
// line blank after the colon.
std::string header(const std::string& nama, const std::string& bio, const std::string& hp,
                   const std::string& weton) {
    return "| Nama: " + nama + "\n| Bio Akun: " + bio + "\n| No HP: " + hp + "\n| Weton: " + weton +
           "\n";
}

const std::string kBio = "Masukkan bio akun:\n";
// The refusal texts include the repeated prompt, so one retry adds one constant to the expected
// output. The phone prompt loses its leading line break on a retry, while the weton prompt keeps
// it.
const std::string kBioSalah = "Bio anda tidak valid! \n" + kBio;
const std::string kHp = "\nMasukkan No HP :\n";
const std::string kHpSalah = "No HP tidak valid. Masukkan lagi yuk!\nMasukkan No HP :\n";
const std::string kWeton = "\nMasukkan weton : \n";
const std::string kWetonSalah = "\nWeton anda tidak valid!\nMasukkan weton : \n";
const std::string kProfilOk = "Profil anda sudah berhasil diperbaharui!\n";
const std::string kBelumLogin = "Maaf, anda belum login!\n";

// Gives the table's record, as opposed to the session copy in currentPengguna. The result is
// dereferenced unchecked, so the name must belong to a registered user.
Pengguna& slot(const char* nama) {
    return *getPengguna(W(nama));
}

class ProfilTest : public StateTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, so that the users are added to the state it prepares.
        StateTest::SetUp();
        addTestUser("alice");
        addTestUser("bob");
        // carol is the one private account; alice and bob keep the default type, 0.
        addTestUser("carol", 1);
    }
};

TEST_F(ProfilTest, EveryProfileCommandNeedsALogin) {
    // The commands get input that would be usable after a login, yet print only the refusal.
    EXPECT_EQ(runWithInput("x;", [] { Ganti_Profil(); }), kBelumLogin);
    EXPECT_EQ(runWithInput("YA;", [] { Atur_Jenis_Akun(); }), kBelumLogin);
    EXPECT_EQ(runWithInput("R *;", [] { Ubah_Foto_Profil(); }), kBelumLogin);
    EXPECT_EQ(runWithInput("", [] { Lihat_Profil(W("alice")); }), kBelumLogin);
    // The YA given above would have turned this into 1 had it been read.
    EXPECT_EQ(slot("alice").jenisAkun, 0);
    EXPECT_EQ(S(slot("alice").fotoProfil.contents[0][0]), "R");
}

TEST_F(ProfilTest, GantiProfilStoresTheThreeAnswers) {
    loginAs("alice");
    std::string out = runWithInput("Halo dunia;\n08123;\nKLIWON;\n", [] { Ganti_Profil(); });
    EXPECT_EQ(out, header("alice", "", "", "") + kBio + kHp + kWeton + kProfilOk);
    // An edit has to reach both the session copy and the table: the one is what the logged-in user
    // works with, the other is what a later login and other viewers read.
    for (const Pengguna* p : {&currentPengguna, &slot("alice")}) {
        EXPECT_EQ(S(p->bio), "Halo dunia");
        EXPECT_EQ(S(p->noHP), "08123");
        // KLIWON was typed: the weton is stored in lower case.
        EXPECT_EQ(S(p->weton), "kliwon");
    }
    out = runWithInput("", [] { Lihat_Profil(W("alice")); });
    EXPECT_EQ(out, header("alice", "Halo dunia", "08123", "kliwon") + "Foto profil akun alice\n" +
                       defaultPicture());
}

TEST_F(ProfilTest, GantiProfilRefusalsAndRetries) {
    loginAs("alice");
    // The bio limit is 135 characters, so 136 is the shortest length refused.
    const std::string tooLong(136, 'a');
    const std::string longest(135, 'b');
    // At a retry an answer of only ';' repeats the refused answer, which is refused again.
    std::string input = tooLong + ";\n;\n" + longest + ";\n08-12;\n;\n0812;\npahin;\nPon;\n";
    // The 136 letters are refused, the lone semicolon repeats them and is refused too, and the 135
    // letters pass, giving two kBioSalah. The phone number goes the same way with 08-12 twice and
    // then 0812. For the weton, pahin fails once and Pon passes.
    std::string out = runWithInput(input, [] { Ganti_Profil(); });
    EXPECT_EQ(out, header("alice", "", "", "") + kBio + kBioSalah + kBioSalah + kHp + kHpSalah +
                       kHpSalah + kWeton + kWetonSalah + kProfilOk);
    for (const Pengguna* p : {&currentPengguna, &slot("alice")}) {
        EXPECT_EQ(S(p->bio), longest);
        EXPECT_EQ(S(p->noHP), "0812");
        EXPECT_EQ(S(p->weton), "pon");
    }

    // A blank inside a phone number is refused too.
    out = runWithInput(";\n08 12;\n1;\n;\n", [] { Ganti_Profil(); });
    // The empty first answer for the bio is accepted without a retry; 08 12 costs one, and the
    // empty weton none.
    EXPECT_EQ(out,
              header("alice", longest, "0812", "pon") + kBio + kHp + kHpSalah + kWeton + kProfilOk);
    // A single digit is enough for a phone number.
    EXPECT_EQ(S(slot("alice").noHP), "1");
}

TEST_F(ProfilTest, EmptyFirstAnswersClearTheValues) {
    loginAs("alice");
    runWithInput("lama;\n0812;\nwage;\n", [] { Ganti_Profil(); });
    // An empty answer is valid at the first prompt and erases the old value, unlike at a retry,
    // where it repeats the refused one.
    std::string out = runWithInput(";\n;\n;\n", [] { Ganti_Profil(); });
    // The header still shows the old values because it is printed before any answer is read.
    EXPECT_EQ(out, header("alice", "lama", "0812", "wage") + kBio + kHp + kWeton + kProfilOk);
    for (const Pengguna* p : {&currentPengguna, &slot("alice")}) {
        EXPECT_EQ(p->bio.length, 0);
        EXPECT_EQ(p->noHP.length, 0);
        EXPECT_EQ(p->weton.length, 0);
    }
}

TEST_F(ProfilTest, GantiProfilStopsAtTheEndOfInputKeepingWhatWasAccepted) {
    loginAs("alice");
    // The input ends right after the refused abc, so one retry prompt appears, and neither the
    // weton prompt nor the success text follows.
    std::string out = runWithInput("baru;\nabc;\n", [] { Ganti_Profil(); });
    EXPECT_EQ(out, header("alice", "", "", "") + kBio + kHp + kHpSalah);
    // An answer is stored as soon as it is accepted, in both records, not at the end of the
    // dialogue.
    EXPECT_EQ(S(slot("alice").bio), "baru");
    EXPECT_EQ(S(currentPengguna.bio), "baru");
    EXPECT_EQ(slot("alice").noHP.length, 0);
}

TEST_F(ProfilTest, AProfileChangeKeepsTheDraftStackOfTheTable) {
    loginAs("alice");
    // A draft saved after login lives only in the table's record.
    Pengguna* p = getPengguna(W("alice"));
    DATETIME d;
    CreateDATETIME(&d, 1, 1, 2024, 10, 0, 0);
    // The draft goes into the table's record only; the session copy made at login still has the
    // older stack.
    ASSERT_TRUE(SimpanDraf(&p->draf, CreateDraf(W("draf"), d)));
    StackDraf top = p->draf;
    runWithInput("bio;\n;\n;\n", [] { Ganti_Profil(); });
    runWithInput("YA;\n", [] { Atur_Jenis_Akun(); });
    runWithInput("G x;\n", [] { Ubah_Foto_Profil(); });
    // Had a command copied the whole session record back over the table, the draft saved above
    // would be lost. The commands must write only the fields they change.
    EXPECT_EQ(p->draf, top);
    EXPECT_EQ(lengthStackDraf(p->draf), 1);
    EXPECT_EQ(S(p->bio), "bio");
    EXPECT_EQ(p->jenisAkun, 1);
    // Two words were given for fifty cells, and the last one, x, fills the rest up to the final
    // cell.
    EXPECT_EQ(S(p->fotoProfil.contents[4][9]), "x");
}

TEST_F(ProfilTest, AturJenisAkunSwitchesBothWays) {
    const std::string kePrivat =
        "Saat ini, akun Anda adalah akun Publik. Ingin mengubah ke akun Privat? (YA/TIDAK)\n";
    const std::string kePublik =
        "Saat ini, akun Anda adalah akun Privat. Ingin mengubah ke akun Publik? (YA/TIDAK)\n";
    const std::string retry = "(YA/TIDAK) huruf besar!\n";
    loginAs("alice");
    struct Step {
        std::string input;
        std::string expected;
        int jenis;
    };
    // The steps build on each other: the type goes from 0 to 1, stays 1 on TIDAK, returns to 0,
    // and then stays 0. The question names the type in force, so its text depends on the step
    // before. Ya tidak counts as one wrong answer, since the whole answer is compared.
    const Step steps[] = {
        {"ya;\nYA;\n", kePrivat + retry, 1},
        {"TIDAK;\n", kePublik, 1},
        {"Ya tidak;\n;\nYA;\n", kePublik + retry + retry, 0},
        {"", kePrivat, 0},  // the input ends: nothing changes
        {"tidak;\n", kePrivat + retry, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.input);
        EXPECT_EQ(runWithInput(s.input, [] { Atur_Jenis_Akun(); }), s.expected);
        // Both the session copy and the table must agree after a step, including those that change
        // nothing.
        EXPECT_EQ(currentPengguna.jenisAkun, s.jenis);
        EXPECT_EQ(slot("alice").jenisAkun, s.jenis);
    }
}

TEST_F(ProfilTest, UbahFotoProfilReadsFiftyWords) {
    loginAs("alice");
    std::string words = "R * R * R * R * R *";
    // Adds 40 words to the 10 above, which makes the 50 that fill 5 rows of 10 cells.
    for (int i = 0; i < 20; i++) words += " G #";
    std::string out = runWithInput(words + ";\n", [] { Ubah_Foto_Profil(); });
    EXPECT_EQ(out,
              "Foto profil anda saat ini adalah \n" + defaultPicture() +
                  "\nMasukkan foto profil yang baru\nFoto profil anda sudah berhasil diganti!\n");
    // The first ten words make the row of red stars, and the 20 green pairs fill the remaining
    // four rows.
    std::string picture = rowOf(red, '*');
    for (int r = 1; r < 5; r++) picture += rowOf(green, '#');
    EXPECT_EQ(runWithInput("", [] { displayProfil(slot("alice").fotoProfil); }), picture);
    EXPECT_EQ(runWithInput("", [] { displayProfil(currentPengguna.fotoProfil); }), picture);

    // Five lines, each with a blank before its line break; other colour letters draw in blue.
    out = runWithInput(
        "B 1 X 2 Gx 3 r 4 R 5 \nR a R a R a R a R a \nR a R a R a R a R a \n"
        "R a R a R a R a R a \nR a R a R a R a G z;\n",
        [] { Ubah_Foto_Profil(); });
    // The pairs of the first line: B gives blue, X falls back to blue, Gx still draws green, the
    // lower-case r counts as another letter and gives blue, and R gives red.
    picture = blue('1') + blue('2') + green('3') + blue('4') + red('5') + "\n";
    for (int r = 1; r < 4; r++) picture += rowOf(red, 'a');
    picture += red('a') + red('a') + red('a') + red('a') + green('z') + "\n";
    EXPECT_EQ(runWithInput("", [] { displayProfil(slot("alice").fotoProfil); }), picture);
    // The cell keeps the whole word, although only a colour is drawn from it.
    EXPECT_EQ(S(slot("alice").fotoProfil.contents[0][4]), "Gx");
}

TEST_F(ProfilTest, UbahFotoProfilWithFewerWordsRepeatsTheLastOne) {
    loginAs("alice");
    // Cells 0 and 1 get G and a, and B goes into cell 2 and the 47 after it.
    runWithInput("G a B;\n", [] { Ubah_Foto_Profil(); });
    const Pengguna& p = slot("alice");
    EXPECT_EQ(S(p.fotoProfil.contents[0][0]), "G");
    EXPECT_EQ(S(p.fotoProfil.contents[0][1]), "a");
    EXPECT_EQ(S(p.fotoProfil.contents[0][2]), "B");
    EXPECT_EQ(S(p.fotoProfil.contents[4][9]), "B");
    // B now stands in colour and character cells alike: after the first pair, a green a, the pairs
    // are B with B and draw a blue B.
    std::string picture = green('a') + blue('B') + blue('B') + blue('B') + blue('B') + "\n";
    for (int r = 1; r < 5; r++) picture += rowOf(blue, 'B');
    EXPECT_EQ(runWithInput("", [] { displayProfil(currentPengguna.fotoProfil); }), picture);
}

TEST_F(ProfilTest, UbahFotoProfilWithNoWordKeepsThePicture) {
    loginAs("alice");
    // Blanks alone hold no word, so there is no last word to repeat and the old picture has to
    // stay.
    std::string out = runWithInput("  ;\n", [] { Ubah_Foto_Profil(); });
    EXPECT_EQ(out, "Foto profil anda saat ini adalah \n" + defaultPicture() +
                       "\nMasukkan foto profil yang baru\n"
                       "Foto profil tidak diubah karena tidak ada masukan.\n");
    EXPECT_EQ(runWithInput("", [] { displayProfil(slot("alice").fotoProfil); }), defaultPicture());
}

TEST_F(ProfilTest, LihatProfilRespectsPrivateAccounts) {
    const std::string carol =
        header("carol", "", "", "") + "Foto profil akun carol\n" + defaultPicture();
    const std::string privat = "Wah, akunnya diprivat nih. Ikuti dulu untuk melihat profil!\n";
    // Must precede the cases, as alice can see carol's private profile only as a friend.
    makeFriends("alice", "carol");
    struct Case {
        const char* viewer;
        const char* target;
        std::string expected;
    };
    // Privacy depends on the target's account type: bob is no friend of alice either, but her
    // account is public. Names are matched exactly, so Carol is unknown although carol exists.
    const Case cases[] = {
        {"carol", "carol", carol},  // the owner
        {"alice", "carol", carol},  // a friend
        {"bob", "carol", privat},   // a stranger
        {"bob", "alice",
         header("alice", "", "", "") + "Foto profil akun alice\n" + defaultPicture()},
        {"bob", "dave", "Pengguna tidak ditemukan!\n"},
        {"bob", "Carol", "Pengguna tidak ditemukan!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.viewer) + " views " + c.target);
        // Replaces the current user for the case, since Lihat_Profil takes only the target and
        // reads the viewer from the global state.
        loginAs(c.viewer);
        std::string target = c.target;
        EXPECT_EQ(runWithInput("", [&] { Lihat_Profil(W(target)); }), c.expected);
    }
}

// Needs no fixture, as cekWeton gets its input and its result through its arguments.
TEST(CekWeton, AcceptsTheFiveNamesInAnyCaseAndTheEmptyWord) {
    struct Case {
        const char* input;
        bool valid;
        const char* normal;
    };
    // The refused inputs are near misses: a wrong first or last letter, a letter missing, one too
    // many, or a trailing blank. Their normal form is left empty because it is not compared.
    const Case cases[] = {
        {"pahing", true, "pahing"}, {"PaHiNg", true, "pahing"},
        {"PAHING", true, "pahing"}, {"pahinG", true, "pahing"},
        {"KLIWON", true, "kliwon"}, {"Wage", true, "wage"},
        {"legi", true, "legi"},     {"Pon", true, "pon"},
        {"PON", true, "pon"},       {"", true, ""},
        {"pahinx", false, ""},      {"pahin", false, ""},
        {"kliwo", false, ""},       {"pan", false, ""},
        {"wagee", false, ""},       {"xage", false, ""},
        {"legj", false, ""},        {"Pahing ", false, ""},
    };
    for (const Case& c : cases) {
        // Starts with a value that is no weton, to show when the result is written: a valid input
        // replaces it, even the empty word, while a refused one must leave lama in place.
        Word hasil = W("lama");
        EXPECT_EQ(cekWeton(&hasil, W(c.input)), c.valid) << c.input;
        EXPECT_EQ(S(hasil), c.valid ? c.normal : "lama") << c.input;
    }
}

}  // namespace
