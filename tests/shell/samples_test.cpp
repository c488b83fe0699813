// The sample folder holds what the README promises a new user.
#include <filesystem>
#include <string>

#include "drafts/StackDraf.hpp"
#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "persistence/load.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "threads/utas.hpp"
#include "users/pengguna.hpp"
#include "users/utils.hpp"

namespace {

// Starts from the path the compiler recorded for this source file, climbs out of tests/shell and
// goes down to samples/contoh. Moving the file to another depth breaks it.
std::string sampleFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "samples" / "contoh")
        .lexically_normal()
        .string();
}

class SampleTest : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        bool loaded = false;
        // The wrapper returns the printed text, so the result of the load has to leave through the
        // captured variable.
        runWithInput("", [&] { loaded = MUAT(W(sampleFolder())); });
        ASSERT_TRUE(loaded) << sampleFolder();
    }
    // An unknown name gives index -1, so ask only for users known to be in the table.
    Pengguna& user(const char* name) { return dataPengguna.contents[getIdPengguna(W(name))]; }
};

}  // namespace

TEST_F(SampleTest, DemoUsersAndTheirPasswords) {
    struct Demo {
        const char* name;
        const char* password;
        int jenisAkun;
        int friends;
    };
    // The friend counts follow from the three friendships checked at the end: ani, budi and citra
    // all know each other, which makes two each.
    const Demo demos[] = {
        {"ani", "ani123", 0, 2},   {"budi", "budi123", 0, 2}, {"citra", "citra123", 1, 2},
        {"dewi", "dewi123", 0, 0}, {"eko", "eko123", 0, 0},
    };
    ASSERT_EQ(banyakPengguna, 5);
    for (const Demo& d : demos) {
        ASSERT_NE(getIdPengguna(W(d.name)), -1) << d.name;
        Pengguna& p = user(d.name);
        EXPECT_TRUE(isStoredPassword(p.kataSandi)) << d.name;
        EXPECT_TRUE(checkPassword(W(d.password), p.kataSandi)) << d.name;
        EXPECT_EQ(p.jenisAkun, d.jenisAkun) << d.name;
        EXPECT_EQ(BanyakTeman(&dataTeman, p), d.friends) << d.name;
    }
    EXPECT_TRUE(isTeman(&dataTeman, user("ani"), user("budi")));
    EXPECT_TRUE(isTeman(&dataTeman, user("ani"), user("citra")));
    EXPECT_TRUE(isTeman(&dataTeman, user("budi"), user("citra")));
}

TEST_F(SampleTest, PendingRequestDraftsRepliesAndAThread) {
    FriendReqQueue* aniQueue = &dataFriendRequest.queues[getIdPengguna(W("ani"))];
    ASSERT_EQ(lengthFriendReq(aniQueue), 1);
    // The length is asserted first because an empty queue has no request at its head.
    EXPECT_EQ(S(aniQueue->buffer[aniQueue->idxHead].pengguna.nama), "dewi");

    EXPECT_EQ(lengthStackDraf(user("ani").draf), 2);
    // Counts users who have drafts and not the drafts themselves, so ani's two drafts make 1.
    EXPECT_EQ(BanyakPenggunaDenganDraf, 1);

    ASSERT_GE(CURRENT_ID_KICAUAN, 5);
    for (int id = 1; id <= 5; id++) EXPECT_FALSE(isTreeEmpty(ListBalasanData.buffer[id])) << id;
    // A reply to a reply to a reply.
    Tree first = ListBalasanData.buffer[1];
    // Every step through left goes one level deeper, so the first two nodes must exist before the
    // third is read.
    ASSERT_TRUE(first != nullptr && first->left != nullptr);
    EXPECT_NE(first->left->left, nullptr);

    // The thread's number in commands is 1 while its index in the list is 0.
    ASSERT_EQ(IDUtas, 1);
    ListUtas thread = lDinUtas.buffer[0];
    EXPECT_EQ(S(thread->info.author), "budi");
    EXPECT_EQ(lengthListUtas(thread), 4);
}
