/*
 * Runs the thread commands UTAS, SAMBUNG_UTAS, HAPUS_UTAS and CETAK_UTAS on scripted input and
 * compares what they print, what they leave unread and what the threads then hold. The commands
 * act on shared globals: the logged-in user, ListKicauanData, lDinUtas and the counter IDUtas. So
 * the fixture first registers users, stores tweets and logs in, and a thread has to be made before
 * it can be extended, cut or printed. Answers end with a semicolon, which lets one input string
 * serve several prompts.
 */
#include "threads/Command_Utas.hpp"

#include <climits>
#include <string>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/answers.hpp"
#include "threads/listdinutas.hpp"

namespace {

// UTAS prints kMade once, then kPrompt before reading a continuation and kAsk after it. Two
// continuations therefore give kMade + kPrompt + kAsk + kPrompt + kAsk.
const std::string kMade = "Utas berhasil dibuat!\n\n";
const std::string kPrompt = "\nMasukkan kicauan: \n";
const std::string kAsk = "Apakah Anda ingin melanjutkan utas ini? (YA/TIDAK) \n";

using Texts = std::vector<std::string>;

// Puts a tweet straight into the global list without running a command. The 0 given to
// CreateKicauan is not the id tests use: they take the returned counter value, so the fixture's
// two tweets are 1 and 2 and the next one is 3.
int addTweet(const std::string& author, const std::string& text) {
    DATETIME d;
    CreateDATETIME(&d, 1, 2, 2024, 10, 0, 0);
    Kicauan k;
    CreateKicauan(&k, 0, W(author), d, W(text));
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(insertLastKicau(&ListKicauanData, k));
    return CURRENT_ID_KICAUAN;
}

// Flattens a thread into its texts, main tweet at index 0 and continuations from 1, so that one
// comparison covers content, order and length. The id must name an existing thread, as nothing is
// checked here.
Texts texts(int idUtas) {
    Texts out;
    ListUtas u = getUtas(lDinUtas, idUtas);
    for (int i = 0; i < lengthListUtas(u); i++) out.push_back(S(getKicauanUtas(u, i).text));
    return out;
}

// Dates are masked so that the expected blocks hold whatever time a continuation was stamped with.
std::string cetak(int idUtas) {
    return maskDates(runWithInput("", [&] { CETAK_UTAS(idUtas); }));
}

// alice owns tweet 1 and budi tweet 2; alice is logged in.
class UtasCommand : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        addTestUser("alice");
        addTestUser("budi");
        addTweet("alice", "halo semua");
        addTweet("budi", "punya budi");
        loginAs("alice");
    }
    // alice's thread on tweet 1 with the given continuations.
    void makeThread(const Texts& continuations) {
        // Builds the dialogue UTAS expects: {"satu", "dua"} becomes "satu;YA;dua;TIDAK;". The list
        // must not be empty, since element 0 is read unconditionally.
        std::string input = continuations[0] + ";";
        for (size_t i = 1; i < continuations.size(); i++) input += "YA;" + continuations[i] + ";";
        input += "TIDAK;";
        runWithInput(input, [] { UTAS(1); });
        // Requires this to be the first thread of the test. A failure here leaves only this
        // helper, not the calling test.
        ASSERT_EQ(IDUtas, 1);
    }
};

TEST_F(UtasCommand, MakesAThreadAndAsksForMore) {
    // The newline after a semicolon belongs to neither answer: "\nYA" still counts as YA and
    // "\ndua" is stored as "dua".
    std::string out = runWithInput("satu;\nYA;\ndua;\nTIDAK;", [] { UTAS(1); });
    EXPECT_EQ(out, kMade + kPrompt + kAsk + kPrompt + kAsk);
    EXPECT_EQ(IDUtas, 1);
    EXPECT_EQ(lDinUtas.neff, 1);
    EXPECT_EQ(texts(1), Texts({"halo semua", "satu", "dua"}));

    ListUtas u = getUtas(lDinUtas, 1);
    KicauanUtas mainTweet = getKicauanUtas(u, 0);
    EXPECT_EQ(mainTweet.idUtas, 1);
    EXPECT_EQ(mainTweet.idKicau, 1);
    EXPECT_EQ(S(mainTweet.author), "alice");
    EXPECT_TRUE(DEQ(mainTweet.datetime, ListKicauanData.buffer[1].datetime));
    KicauanUtas second = getKicauanUtas(u, 2);
    EXPECT_EQ(second.idUtas, 1);
    // A continuation is not a tweet of its own, so it carries -1 where the main tweet carries its
    // tweet id.
    EXPECT_EQ(second.idKicau, -1);
    EXPECT_EQ(S(second.author), "alice");

    EXPECT_EQ(cetak(1),
              "\n| ID = 1\n| alice\n| DD/MM/YYYY HH:MM:SS\n| halo semua\n"
              "\n   | INDEX = 1\n   | alice\n   | DD/MM/YYYY HH:MM:SS\n   | satu\n"
              "\n   | INDEX = 2\n   | alice\n   | DD/MM/YYYY HH:MM:SS\n   | dua\n");
}

