// BALAS, BALASAN and HAPUS_BALASAN: every message compared exactly, checks in their order, and
// the reply counters and the count of tweets with replies.
#include "replies/Command_Balasan.hpp"

#include <climits>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/answers.hpp"
#include "text/wordmachine.hpp"

namespace {

// While set, every operator new of the program fails: a walk of a reply tree that needs room for
// its pending nodes then finds none.
bool newFails = false;

// A request for zero bytes is raised to one, because malloc(0) may return null while operator new
// has to give back a real pointer or throw. Without that, an empty request could be taken for a
// lack of memory.
void* allocate(size_t n) {
    void* p = newFails ? nullptr : malloc(n == 0 ? 1 : n);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

// Replacing the global operator reaches the whole program, so containers inside the commands go
// through allocate as well as those of the tests. The delete operators below must be replaced with
// it, since memory taken by malloc has to go back through free.
void* operator new(size_t n) {
    return allocate(n);
}
void* operator new[](size_t n) {
    return allocate(n);
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
// The sized forms are what a compiler may call when it knows the object's size. free has no use
// for the size, so it is dropped.
void operator delete(void* p, size_t) noexcept {
    free(p);
}
void operator delete[](void* p, size_t) noexcept {
    free(p);
}

namespace {

const char* const kBukanKicauan = "Wah, tidak terdapat kicauan yang ingin Anda balas!\n";
const char* const kBukanBalasan = "Wah, tidak terdapat balasan yang ingin Anda balas!\n";
const char* const kPrivat =
    "Wah, akun tersebut merupakan akun privat dan anda belum berteman dengan akun tersebut!\n";
const char* const kTakAdaId = "Tidak terdapat kicauan dengan id tersebut!\n";

// The full output of a reply that was accepted, prompt included. The date is written as its mask
// because balas() passes the output through maskDates; published(1, "alice", "Halo") ends in "| ID
// = 1\n| alice\n| DD/MM/YYYY HH:MM:SS\n| Halo\n".
std::string published(int id, const std::string& author, const std::string& text) {
    return "\nMasukkan balasan:\n\nSelamat! balasan telah diterbitkan!\nDetil balasan:\n| ID = " +
           std::to_string(id) + "\n| " + author + "\n| DD/MM/YYYY HH:MM:SS\n| " + text + "\n";
}

// The indent counts blanks, not levels: a reply to a top-level reply has 3, one below that has 6.
// It must not be negative, since the cast to size_t would turn it into a huge length.
std::string block(int id, int indent, const std::string& author, const std::string& text) {
    std::string pad(static_cast<size_t>(indent), ' ');
    return "\n" + pad + "| ID = " + std::to_string(id) + "\n" + pad + "| " + author + "\n" + pad +
           "| DD/MM/YYYY HH:MM:SS\n" + pad + "| " + text + "\n";
}

// The id stays readable even when the author, date and text are hidden, so a masked reply can
// still be told apart from its neighbours.
std::string masked(int id, int indent) {
    std::string pad(static_cast<size_t>(indent), ' ');
    return "\n" + pad + "| ID = " + std::to_string(id) + "\n" + pad + "| PRIVAT\n" + pad +
           "| PRIVAT\n" + pad + "| PRIVAT\n";
}

// alice (public) and bob (private) are friends; carol (public) and dave (private) have no
// friends. Tweet 1 is alice's, 2 bob's, 3 dave's.
class BalasanCommandTest : public StateTest {
  protected:
    // The order of the three tweets fixes the ids that the tests use as plain numbers. Moving one
    // would, for example, put a public author behind tweet 2 and undo the privacy cases.
    void SetUp() override {
        StateTest::SetUp();
        addPrivacyTestUsers();
        addTweet("alice");
        addTweet("bob");
        addTweet("dave");
    }
    static void addTweet(const std::string& author) { addTestTweet(author, "kicauan " + author); }
    // The semicolon that ends an answer is added here, so callers pass the bare text. The user
    // stays logged in afterwards, which matters to a test that then runs a command directly.
    static std::string balas(const std::string& as, int idKicau, int idBalasan,
                             const std::string& text) {
        loginAs(as);
        return maskDates(runWithInput(text + ";", [&] { BALAS(idKicau, idBalasan); }));
    }
    // The viewer has to be logged in first, because the same tree prints differently for different
    // users.
    static std::string balasan(const std::string& as, int idKicau) {
        loginAs(as);
        return maskDates(runWithInput("", [&] { BALASAN(idKicau); }));
    }
    static std::string hapus(const std::string& as, int idKicau, int idBalasan) {
        loginAs(as);
        return runWithInput("", [&] { HAPUS_BALASAN(idKicau, idBalasan); });
    }
    // Slots are indexed by tweet id, and null means that the tweet has no replies. The pointer is
    // a copy, so fetch it again after deleting the first top-level reply, which changes the slot.
    static Tree slot(int id) { return ListBalasanData.buffer[id]; }
    // This is the last reply id given out for the tweet, not the number of replies present: it
    // does not go down when replies are deleted.
    static int counter(int id) { return ListKicauanData.buffer[id].replyCounter; }
};

TEST_F(BalasanCommandTest, BalasToTheTweetAppendsAtTheTopLevel) {
    EXPECT_EQ(balas("alice", 1, -1, "Halo"), published(1, "alice", "Halo"));
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    EXPECT_EQ(balas("carol", 1, -1, " dua kata "), published(2, "carol", " dua kata "));
    // The second reply leaves this at 1, because it counts tweets that have replies and not the
    // replies themselves.
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    // A friend of a private author may answer the tweet.
    EXPECT_EQ(balas("alice", 2, -1, "Untuk bob"), published(1, "alice", "Untuk bob"));
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 2);

    // Top-level replies are linked through right in order of arrival, and a parentId of -1 marks
    // them as answers to the tweet itself.
    ASSERT_NE(slot(1), nullptr);
    EXPECT_EQ(slot(1)->info.id, 1);
    EXPECT_EQ(slot(1)->info.parentId, -1);
    ASSERT_NE(slot(1)->right, nullptr);
    EXPECT_EQ(slot(1)->right->info.id, 2);
    EXPECT_EQ(S(slot(1)->right->info.author), "carol");
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(counter(2), 1);
}

TEST_F(BalasanCommandTest, BalasToAReplyAppendsBelowIt) {
    balas("alice", 1, -1, "atas");
    EXPECT_EQ(balas("carol", 1, 1, "bawah"), published(2, "carol", "bawah"));
    EXPECT_EQ(balas("alice", 1, 1, "bawah lagi"), published(3, "alice", "bawah lagi"));
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    // left leads to the first answer and right to the next one on the same level, so reply 3,
    // which also answers reply 1, hangs to the right of reply 2.
    Tree first = slot(1)->left;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->info.id, 2);
    EXPECT_EQ(first->info.parentId, 1);
    ASSERT_NE(first->right, nullptr);
    EXPECT_EQ(first->right->info.id, 3);
    // Neither answer may have ended up at the top level.
    EXPECT_EQ(slot(1)->right, nullptr);
}

TEST_F(BalasanCommandTest, BalasRefusalsReadNothingAndChangeNothing) {
    balas("alice", 1, -1, "satu");  // reply 1 of tweet 1, by a public author
    balas("bob", 1, -1, "dua");     // reply 2 of tweet 1, by a private author
    struct Case {
        const char* what;
        int idKicau;
        int idBalasan;
        const char* expected;
    } cases[] = {
        {"tweet id 0", 0, -1, kBukanKicauan},
        {"tweet id past the last", 4, -1, kBukanKicauan},
        {"invalid tweet before the reply lookup", -1, 1, kBukanKicauan},
        {"private author of the tweet, not a friend", 2, -1, kPrivat},
        {"the reply path does not test the tweet's author", 2, 7, kBukanBalasan},
        {"reply id not in the tree", 1, 5, kBukanBalasan},
        {"negative reply id", 1, -3, kBukanBalasan},
        {"reply id of another tweet's tree", 3, 1, kBukanBalasan},
        {"private author of the reply, not a friend", 1, 2, kPrivat},
    };
    // carol has no friends, so she can meet both privacy refusals: bob's tweet 2 and bob's reply 2
    // under tweet 1.
    for (const Case& c : cases) {
        loginAs("carol");
        Word rest;
        // The input stays unread if the command refuses before asking. The read that follows must
        // therefore still get "sisa"; a command that had already taken an answer would have used
        // it up.
        std::string out = runWithInput("sisa;", [&] {
            BALAS(c.idKicau, c.idBalasan);
            rest = readAnswerSentence();
        });
        EXPECT_EQ(out, c.expected) << c.what;
        EXPECT_EQ(S(rest), "sisa") << c.what;
        // Both counters and nodes are checked, since a refusal that used up an id without adding a
        // node would show in the counter alone.
        EXPECT_EQ(counter(1), 2) << c.what;
        EXPECT_EQ(counter(2), 0) << c.what;
        EXPECT_EQ(counter(3), 0) << c.what;
        EXPECT_EQ(countNodes(slot(1)), 2) << c.what;
        EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1) << c.what;
    }
}

TEST_F(BalasanCommandTest, BalasToAPublicReplyUnderAPrivateTweet) {
    balas("alice", 2, -1, "dari teman");
    // carol is not a friend of bob, who wrote the tweet, yet she may answer alice's public reply:
    // on this path the author of the reply decides.
    EXPECT_EQ(balas("carol", 2, 1, "dari orang lain"), published(2, "carol", "dari orang lain"));
}

TEST_F(BalasanCommandTest, BalasOfBlanksPublishesNothing) {
    for (const char* text : {"   ", ""}) {
        // An older answer is left in the shared word on purpose. If an empty answer left that word
        // standing and the command used it, the old text would be published.
        currentWord = W("jawaban sebelumnya");
        EXPECT_EQ(balas("alice", 1, -1, text),
                  "\nMasukkan balasan:\n\nBalasan tidak boleh hanya berisi spasi!\n")
            << '"' << text << '"';
        // The refused text uses up no id, which is why the accepted reply at the end of the test
        // still gets id 1.
        EXPECT_EQ(counter(1), 0);
        EXPECT_EQ(slot(1), nullptr);
        EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 0);
    }
    EXPECT_EQ(balas("alice", 1, -1, "akhirnya"), published(1, "alice", "akhirnya"));
}

