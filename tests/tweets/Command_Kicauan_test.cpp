// KICAU, KICAUAN, SUKA_KICAUAN and UBAH_KICAUAN: every message compared exactly, checks in
// their order.
#include "tweets/Command_Kicauan.hpp"

#include <climits>
#include <string>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "text/answers.hpp"
#include "text/wordmachine.hpp"

namespace {

// The expected print of one tweet with its date masked. It ends without a newline: KICAUAN adds
// one after each block, whereas KICAU, SUKA_KICAUAN and UBAH_KICAUAN end right after the like
// count.
std::string tweetBlock(int id, const std::string& author, const std::string& text, int likes) {
    return "\n| ID = " + std::to_string(id) + "\n| " + author + "\n| DD/MM/YYYY HH:MM:SS\n| " +
           text + "\n| Disukai: " + std::to_string(likes);
}

// alice (public) and bob (private) are friends; carol (public) and dave (private) have no
// friends.
class KicauanCommandTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        addPrivacyTestUsers();
    }
    // Logs in before the body runs, because the commands act for the current user, and returns the
    // output with dates masked.
    static std::string run(const std::string& as, const std::string& input,
                           const std::function<void()>& body) {
        loginAs(as);
        return maskDates(runWithInput(input, body));
    }
    // A tweet's id is its index in the buffer. The reference lets a test set counters directly,
    // but should not be kept across an insert, which may move the buffer.
    static Kicauan& tweet(int id) { return ListKicauanData.buffer[id]; }
};

TEST_F(KicauanCommandTest, KicauPublishesWithTheNextId) {
    EXPECT_EQ(run("alice", "Halo semua;", KICAU),
              "\nMasukkan kicauan:\n\nSelamat! kicauan telah diterbitkan!\nDetil kicauan:" +
                  tweetBlock(1, "alice", "Halo semua", 0));
    // The leading newline is skipped and the two spaces are kept. Ids run on across users, so
    // bob's first tweet is 2.
    EXPECT_EQ(run("bob", "\n  dua;", KICAU),
              "\nMasukkan kicauan:\n\nSelamat! kicauan telah diterbitkan!\nDetil kicauan:" +
                  tweetBlock(2, "bob", "  dua", 0));
    EXPECT_EQ(CURRENT_ID_KICAUAN, 2);
    EXPECT_EQ(ListKicauanData.neff, 2);
    EXPECT_EQ(S(tweet(2).author), "bob");
    EXPECT_EQ(tweet(2).likes, 0);
    EXPECT_EQ(tweet(2).replyCounter, 0);
}

TEST_F(KicauanCommandTest, KicauRefusesBlankText) {
    for (const char* input : {"   ;", ";"}) {
        // Fills the shared word with non-blank text, so that an empty answer which left the old
        // word in place would be published and fail the test.
        currentWord = W("jawaban sebelumnya");
        EXPECT_EQ(run("alice", input, KICAU),
                  "\nMasukkan kicauan:\n\nKicauan tidak boleh hanya berisi spasi!\n")
            << input;
        EXPECT_EQ(ListKicauanData.neff, 0);
        EXPECT_EQ(CURRENT_ID_KICAUAN, 0);
    }
    // The refusals used up no id: the first tweet accepted still becomes 1.
    EXPECT_EQ(run("alice", "ada isinya;", KICAU),
              "\nMasukkan kicauan:\n\nSelamat! kicauan telah diterbitkan!\nDetil kicauan:" +
                  tweetBlock(1, "alice", "ada isinya", 0));
}

TEST_F(KicauanCommandTest, KicauCutsAnOverLongTextAndDropsTheRest) {
    Word rest;
    // The text is cut to 280 characters. The ten left over must be consumed up to the semicolon,
    // otherwise the next answer would start with them instead of "berikut".
    run("alice", std::string(290, 'k') + ";\nberikut;", [&] {
        KICAU();
        rest = readAnswerSentence();
    });
    EXPECT_EQ(S(tweet(1).text), std::string(280, 'k'));
    EXPECT_EQ(S(rest), "berikut");
}