TEST_F(UtasCommand, AnyAnswerButCapitalYaEndsTheThread) {
    // If one of these were taken as a yes, the "YA;" that follows in the input would be read as a
    // second continuation, giving another prompt and a length of 3.
    const struct { const char* answer; } cases[] = {{"ya"}, {"TIDAK"}, {""}, {"YA "}, {"lanjut"}};
    for (const auto& c : cases) {
        // A tweet can start only one thread, so the first round uses tweet 1 and the other four
        // each add a new one. Five rounds leave IDUtas at 5.
        int tweet = IDUtas == 0 ? 1 : addTweet("alice", "lagi");
        std::string out =
            runWithInput(std::string("satu;") + c.answer + ";YA;", [&] { UTAS(tweet); });
        EXPECT_EQ(out, kMade + kPrompt + kAsk) << c.answer;
        EXPECT_EQ(lengthListUtas(getUtas(lDinUtas, IDUtas)), 2) << c.answer;
    }
    EXPECT_EQ(IDUtas, 5);
}

TEST_F(UtasCommand, EmptyContinuationIsStoredAndEndOfInputEndsTheLoop) {
    std::string out = runWithInput(";YA;   ;YA;", [] { UTAS(1); });
    // After the last YA the input ends: the continuation read there is empty, the loop stops.
    EXPECT_EQ(out, kMade + kPrompt + kAsk + kPrompt + kAsk + kPrompt + kAsk);
    // Blank continuations are kept as typed. The input splits into "", YA, "   ", YA, and the
    // exhausted input supplies the final "", which makes three continuations after the main tweet.
    EXPECT_EQ(texts(1), Texts({"halo semua", "", "   ", ""}));
}

TEST_F(UtasCommand, Refusals) {
    // Friendship is set up so that the refusal for tweet 2 shows that ownership decides, not being
    // friends.
    makeFriends("alice", "budi");
    makeThread({"satu"});
    const struct {
        int id;
        const char* message;
    } cases[] = {
        {0, "Kicauan tidak ditemukan\n"},
        {3, "Kicauan tidak ditemukan\n"},
        {-1, "Kicauan tidak ditemukan\n"},
        {2, "Utas ini bukan milik Anda!\n"},  // a friend's tweet too
        {1, "Kicauan ini sudah pernah menjadi utas!\n"},
    };
    for (const auto& c : cases) {
        std::string rest;
        // The answer left in the input is a marker: reading it back whole after the command proves
        // that the refusal came before any reading.
        std::string out = runWithInput("tidak dibaca;", [&] {
            UTAS(c.id);
            rest = S(readAnswerSentence());
        });
        EXPECT_EQ(out, c.message) << c.id;
        EXPECT_EQ(rest, "tidak dibaca") << c.id;
    }
    EXPECT_EQ(IDUtas, 1);
    EXPECT_EQ(lDinUtas.neff, 1);
    EXPECT_EQ(texts(1), Texts({"halo semua", "satu"}));
}

TEST_F(UtasCommand, RefusesAtTheLastThreadIdBeforeReading) {
    // The next id would overflow an int. The list itself is still empty, so the counter alone
    // causes the refusal.
    IDUtas = INT_MAX;
    std::string rest;
    std::string out = runWithInput("tidak dibaca;", [&] {
        UTAS(1);
        rest = S(readAnswerSentence());
    });
    EXPECT_EQ(out, "Utas baru tidak dapat dibuat: jumlah utas sudah mencapai batas!\n");
    EXPECT_EQ(rest, "tidak dibaca");
    EXPECT_EQ(IDUtas, INT_MAX);
    EXPECT_EQ(lDinUtas.neff, 0);
    // Brings the counter back in step with the empty list before teardown.
    IDUtas = 0;
}

