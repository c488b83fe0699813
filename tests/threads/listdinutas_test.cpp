/*
 * Tests the growable array of threads on a list local to each case: creation, index and id checks,
 * insertion with growth, copying, author tests and printing. Threads are linked lists that the
 * array only points to, so the array and its threads are released separately. A thread id is its
 * array position plus one, which ties lookups to the order of insertion.
 */
#include "threads/listdinutas.hpp"

#include <climits>
#include <string>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"

namespace {

// Returns a thread holding just a main tweet. The caller owns it until it is inserted into a list
// that releases its threads.
ListUtas oneThread(int idUtas, int idKicau, const std::string& author) {
    DATETIME d;
    CreateDATETIME(&d, 1, 2, 2024, 10, 0, 0);
    ListUtas u;
    CreateListUtas(&u);
    EXPECT_TRUE(insertFirstUtas(&u, createKicauanUtas(idUtas, idKicau, W(author), d, W("utama"))));
    return u;
}

// A list of its own, released with its threads at the end of each case.
class ListDinUtasTest : public StateTest {
  protected:
    // Zeroed so that teardown finds nothing to release in an unused list, and so that one case can
    // insert without creating the list first.
    ListDinUtas l{nullptr, 0, 0};
    void TearDown() override {
        // Threads go first: dealocateListDinUtas releases only the array, and with it the pointers
        // needed to reach them.
        for (int i = 0; i < l.neff; i++) freeListUtas(&l.buffer[i]);
        dealocateListDinUtas(&l);
        StateTest::TearDown();
    }
};

TEST_F(ListDinUtasTest, NewListIsEmpty) {
    ASSERT_TRUE(CreateListDinUtas(&l, 100));
    EXPECT_EQ(l.capacity, 100);
    EXPECT_EQ(listDinUtasLength(l), 0);
    EXPECT_TRUE(isEmptyListDinUtas(l));
    EXPECT_FALSE(isFullListDinUtas(l));
    // Two ranges are told apart: "Valid" goes by capacity, here 0 to 99, while "Eff" goes by the
    // threads stored, so index 0 fails it in an empty list.
    EXPECT_TRUE(isIdxListDinUtasValid(l, 0));
    EXPECT_TRUE(isIdxListDinUtasValid(l, 99));
    EXPECT_FALSE(isIdxListDinUtasValid(l, 100));
    EXPECT_FALSE(isIdxListDinUtasValid(l, -1));
    EXPECT_FALSE(isIdxListDinUtasEff(l, 0));
    EXPECT_FALSE(isIDUtasValid(l, 1));
}

TEST_F(ListDinUtasTest, ThreadIdsRunFromOneToNeff) {
    ASSERT_TRUE(CreateListDinUtas(&l, 100));
    // Tweet ids are ten times the thread ids, so a mix-up of the two shows: thread 2 must give
    // tweet 20.
    for (int id = 1; id <= 3; id++)
        ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(id, id * 10, "a")));
    const struct {
        int id;
        bool valid;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {3, true}, {4, false}};
    for (const auto& c : cases) EXPECT_EQ(isIDUtasValid(l, c.id), c.valid) << c.id;
    EXPECT_EQ(getUtas(l, 2)->info.idKicau, 20);
    EXPECT_TRUE(isIdxListDinUtasEff(l, 2));
    EXPECT_FALSE(isIdxListDinUtasEff(l, 3));
    EXPECT_EQ(indexOfListDinUtas(l, getUtas(l, 3)), 2);
    ListUtas stranger = oneThread(9, 9, "a");
    EXPECT_EQ(indexOfListDinUtas(l, stranger), -1);
    // This thread was never inserted, so teardown would not reach it.
    freeListUtas(&stranger);

    EXPECT_TRUE(isKicauanUtamaUtas(l, 10));
    EXPECT_TRUE(isKicauanUtamaUtas(l, 30));
    // The search goes by the main tweet's id. Thread 1 exists, but its tweet is 10, so 1 is not
    // found.
    EXPECT_FALSE(isKicauanUtamaUtas(l, 1));
    EXPECT_FALSE(isKicauanUtamaUtas(l, -1));
}

TEST_F(ListDinUtasTest, InsertIntoAFullListGrowsIt) {
    ASSERT_TRUE(CreateListDinUtas(&l, 2));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 1, "a")));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(2, 2, "a")));
    EXPECT_TRUE(isFullListDinUtas(l));
    // The third insert finds both slots taken and adds UTAS_GROWTH slots instead of failing.
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(3, 3, "a")));
    EXPECT_EQ(l.capacity, 2 + UTAS_GROWTH);
    EXPECT_EQ(l.neff, 3);
    for (int id = 1; id <= 3; id++) EXPECT_EQ(getUtas(l, id)->info.idKicau, id);
    // The slots beyond the stored threads must read as empty threads, not as leftover memory.
    for (int i = 3; i < l.capacity; i++) EXPECT_TRUE(isEmptyUtas(l.buffer[i])) << i;
}