TEST_F(KicauanCommandTest, KicauGrowsTheListPastItsFirstSlots) {
    loginAs("alice");
    for (int i = 1; i <= 100; i++) runWithInput("t;", KICAU);
    EXPECT_EQ(CURRENT_ID_KICAUAN, 100);
    // Ids start at 1, so the tweet with id 100 needs 101 slots.
    EXPECT_GE(ListKicauanData.capacity, 101);
    // The reply list has to keep at least as many slots as the tweet list when that grows.
    EXPECT_GE(ListBalasanData.capacity, ListKicauanData.capacity);
}

TEST_F(KicauanCommandTest, KicauanListsOwnAndFriendsTweetsNewestFirst) {
    addTestTweet("alice", "satu");
    addTestTweet("bob", "dua");
    addTestTweet("carol", "tiga");
    addTestTweet("dave", "empat");
    addTestTweet("ghost", "lima");  // an author outside the user table, as a damaged file may hold
    addTestTweet("alice", "enam");
    // alice sees her own tweets and bob's by descending id: 6, 2, 1. Tweets 3 to 5 come from
    // carol, dave and an unknown author, and are skipped.
    EXPECT_EQ(run("alice", "", KICAUAN), tweetBlock(6, "alice", "enam", 0) + "\n" +
                                             tweetBlock(2, "bob", "dua", 0) + "\n" +
                                             tweetBlock(1, "alice", "satu", 0) + "\n");
    EXPECT_EQ(run("bob", "", KICAUAN), tweetBlock(6, "alice", "enam", 0) + "\n" +
                                           tweetBlock(2, "bob", "dua", 0) + "\n" +
                                           tweetBlock(1, "alice", "satu", 0) + "\n");
    // Public accounts of non-friends are left out too.
    EXPECT_EQ(run("dave", "", KICAUAN), tweetBlock(4, "dave", "empat", 0) + "\n");
    addTestUser("erin", 0);
    // The list has tweets but none erin may see, so nothing is printed. The message about no
    // tweets is for an empty list only, as the next test shows.
    EXPECT_EQ(run("erin", "", KICAUAN), "");
}

TEST_F(KicauanCommandTest, KicauanOnAnEmptyList) {
    EXPECT_EQ(run("alice", "", KICAUAN), "Tidak ada kicauan yang dapat ditampilkan!\n");
}

TEST_F(KicauanCommandTest, PrintListKicauanReadsTheGivenListForTheGivenReader) {
    addTestTweet("carol", "milik carol");
    addTestTweet("alice", "milik alice");
    // Someone other than the reader is logged in, so showing carol's tweet proves that the
    // argument decides and not the login.
    loginAs("alice");
    EXPECT_EQ(maskDates(runWithInput("", [] { printListKicauan(ListKicauanData, W("carol")); })),
              tweetBlock(1, "carol", "milik carol", 0) + "\n");
    // Borrows the filled buffer with a count of 0, to show that neff decides whether a list is
    // empty. It must not be released, as the buffer belongs to ListKicauanData.
    ListDinKicauan empty{ListKicauanData.buffer, 0, ListKicauanData.capacity};
    EXPECT_EQ(runWithInput("", [&] { printListKicauan(empty, W("carol")); }),
              "Tidak ada kicauan yang dapat ditampilkan!\n");
}

TEST_F(KicauanCommandTest, SukaKicauan) {
    addTestTweet("alice", "a");  // 1
    addTestTweet("bob", "b");    // 2
    addTestTweet("carol", "c");  // 3
    addTestTweet("dave", "d");   // 4
    addTestTweet("ghost", "g");  // 5
    const std::string liked = "\nSelamat! kicauan telah disukai!\nDetil kicauan:";
    const std::string privat =
        "\nWah, kicauan tersebut dibuat oleh akun privat! Ikuti akun itu dulu ya";
    // The cases share their state and depend on their order: alice's second like of her own tweet
    // brings it to 2, and tweet 2 stays at 1 when carol is refused after alice's like.
    struct Case {
        const char* what;
        const char* as;
        int id;
        std::string expected;
        int likesAfter;  // of the tweet, when it exists
    } cases[] = {
        {"id 0", "alice", 0, "\nTidak ditemukan kicauan dengan ID = 0;", -1},
        {"id past the last", "alice", 6, "\nTidak ditemukan kicauan dengan ID = 6;", -1},
        {"negative id", "alice", -2, "\nTidak ditemukan kicauan dengan ID = -2;", -1},
        {"own tweet", "alice", 1, liked + tweetBlock(1, "alice", "a", 1), 1},
        {"own tweet again", "alice", 1, liked + tweetBlock(1, "alice", "a", 2), 2},
        {"private friend", "alice", 2, liked + tweetBlock(2, "bob", "b", 1), 1},
        {"private non-friend", "carol", 2, privat, 1},
        {"public non-friend", "dave", 3, liked + tweetBlock(3, "carol", "c", 1), 1},
        {"private non-friend, own account public", "alice", 4, privat, 0},
        {"unregistered author", "dave", 5, liked + tweetBlock(5, "ghost", "g", 1), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.as, "", [&] { SUKA_KICAUAN(c.id); }), c.expected) << c.what;
        // -1 marks ids without a tweet, which must not be used as an index into the buffer.
        if (c.likesAfter >= 0) {
            EXPECT_EQ(tweet(c.id).likes, c.likesAfter) << c.what;
        }
    }
}