TEST_F(UtasCommand, GrowsAFullThreadList) {
    // Swaps in a list with room for a single thread, releasing the old array first, so that the
    // second UTAS has to grow it.
    dealocateListDinUtas(&lDinUtas);
    ASSERT_TRUE(CreateListDinUtas(&lDinUtas, 1));
    addTweet("alice", "kedua");
    runWithInput("a;TIDAK;", [] { UTAS(1); });
    // The fixture already took tweet ids 1 and 2, so "kedua" is tweet 3.
    std::string out = runWithInput("b;TIDAK;", [] { UTAS(3); });
    EXPECT_EQ(out, kMade + kPrompt + kAsk);
    EXPECT_EQ(lDinUtas.capacity, 1 + UTAS_GROWTH);
    EXPECT_EQ(IDUtas, 2);
    EXPECT_EQ(texts(1), Texts({"halo semua", "a"}));
    EXPECT_EQ(texts(2), Texts({"kedua", "b"}));
}

// A thread holds its own copy of the tweet's text, so a later edit of the tweet does not reach it.
TEST_F(UtasCommand, MainTweetStaysACopy) {
    makeThread({"satu"});
    EditTweet(&ListKicauanData.buffer[1], W("sudah diubah"));
    EXPECT_EQ(texts(1)[0], "halo semua");
}

TEST_F(UtasCommand, SambungInsertsBeforeAnExistingContinuation) {
    makeThread({"satu"});
    // The new continuation takes the given index and pushes the old holder back: "satu" moves from
    // 1 to 2 here, then to 3 after the next call.
    std::string out = runWithInput("baru;", [] { SAMBUNG_UTAS(1, 1); });
    EXPECT_EQ(out, kPrompt);
    EXPECT_EQ(texts(1), Texts({"halo semua", "baru", "satu"}));
    out = runWithInput("tengah;", [] { SAMBUNG_UTAS(1, 2); });
    EXPECT_EQ(texts(1), Texts({"halo semua", "baru", "tengah", "satu"}));
    EXPECT_EQ(S(getKicauanUtas(getUtas(lDinUtas, 1), 2).author), "alice");
}

TEST_F(UtasCommand, HapusRemovesAContinuation) {
    makeThread({"satu", "dua", "tiga"});
    // Later continuations close the gap: "tiga" moves from index 3 to 2, and the second removal
    // brings it to 1.
    std::string out = runWithInput("", [] { HAPUS_UTAS(1, 2); });
    EXPECT_EQ(out, "Kicauan sambungan berhasil dihapus!\n");
    EXPECT_EQ(texts(1), Texts({"halo semua", "satu", "tiga"}));
    runWithInput("", [] { HAPUS_UTAS(1, 1); });
    EXPECT_EQ(texts(1), Texts({"halo semua", "tiga"}));
}

// Both changes of a thread check in the same order; a refusal reads nothing more and changes
// nothing.
TEST_F(UtasCommand, ChangeRefusals) {
    makeFriends("alice", "budi");
    makeThread({"satu", "dua"});
    // The cases fix the order of the checks: thread exists, user is its author, position is not
    // the main tweet, position is in range. That is why budi with position 0 gets the author's
    // message. With two continuations, 3 is the first index out of range, so SAMBUNG_UTAS cannot
    // append.
    const struct {
        void (*command)(int, int);
        const char* user;
        int id;
        int position;
        const char* message;
    } cases[] = {
        {SAMBUNG_UTAS, "alice", 0, 1, "Utas tidak ditemukan!\n"},
        {SAMBUNG_UTAS, "alice", 2, 1, "Utas tidak ditemukan!\n"},
        {SAMBUNG_UTAS, "budi", 1, 1, "Anda tidak bisa menyambung utas ini!\n"},  // not the author
        {SAMBUNG_UTAS, "budi", 1, 0, "Anda tidak bisa menyambung utas ini!\n"},
        {SAMBUNG_UTAS, "alice", 1, 0, "Anda tidak bisa menyambung pada kicauan utama!\n"},
        {SAMBUNG_UTAS, "alice", 1, 3, "Index terlalu tinggi!"},
        {SAMBUNG_UTAS, "alice", 1, -1, "Index terlalu tinggi!"},
        {HAPUS_UTAS, "alice", 0, 1, "Utas tidak ditemukan!\n"},
        {HAPUS_UTAS, "alice", 2, 1, "Utas tidak ditemukan!\n"},
        {HAPUS_UTAS, "budi", 1, 1, "Anda tidak bisa menghapus kicauan dalam utas ini!\n"},
        {HAPUS_UTAS, "alice", 1, 0, "Anda tidak bisa menghapus kicauan utama!\n"},
        {HAPUS_UTAS, "alice", 1, 5,
         "Kicauan sambungan dengan index 5 tidak ditemukan pada utas!\n"},
        {HAPUS_UTAS, "alice", 1, 3,
         "Kicauan sambungan dengan index 3 tidak ditemukan pada utas!\n"},
        {HAPUS_UTAS, "alice", 1, -2,
         "Kicauan sambungan dengan index -2 tidak ditemukan pada utas!\n"},
    };
    for (const auto& c : cases) {
        loginAs(c.user);
        std::string rest;
        std::string out = runWithInput("tidak dibaca;", [&] {
            c.command(c.id, c.position);
            rest = S(readAnswerSentence());
        });
        EXPECT_EQ(out, c.message) << c.user << " " << c.id << " " << c.position;
        EXPECT_EQ(rest, "tidak dibaca");
    }
    EXPECT_EQ(texts(1), Texts({"halo semua", "satu", "dua"}));
}