TEST_F(ListDinUtasTest, InsertIntoAListNeverCreatedGrowsIt) {
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 5, "a")));
    EXPECT_EQ(l.neff, 1);
    // Growth starts from capacity 0, so the step is the whole capacity.
    EXPECT_EQ(l.capacity, UTAS_GROWTH);
    EXPECT_TRUE(isKicauanUtamaUtas(l, 5));
}

TEST_F(ListDinUtasTest, ExpandKeepsThreadsAndEmptiesNewEntries) {
    ASSERT_TRUE(CreateListDinUtas(&l, 1));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 4, "a")));
    ListUtas first = getUtas(l, 1);
    ASSERT_TRUE(expandListDinUtas(&l, 5));
    EXPECT_EQ(l.capacity, 6);
    EXPECT_EQ(l.neff, 1);
    // The same pointer comes back: growing moves the references and does not duplicate the
    // threads.
    EXPECT_EQ(getUtas(l, 1), first);
    for (int i = 1; i < 6; i++) EXPECT_TRUE(isEmptyUtas(l.buffer[i]));
}

TEST_F(ListDinUtasTest, ExpandThatCannotBeDoneKeepsTheOldArray) {
    ASSERT_TRUE(CreateListDinUtas(&l, 2));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 4, "a")));
    // Remembered to show that a refused growth leaves the very same array in place.
    ListUtas* buffer = l.buffer;
    EXPECT_FALSE(expandListDinUtas(&l, INT_MAX));  // the capacity would overflow
    EXPECT_FALSE(expandListDinUtas(&l, -1));
    EXPECT_EQ(l.buffer, buffer);
    EXPECT_EQ(l.capacity, 2);
    EXPECT_EQ(l.neff, 1);
    EXPECT_EQ(getUtas(l, 1)->info.idKicau, 4);
}

TEST_F(ListDinUtasTest, CopySharesTheThreads) {
    ASSERT_TRUE(CreateListDinUtas(&l, 4));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 4, "a")));
    ListDinUtas copy;
    ASSERT_TRUE(copyListDinUtas(l, &copy));
    EXPECT_NE(copy.buffer, l.buffer);
    EXPECT_EQ(copy.capacity, 4);
    EXPECT_EQ(copy.neff, 1);
    EXPECT_EQ(getUtas(copy, 1), getUtas(l, 1));
    // Releases the copy's array only. The thread still belongs to l, and teardown frees it through
    // l.
    dealocateListDinUtas(&copy);
    EXPECT_EQ(copy.buffer, nullptr);
    EXPECT_EQ(copy.capacity, 0);
    EXPECT_EQ(copy.neff, 0);
}

TEST_F(ListDinUtasTest, AuthorTests) {
    addTestUser("alice");
    addTestUser("budi");
    addTestUser("cici");
    makeFriends("alice", "budi");
    ASSERT_TRUE(CreateListDinUtas(&l, 4));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 1, "alice")));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(2, 2, "hantu")));  // not a registered user
    // The user table follows the order of registration, so alice is 0, budi 1 and cici 2.
    const Pengguna& alice = dataPengguna.contents[0];
    const Pengguna& budi = dataPengguna.contents[1];
    const Pengguna& cici = dataPengguna.contents[2];

    EXPECT_TRUE(isUtasAuthorValid(l, 1, alice));
    EXPECT_FALSE(isUtasAuthorValid(l, 1, budi));
    // The author passes the friend test on their own thread.
    EXPECT_TRUE(isBertemanUtasAuthor(l, 1, alice));
    EXPECT_TRUE(isBertemanUtasAuthor(l, 1, budi));
    EXPECT_FALSE(isBertemanUtasAuthor(l, 1, cici));
    // With an unregistered author both tests simply answer false.
    EXPECT_FALSE(isUtasAuthorValid(l, 2, alice));
    EXPECT_FALSE(isBertemanUtasAuthor(l, 2, alice));
}

TEST_F(ListDinUtasTest, PrintShowsEveryThreadInOrder) {
    // Tweet ids 3 and 1 are inserted in that order to show that printing follows the array and
    // does not sort by tweet id.
    ASSERT_TRUE(CreateListDinUtas(&l, 4));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(1, 3, "a")));
    ASSERT_TRUE(insertLastListDinUtas(&l, oneThread(2, 1, "b")));
    std::string out = runWithInput("", [&] { printListDinUtas(l); });
    EXPECT_EQ(out,
              "\n| ID = 3\n| a\n| 01/02/2024 10:00:00\n| utama\n"
              "\n| ID = 1\n| b\n| 01/02/2024 10:00:00\n| utama\n");
}

}  // namespace