TEST_F(BalasanCommandTest, BalasCutsAnOverLongTextAndDropsTheRest) {
    loginAs("alice");
    Word rest;
    // Of the 300 characters, 280 are kept and the other 20 are dropped up to the semicolon. If
    // they stayed in the input, the next read would return them instead of "berikut".
    runWithInput(std::string(300, 'x') + ";\nberikut;", [&] {
        BALAS(1, -1);
        rest = readAnswerSentence();
    });
    ASSERT_NE(slot(1), nullptr);
    EXPECT_EQ(S(slot(1)->info.text), std::string(280, 'x'));
    EXPECT_EQ(S(rest), "berikut");
}

TEST_F(BalasanCommandTest, BalasOnASpentCounterRefusesBeforeReading) {
    // A new id is one above the counter, so at INT_MAX there is no next id to give and the
    // addition would overflow.
    ListKicauanData.buffer[1].replyCounter = INT_MAX;
    loginAs("alice");
    Word rest;
    std::string out = runWithInput("sisa;", [&] {
        BALAS(1, -1);
        rest = readAnswerSentence();
    });
    EXPECT_EQ(out, "Wah, kicauan tersebut sudah tidak dapat dibalas lagi!\n");
    EXPECT_EQ(S(rest), "sisa");
    EXPECT_EQ(counter(1), INT_MAX);
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 0);
    // The privacy test comes first.
    ListKicauanData.buffer[2].replyCounter = INT_MAX;
    // carol may not answer bob's tweet, whose counter is spent as well, so the message shows which
    // of the two tests runs first.
    loginAs("carol");
    EXPECT_EQ(runWithInput("sisa;", [] { BALAS(2, -1); }), kPrivat);
}