TEST_F(UtasCommand, CetakFollowsTheAuthorsPrivacy) {
    // The second argument makes cici's account private. Of the others, only budi is made her
    // friend.
    addTestUser("cici", 1);
    addTestUser("dodi");
    makeFriends("cici", "budi");
    addTweet("cici", "rahasia cici");
    loginAs("cici");
    runWithInput("isi;TIDAK;", [] { UTAS(3); });
    ASSERT_EQ(IDUtas, 1);
    // The heading shows the id of the main tweet, 3, and not the thread id, 1.
    const std::string shown =
        "\n| ID = 3\n| cici\n| DD/MM/YYYY HH:MM:SS\n| rahasia cici\n"
        "\n   | INDEX = 1\n   | cici\n   | DD/MM/YYYY HH:MM:SS\n   | isi\n";
    const std::string refused =
        "Akun yang membuat utas ini adalah akun privat! Ikuti dahulu akun ini untuk melihat "
        "utasnya!\n";
    const struct {
        const char* reader;
        // A reference, so the strings it binds to must outlive the table; both are locals declared
        // before it.
        const std::string& expected;
    } cases[] = {{"cici", shown}, {"budi", shown}, {"dodi", refused}, {"alice", refused}};
    for (const auto& c : cases) {
        loginAs(c.reader);
        EXPECT_EQ(cetak(1), c.expected) << c.reader;
    }
    EXPECT_EQ(cetak(0), "Utas tidak ditemukan!\n");
    EXPECT_EQ(cetak(2), "Utas tidak ditemukan!\n");
}

TEST_F(UtasCommand, CetakOfAPublicThreadForEveryone) {
    makeThread({"satu"});
    // budi is no friend of alice in this test, so he can read the thread only because her account
    // is public.
    loginAs("budi");
    EXPECT_EQ(cetak(1),
              "\n| ID = 1\n| alice\n| DD/MM/YYYY HH:MM:SS\n| halo semua\n"
              "\n   | INDEX = 1\n   | alice\n   | DD/MM/YYYY HH:MM:SS\n   | satu\n");
}

TEST_F(UtasCommand, ThreadOfAnUnregisteredAuthorIsAPublicStrangersThread) {
    DATETIME d;
    CreateDATETIME(&d, 1, 2, 2024, 10, 0, 0);
    ListUtas u;
    CreateListUtas(&u);
    // The thread is built by hand because UTAS would make the logged-in user its author, and
    // "hantu" is not in the user table.
    ASSERT_TRUE(insertFirstUtas(&u, createKicauanUtas(1, 2, W("hantu"), d, W("dari berkas"))));
    ASSERT_TRUE(insertLastListDinUtas(&lDinUtas, u));
    // Keeps the id counter in step with the one thread inserted directly.
    IDUtas = 1;

    EXPECT_EQ(cetak(1), "\n| ID = 2\n| hantu\n| DD/MM/YYYY HH:MM:SS\n| dari berkas\n");
    EXPECT_EQ(runWithInput("", [] { SAMBUNG_UTAS(1, 1); }),
              "Anda tidak bisa menyambung utas ini!\n");
    EXPECT_EQ(runWithInput("", [] { HAPUS_UTAS(1, 1); }),
              "Anda tidak bisa menghapus kicauan dalam utas ini!\n");
}

}  // namespace
