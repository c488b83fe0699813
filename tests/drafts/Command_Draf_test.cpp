/*
 * Drives the draft dialogues with scripted input, where a semicolon ends each answer, and compares
 * the whole printed text with dates masked. After a dialogue the tests look at the state it left:
 * the draft stack, BanyakPenggunaDenganDraf and the tweet list. The fixture starts from an empty
 * stack and one tweet, and the expected ids and counters rest on that start. Drafts reach the
 * stack through BUAT_DRAF itself, so the LIHAT_DRAF tests also depend on saving.
 */
#include "drafts/Command_Draf.hpp"

#include <string>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/answers.hpp"

namespace {

const std::string kWrite = "Masukkan draf:\n";
const std::string kChoose =
    "Apakah anda ingin menghapus, menyimpan, atau menerbitkan draf ini?\n\n";
const std::string kSaved = "Draf telah berhasil disimpan!\n";
const std::string kDeleted = "Draf telah berhasil dihapus!\n";
const std::string kUnknown = "Input tidak dikenali!\n";
const std::string kBlank = "\nKicauan tidak boleh hanya berisi spasi!\n";
const std::string kNoDraft = "\nYah, and belum memiliki draf apapun! Buat dulu ya:D\n";
const std::string kAskView =
    "Apakah anda ingin mengubah, menghapus, atau menerbitkan draf ini? (KEMBALI jika ingin "
    "kembali)\n";

std::string shown(const std::string& text) {
    return "\nIni draf terakhir anda:\n| DD/MM/YYYY HH:MM:SS\n| " + text + "\n" + kAskView;
}

// Ends without a newline because publishing from the write dialogue prints one and publishing
// straight from the view does not; callers add it where it is due.
std::string published(int id, const std::string& text) {
    return "Selamat! Draf kicauan telah diterbitkan!\nDetil kicauan:\n\n| ID = " +
           std::to_string(id) + "\n| alice\n| DD/MM/YYYY HH:MM:SS\n| " + text + "\n| Disukai: 0";
}

// alice is logged in and holds one earlier tweet, so a published draft gets id 2.
class DrafCommand : public StateTest {
  protected:
    // Points into the user table, so a test that logs in somebody else must aim it at that user's
    // slot too: the helpers pass it beside currentPengguna.nama.
    StackDraf* stack = nullptr;
    void SetUp() override {
        StateTest::SetUp();
        int id = addTestUser("alice");
        addTestUser("budi");
        loginAs("alice");
        stack = &dataPengguna.contents[id].draf;
        DATETIME d;
        CreateDATETIME(&d, 1, 2, 2024, 10, 0, 0);
        Kicauan k;
        CreateKicauan(&k, 0, W("alice"), d, W("lama"));
        // The tweet is made with id 0 but lands in slot 1, the first slot in use, so
        // CURRENT_ID_KICAUAN is expected to be 1 until a draft is published.
        ASSERT_TRUE(insertLastKicau(&ListKicauanData, k));
    }
    std::string buat(const std::string& input) {
        return maskDates(runWithInput(input, [&] { BUAT_DRAF(stack, currentPengguna.nama); }));
    }
    std::string lihat(const std::string& input) {
        return maskDates(runWithInput(input, [&] { LIHAT_DRAF(stack, currentPengguna.nama); }));
    }
    // Walks from the top of the stack down, so the newest draft comes first in the result.
    std::vector<std::string> drafts() {
        std::vector<std::string> out;
        for (NodeDraf* p = *stack; p != nullptr; p = p->next) out.push_back(S(p->info.text));
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST_F(DrafCommand, BuatChoices) {
    // Choices are case-sensitive, and KEMBALI belongs to the view dialogue only; an unrecognised
    // choice here discards the text just written.
    const struct {
        const char* input;
        std::string expected;
        Texts stackAfter;
        int tweetsAfter;
    } cases[] = {
        {"draf baru;HAPUS;", kWrite + kChoose + kDeleted, {}, 1},
        {"draf baru;SIMPAN;", kWrite + kChoose + kSaved, {"draf baru"}, 1},
        {"draf baru;simpan;", kWrite + kChoose + kUnknown, {}, 1},
        {"draf baru;;", kWrite + kChoose + kUnknown, {}, 1},
        {"draf baru;KEMBALI;", kWrite + kChoose + kUnknown, {}, 1},
        {"draf baru;TERBIT;", kWrite + kChoose + published(2, "draf baru") + "\n", {}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buat(c.input), c.expected) << c.input;
        EXPECT_EQ(drafts(), c.stackAfter) << c.input;
        // The counter holds users with at least one draft, not drafts, so with one user writing it
        // is 0 or 1.
        EXPECT_EQ(BanyakPenggunaDenganDraf, c.stackAfter.empty() ? 0 : 1) << c.input;
        EXPECT_EQ(CURRENT_ID_KICAUAN, c.tweetsAfter) << c.input;
        // Rebuilds the state by hand between rows; otherwise the draft saved by the second row
        // would still be on the stack in the third. The last SetUp is paired with the framework's
        // own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(DrafCommand, BlankTextIsRefusedBeforeTheChoiceIsRead) {
    for (const char* text : {"   ", ""}) {
        std::string rest;
        std::string out = maskDates(runWithInput(std::string(text) + ";SIMPAN;", [&] {
            BUAT_DRAF(stack, currentPengguna.nama);
            // Reads on in the same input, so it returns whatever BUAT_DRAF left there: getting
            // SIMPAN back proves that no choice was consumed.
            rest = S(readAnswerSentence());
        }));
        EXPECT_EQ(out, kWrite + kBlank) << '"' << text << '"';
        EXPECT_EQ(rest, "SIMPAN");
    }
    EXPECT_TRUE(isEmptyStackDraf(*stack));
}

TEST_F(DrafCommand, WhatFollowsTheChoiceWordIsDropped) {
    std::string rest;
    // Only the first word decides here: SIMPAN saves, "sekarang juga" is thrown away up to the
    // semicolon, and KICAUAN is left as the next command.
    std::string out = runWithInput("isi;SIMPAN sekarang juga;KICAUAN;", [&] {
        BUAT_DRAF(stack, currentPengguna.nama);
        rest = S(readNextWord());
    });
    EXPECT_EQ(out, kWrite + kChoose + kSaved);
    EXPECT_EQ(rest, "KICAUAN");
    EXPECT_EQ(drafts(), Texts({"isi"}));
}

TEST_F(DrafCommand, PublishedTweetCarriesTheMomentOfPublishing) {
    buat("kicau dari draf;TERBIT;");
    // Stops the test before slot 2 is read when nothing was published.
    ASSERT_EQ(ListKicauanData.neff, 2);
    const Kicauan& k = ListKicauanData.buffer[2];
    EXPECT_EQ(S(k.author), "alice");
    EXPECT_EQ(S(k.text), "kicau dari draf");
    EXPECT_EQ(k.likes, 0);
    // The publishing time comes from the running clock, so only a lower bound can be checked.
    EXPECT_GE(k.datetime.year, 2024);
}

TEST_F(DrafCommand, LihatWithoutDrafts) {
    EXPECT_EQ(lihat("HAPUS;"), kNoDraft);
}

TEST_F(DrafCommand, SaveTwoAndSeeTheSecond) {
    buat("pertama;SIMPAN;");
    buat("kedua;SIMPAN;");
    // The second save finds a stack that already has a draft, so the user is not counted again.
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
    EXPECT_EQ(lihat("KEMBALI;"), shown("kedua") + "Kembali ke menu utama...\n");
    EXPECT_EQ(drafts(), Texts({"kedua", "pertama"}));
}

TEST_F(DrafCommand, LihatUnrecognisedChoiceLeavesTheDraft) {
    buat("satu;SIMPAN;");
    // Unlike the choice after writing, this one must match as a whole: "HAPUS sekarang" is refused
    // and deletes nothing.
    for (const char* choice : {"hapus", "", "HAPUS sekarang"}) {
        EXPECT_EQ(lihat(std::string(choice) + ";"), shown("satu") + kUnknown) << choice;
        EXPECT_EQ(drafts(), Texts({"satu"}));
    }
}

TEST_F(DrafCommand, HapusOfTheOnlyDraftEmptiesTheStack) {
    buat("satu;SIMPAN;");
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
    EXPECT_EQ(lihat("HAPUS;"), shown("satu") + kDeleted);
    EXPECT_TRUE(isEmptyStackDraf(*stack));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);
    EXPECT_EQ(lihat("HAPUS;"), kNoDraft);
}

TEST_F(DrafCommand, HapusOfOneOfTwoKeepsTheCounter) {
    buat("satu;SIMPAN;");
    buat("dua;SIMPAN;");
    lihat("HAPUS;");
    EXPECT_EQ(drafts(), Texts({"satu"}));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
}

TEST_F(DrafCommand, UbahThenSimpanLeavesTwo) {
    buat("lama;SIMPAN;");
    // UBAH does not edit in place: the new text is pushed as a separate draft and the one shown
    // stays beneath it.
    EXPECT_EQ(lihat("UBAH;baru;SIMPAN;"), shown("lama") + kWrite + kChoose + kSaved);
    EXPECT_EQ(drafts(), Texts({"baru", "lama"}));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);
}

TEST_F(DrafCommand, UbahThenTerbitOrHapusKeepsTheShownDraft) {
    buat("lama;SIMPAN;");
    // Three edits run in a row against the same shown draft. Publishing, deleting or refusing the
    // new text leaves "lama" alone, and only TERBIT adds a tweet, taking the id from 1 to 2.
    EXPECT_EQ(lihat("UBAH;baru;TERBIT;"),
              shown("lama") + kWrite + kChoose + published(2, "baru") + "\n");
    EXPECT_EQ(lihat("UBAH;lain;HAPUS;"), shown("lama") + kWrite + kChoose + kDeleted);
    EXPECT_EQ(lihat("UBAH;  ;"), shown("lama") + kWrite + kBlank);
    EXPECT_EQ(drafts(), Texts({"lama"}));
    EXPECT_EQ(CURRENT_ID_KICAUAN, 2);
}

TEST_F(DrafCommand, TerbitPublishesTheTopDraftWithTheNextId) {
    buat("bawah;SIMPAN;");
    buat("atas;SIMPAN;");
    // No newline after the published tweet here.
    EXPECT_EQ(lihat("TERBIT;"), shown("atas") + published(2, "atas"));
    EXPECT_EQ(drafts(), Texts({"bawah"}));
    EXPECT_EQ(CURRENT_ID_KICAUAN, 2);
    EXPECT_EQ(ListKicauanData.neff, 2);
    EXPECT_EQ(S(ListKicauanData.buffer[2].text), "atas");
    EXPECT_EQ(ListKicauanData.buffer[2].likes, 0);

    // The draft below has become the top and gets id 3; publishing it empties the stack, so the
    // counter falls to 0.
    EXPECT_EQ(lihat("TERBIT;"), shown("bawah") + published(3, "bawah"));
    EXPECT_TRUE(isEmptyStackDraf(*stack));
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);
}

TEST_F(DrafCommand, EachUserHasOwnStack) {
    buat("milik alice;SIMPAN;");
    loginAs("budi");
    // budi was added second, so his id, and with it his table index, is 1.
    stack = &dataPengguna.contents[1].draf;
    // alice's saved draft must not show up here, since the view works only on the stack it is
    // given.
    EXPECT_EQ(lihat("KEMBALI;"), kNoDraft);
    buat("milik budi;SIMPAN;");
    EXPECT_EQ(BanyakPenggunaDenganDraf, 2);
    EXPECT_EQ(drafts(), Texts({"milik budi"}));
}

}  // namespace