TEST_F(BalasanCommandTest, UnregisteredAuthorsAreStrangersWithPublicAccounts) {
    addTweet("ghost");  // tweet 4, as only a damaged file could hold
    EXPECT_EQ(balas("carol", 4, -1, "halo hantu"), published(1, "carol", "halo hantu"));
    // The author is overwritten in the stored reply, because a name outside the user table cannot
    // log in and write one.
    ListBalasanData.buffer[4]->info.author = W("phantom");
    EXPECT_EQ(balas("dave", 4, 1, "juga"), published(2, "dave", "juga"));
    // To alice, phantom counts as public and is shown, while reply 2 by dave, who is private and
    // not her friend, is masked.
    EXPECT_EQ(balasan("alice", 4), block(1, 0, "phantom", "halo hantu") + masked(2, 3));
}

TEST_F(BalasanCommandTest, BalasanPrintsTheTreeInOrderWithIndents) {
    balas("alice", 1, -1, "satu");
    balas("alice", 1, 1, "dua");
    balas("alice", 1, 2, "tiga");
    balas("alice", 1, -1, "empat");
    // Answers come directly after the reply they belong to, before its next sibling. Reply 4
    // therefore goes back to indent 0 after reply 3 at 6.
    EXPECT_EQ(balasan("carol", 1), block(1, 0, "alice", "satu") + block(2, 3, "alice", "dua") +
                                       block(3, 6, "alice", "tiga") +
                                       block(4, 0, "alice", "empat"));
}