TEST_F(KicauanCommandTest, SukaKicauanStaysAtTheLimit) {
    addTestTweet("carol", "c");
    // One more like would overflow the int, so the count stays where it is, though the command
    // still reports success.
    tweet(1).likes = INT_MAX;
    EXPECT_EQ(
        run("alice", "", [] { SUKA_KICAUAN(1); }),
        "\nSelamat! kicauan telah disukai!\nDetil kicauan:" + tweetBlock(1, "carol", "c", INT_MAX));
    EXPECT_EQ(tweet(1).likes, INT_MAX);
}

TEST_F(KicauanCommandTest, UbahKicauanEditsOnlyTheText) {
    addTestTweet("alice", "lama");
    // Non-zero counters, so that an edit which rebuilt the tweet and reset them would be noticed.
    tweet(1).likes = 2;
    tweet(1).replyCounter = 3;
    DATETIME before = tweet(1).datetime;
    EXPECT_EQ(run("alice", "baru;", [] { UBAH_KICAUAN(1); }),
              "\nMasukkan kicauan baru:\n\nSelamat! kicauan telah diterbitkan!\nDetil kicauan:" +
                  tweetBlock(1, "alice", "baru", 2));
    EXPECT_EQ(S(tweet(1).text), "baru");
    EXPECT_TRUE(DEQ(tweet(1).datetime, before));
    EXPECT_EQ(tweet(1).replyCounter, 3);
    // Editing works in place: it uses up no new id and keeps the original date.
    EXPECT_EQ(CURRENT_ID_KICAUAN, 1);
}

TEST_F(KicauanCommandTest, UbahKicauanRefusals) {
    addTestTweet("alice", "lama");
    addTestTweet("bob", "punya bob");
    struct Case {
        const char* what;
        int id;
        const char* expected;
        const char* rest;  // what is left of the input afterwards
    } cases[] = {
        {"id 0", 0, "\nTidak ditemukan kicauan dengan ID = 0!", "baru"},
        {"id past the last", 3, "\nTidak ditemukan kicauan dengan ID = 3!", "baru"},
        {"another user's tweet, even a friend's", 2, "\nKicauan dengan ID = 2 bukan milikmu!",
         "baru"},
    };
    for (const Case& c : cases) {
        Word rest;
        EXPECT_EQ(run("alice", "baru;",
                      [&] {
                          // These refusals come before the prompt, so "baru" is still there for
                          // the next read.
                          UBAH_KICAUAN(c.id);
                          rest = readAnswerSentence();
                      }),
                  c.expected)
            << c.what;
        EXPECT_EQ(S(rest), c.rest) << c.what;
    }
    for (const char* input : {"  ;", ";"}) {
        // As with KICAU, a stale word must not stand in for an empty answer. The refusal here ends
        // without the newline that KICAU prints after the same sentence.
        currentWord = W("jawaban sebelumnya");
        EXPECT_EQ(run("alice", input, [] { UBAH_KICAUAN(1); }),
                  "\nMasukkan kicauan baru:\n\nKicauan tidak boleh hanya berisi spasi!")
            << input;
    }
    // Checked after all the refusals, so none of them may have changed either tweet.
    EXPECT_EQ(S(tweet(1).text), "lama");
    EXPECT_EQ(S(tweet(2).text), "punya bob");
}

}  // namespace
