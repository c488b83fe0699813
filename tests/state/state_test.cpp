#include "state/state.hpp"

#include <memory>
#include <string>

#include "friends/FriendRequest.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "state/statedigest.hpp"
#include "support/test_support.hpp"

namespace {

DATETIME someMoment() {
    DATETIME d;
    CreateDATETIME(&d, 1, 2, 2024, 10, 0, 0);
    return d;
}

void addTweet(const std::string& author, const std::string& text) {
    Kicauan k;
    CreateKicauan(&k, 0, W(author), someMoment(), W(text));
    ASSERT_TRUE(insertLastKicau(&ListKicauanData, k));
}

void addReplies(int tweet) {
    Kicauan* k = &ListKicauanData.buffer[tweet];
    Tree* slot = &ListBalasanData.buffer[tweet];
    ASSERT_TRUE(insertSiblingLast(slot, CreateBalasan(k, -1, W("budi"), someMoment(), W("r1"))));
    ASSERT_TRUE(insertSiblingLast(slot, CreateBalasan(k, -1, W("alice"), someMoment(), W("r2"))));
    ASSERT_TRUE(insertChild(slot, CreateBalasan(k, 1, W("alice"), someMoment(), W("r3"))));
    ASSERT_TRUE(insertChild(&(*slot)->left, CreateBalasan(k, 3, W("budi"), someMoment(), W("r4"))));
    JUMLAH_KICAUAN_DENGAN_BALASAN++;
}

void addThread(int tweet, int continuations) {
    ListUtas u;
    CreateListUtas(&u);
    const Kicauan& k = ListKicauanData.buffer[tweet];
    ASSERT_TRUE(
        insertFirstUtas(&u, createKicauanUtas(IDUtas + 1, tweet, k.author, k.datetime, k.text)));
    for (int i = 0; i < continuations; i++)
        ASSERT_TRUE(
            insertLastUtas(&u, createKicauanUtas(IDUtas + 1, -1, k.author, someMoment(), W("c"))));
    ASSERT_TRUE(insertLastListDinUtas(&lDinUtas, u));
    IDUtas++;
}

void addDrafts(int user, int count) {
    for (int i = 0; i < count; i++)
        ASSERT_TRUE(
            SimpanDraf(&dataPengguna.contents[user].draf, CreateDraf(W("d"), someMoment())));
}

// Tweets past the first growth (so the reply table grew too), replies in several tweets, drafts
// of two users, threads past the first growth of the thread list, a friendship, a request.
void fillState() {
    addTestUser("alice");
    addTestUser("budi", 1);
    addTestUser("cici");
    makeFriends("alice", "budi");
    Request r;
    newRequest(&r, 1, dataPengguna.contents[2]);
    enqueueFriendReq(&dataFriendRequest.queues[0], r);
    loginAs("alice");
    for (int i = 1; i <= 120; i++) addTweet(i % 2 == 0 ? "alice" : "budi", "kicau");
    addReplies(1);
    addReplies(60);
    addReplies(120);
    addDrafts(0, 3);
    addDrafts(1, 1);
    for (int t = 1; t <= 105; t++) addThread(t, t % 3);
    ASSERT_GT(ListKicauanData.capacity, 100);
    ASSERT_GT(lDinUtas.capacity, 100);
    ASSERT_EQ(BanyakPenggunaDenganDraf, 2);
}

// A filled state released must be exactly what a state that never held anything releases to:
// the description covers every global of the saved state, so a global added later is compared
// too. The buffers it cannot show are looked at apart.
class StateRelease : public StateTest {
  protected:
    void SetUp() override {
        StateTest::SetUp();
        releaseGlobalState();
        released = describeState();
        prepareEmptyLoadedState();
    }
    void expectEmptyState() {
        EXPECT_EQ(describeState(), released);
        EXPECT_EQ(ListKicauanData.buffer, nullptr);
        EXPECT_EQ(ListBalasanData.buffer, nullptr);
        EXPECT_EQ(lDinUtas.buffer, nullptr);
        EXPECT_EQ(currentPengguna.draf, nullptr);
    }
    std::string released;
};

// Whatever the release misses is reported by the leak checker when the program ends.
TEST_F(StateRelease, FilledStateIsReleasedWhole) {
    fillState();
    releaseGlobalState();
    expectEmptyState();

    // The released state works as a fresh one.
    prepareEmptyLoadedState();
    addTestUser("dodi");
    addTweet("dodi", "baru");
    EXPECT_EQ(CURRENT_ID_KICAUAN, 1);
    EXPECT_EQ(banyakPengguna, 1);
}

TEST_F(StateRelease, ReleasingTwiceIsHarmless) {
    fillState();
    releaseGlobalState();
    releaseGlobalState();
    expectEmptyState();
}

// A state moved out of the globals (as a load keeps the old one aside) is released on its own,
// and the globals it was moved from are not touched.
TEST_F(StateRelease, AStateMovedOutIsReleasedApart) {
    fillState();
    auto aside = std::make_unique<StateSnapshot>();
    moveStateOut(aside.get());
    EXPECT_TRUE(isLoggedIn);  // the logged-in user is not part of the saved state
    isLoggedIn = false;
    expectEmptyState();
    EXPECT_EQ(aside->banyakPenggunaDenganDraf, 2);
    ASSERT_TRUE(buildEmptyLoadedState());
    addTestUser("baru");

    releaseState(aside.get());
    EXPECT_EQ(aside->tweets.buffer, nullptr);
    EXPECT_EQ(aside->tweets.capacity, 0);
    EXPECT_EQ(aside->replies.buffer, nullptr);
    EXPECT_EQ(aside->threads.buffer, nullptr);
    EXPECT_EQ(aside->threads.neff, 0);
    EXPECT_EQ(aside->users.nEff, 0);
    EXPECT_EQ(aside->banyakPenggunaDenganDraf, 0);
    EXPECT_EQ(banyakPengguna, 1);
    EXPECT_NE(ListKicauanData.buffer, nullptr);
    EXPECT_NE(lDinUtas.buffer, nullptr);
}

// Moving the state out and back in gives the globals back their own heap parts, and leaves the
// snapshot owning nothing.
TEST_F(StateRelease, AStateMovedOutAndBackIsTheSame) {
    fillState();
    Kicauan* tweets = ListKicauanData.buffer;
    Tree replies = ListBalasanData.buffer[60];
    ListUtas thread = lDinUtas.buffer[104];
    StackDraf drafts = dataPengguna.contents[0].draf;
    std::string before = describeState();
    auto aside = std::make_unique<StateSnapshot>();
    moveStateOut(aside.get());
    EXPECT_NE(describeState(), before);
    moveStateIn(aside.get());
    EXPECT_EQ(describeState(), before);
    EXPECT_EQ(ListKicauanData.buffer, tweets);
    EXPECT_EQ(ListBalasanData.buffer[60], replies);
    EXPECT_EQ(lDinUtas.buffer[104], thread);
    EXPECT_EQ(dataPengguna.contents[0].draf, drafts);
    EXPECT_EQ(aside->tweets.buffer, nullptr);
    EXPECT_EQ(aside->replies.buffer, nullptr);
    EXPECT_EQ(aside->threads.buffer, nullptr);
    EXPECT_EQ(aside->users.nEff, 0);
    releaseState(aside.get());  // owns nothing: releasing it frees nothing of the globals
    EXPECT_EQ(describeState(), before);
}

// Only the entries in use move; a request queue whose ring has wrapped past its end keeps every
// request at its place.
TEST_F(StateRelease, AWrappedRequestQueueMovesOutAndBackWhole) {
    fillState();
    FriendReqQueue* q = &dataFriendRequest.queues[1];
    Request r;
    for (int i = 0; i < FRIEND_REQ_CAP - 1; i++) {
        newRequest(&r, i % 3, dataPengguna.contents[i % 3]);
        enqueueFriendReq(q, r);
    }
    for (int i = 0; i < FRIEND_REQ_CAP - 3; i++) dequeueFriendReq(q, nullptr);
    for (int i = 0; i < 6; i++) {
        newRequest(&r, 0, dataPengguna.contents[(i + 1) % 3]);
        enqueueFriendReq(q, r);
    }
    ASSERT_LT(q->idxTail, q->idxHead);
    std::string before = describeState();
    auto aside = std::make_unique<StateSnapshot>();
    moveStateOut(aside.get());
    moveStateIn(aside.get());
    EXPECT_EQ(describeState(), before);
}

TEST_F(StateRelease, EmptyAndNeverLoadedStatesRelease) {
    releaseGlobalState();
    expectEmptyState();
    releaseGlobalState();
    expectEmptyState();
}

}  // namespace