TEST_F(BalasanCommandTest, BalasanMasksPrivateNonFriendsOneByOne) {
    balas("bob", 1, -1, "rahasia bob");
    balas("alice", 1, 1, "jawaban alice");
    balas("bob", 1, 2, "bob lagi");
    // Masking a reply does not hide what is beneath it: alice's reply 2 is shown in full between
    // two masked ones, at its usual indent.
    EXPECT_EQ(balasan("carol", 1),
              masked(1, 0) + block(2, 3, "alice", "jawaban alice") + masked(3, 6));
    EXPECT_EQ(balasan("alice", 1), block(1, 0, "bob", "rahasia bob") +
                                       block(2, 3, "alice", "jawaban alice") +
                                       block(3, 6, "bob", "bob lagi"));
}

TEST_F(BalasanCommandTest, BalasanRefusals) {
    balas("dave", 3, -1, "milik dave");
    struct Case {
        const char* what;
        const char* as;
        int idKicau;
        const char* expected;
    } cases[] = {
        {"tweet id 0", "alice", 0, kTakAdaId},
        {"tweet id past the last", "alice", 4, kTakAdaId},
        {"private author, not a friend", "carol", 3,
         "Wah, kicauan tersebut dibuat oleh pengguna dengan akun privat!\n"},
        {"private author, not a friend, no replies", "carol", 2,
         "Wah, kicauan tersebut dibuat oleh pengguna dengan akun privat!\n"},
        {"no replies yet", "carol", 1,
         "Belum terdapat balasan apapun pada kicauan tersebut. Yuk balas kicauan tersebut!\n"},
        {"no replies yet, private friend", "alice", 2,
         "Belum terdapat balasan apapun pada kicauan tersebut. Yuk balas kicauan tersebut!\n"},
    };
    // Two rows use tweets without replies that differ only in access: carol gets the privacy
    // message for tweet 2, so privacy is tested before emptiness, while bob's friend alice learns
    // that it has no replies.
    for (const Case& c : cases) EXPECT_EQ(balasan(c.as, c.idKicau), c.expected) << c.what;
    EXPECT_EQ(balasan("dave", 3), block(1, 0, "dave", "milik dave"));
}

TEST_F(BalasanCommandTest, HapusBalasanRefusalsChangeNothing) {
    balas("carol", 1, -1, "punya carol");
    struct Case {
        const char* what;
        int idKicau;
        int idBalasan;
        const char* expected;
    } cases[] = {
        {"tweet id 0", 0, 1, kTakAdaId},
        {"tweet id past the last", 4, 1, kTakAdaId},
        {"a tweet without replies", 2, 1, "Balasan tidak ditemukan.\n"},
        {"reply id not in the tree", 1, 2, "Balasan tidak ditemukan.\n"},
        {"the tweet's author does not own the reply", 1, 1,
         "Hei, ini balasan punya siapa? Jangan dihapus ya!\n"},
    };
    for (const Case& c : cases) {
        // alice wrote tweet 1 but not carol's reply to it. Owning the tweet gives no right to
        // delete the reply.
        EXPECT_EQ(hapus("alice", c.idKicau, c.idBalasan), c.expected) << c.what;
        EXPECT_EQ(countNodes(slot(1)), 1) << c.what;
        EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1) << c.what;
    }
}

TEST_F(BalasanCommandTest, HapusBalasanTakesTheRepliesBeneath) {
    // The five calls build 1 and 5 at the top, 2 and 4 below 1, and 3 below 2. Reply 3 is carol's
    // but hangs below alice's reply 2.
    balas("carol", 1, -1, "satu");
    balas("alice", 1, 1, "dua");
    balas("carol", 1, 2, "tiga");
    balas("carol", 1, 1, "empat");
    balas("carol", 1, -1, "lima");
    // A child with a reply of someone else beneath it: the reply goes with it.
    EXPECT_EQ(hapus("alice", 1, 2), "Balasan berhasil dihapus.\n");
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    EXPECT_EQ(balasan("carol", 1), block(1, 0, "carol", "satu") + block(4, 3, "carol", "empat") +
                                       block(5, 0, "carol", "lima"));
    // The first top-level reply: its sibling takes the slot.
    EXPECT_EQ(hapus("carol", 1, 1), "Balasan berhasil dihapus.\n");
    // Reply 4 went together with reply 1, so 5 is all that remains.
    EXPECT_EQ(balasan("carol", 1), block(5, 0, "carol", "lima"));
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    // The only top-level reply empties the slot.
    EXPECT_EQ(hapus("carol", 1, 5), "Balasan berhasil dihapus.\n");
    EXPECT_EQ(slot(1), nullptr);
    // The count falls when the slot becomes empty, not with each deletion: it stayed at 1 through
    // the two before this.
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 0);
    EXPECT_EQ(balasan("carol", 1),
              "Belum terdapat balasan apapun pada kicauan tersebut. Yuk balas kicauan tersebut!\n");
}

TEST_F(BalasanCommandTest, ReplyIdsAreNeverReused) {
    balas("alice", 1, -1, "satu");
    balas("alice", 1, -1, "dua");
    balas("alice", 1, 2, "tiga");
    hapus("alice", 1, 3);
    // Reply 3 was the highest id and is gone, yet the next is 4. An id worked out from the replies
    // still in the tree would have been 3 again.
    EXPECT_EQ(balas("alice", 1, -1, "empat"), published(4, "alice", "empat"));
    hapus("alice", 1, 1);
    hapus("alice", 1, 2);
    hapus("alice", 1, 4);
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 0);
    // Even with the tree empty the numbering goes on, since the counter belongs to the tweet and
    // outlives its replies.
    EXPECT_EQ(balas("alice", 1, -1, "lima"), published(5, "alice", "lima"));
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    // Each tweet numbers its own replies.
    EXPECT_EQ(balas("alice", 2, -1, "lain"), published(1, "alice", "lain"));
}

// A walk of the tree that finds no memory ends the command with one line and changes nothing; it
// never ends the program.
TEST_F(BalasanCommandTest, AWalkWithoutMemoryEndsTheCommandOnly) {
    balas("alice", 1, -1, "satu");
    balas("carol", 1, 1, "dua");
    // The flag is raised inside the returned function, so it is up just while the command runs and
    // the strings built for the test itself are not hit. The command is captured by copy, so the
    // wrapper does not depend on the lifetime of the argument.
    auto failing = [](const std::function<void()>& command) {
        return [command] {
            newFails = true;
            command();
            newFails = false;
        };
    };
    loginAs("alice");
    // The output holds no prompt: looking up reply 2 fails before the command asks for the text.
    EXPECT_EQ(runWithInput("tiga;", failing([] { BALAS(1, 2); })),
              "Maaf, memori tidak cukup; balasan tidak diterbitkan.\n");
    EXPECT_EQ(runWithInput("", failing([] { BALASAN(1); })),
              "Maaf, memori tidak cukup; balasan tidak dapat ditampilkan seluruhnya.\n");
    // alice owns reply 1, so the refusal comes from the walk and not from the ownership test.
    EXPECT_EQ(runWithInput("", failing([] { HAPUS_BALASAN(1, 1); })),
              "Maaf, memori tidak cukup; balasan tidak dihapus.\n");
    EXPECT_EQ(counter(1), 2);
    EXPECT_EQ(countNodes(slot(1)), 2);
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
}

}  // namespace
