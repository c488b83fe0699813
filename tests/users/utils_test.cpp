// The user table, the lookups by name and the friendship test.
#include "users/utils.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "friends/graf_teman.hpp"
#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "users/liststatikpengguna.hpp"

namespace {

// Exercises name lookup, friendship and the fixed-size list against the shared globals
// dataPengguna, banyakPengguna and dataTeman. The tests count on starting with an empty table,
// because a user's id is the slot it was added to, counted from 0.
class UtilsTest : public StateTest {};

TEST_F(UtilsTest, LookupsFindExactNamesInIdOrder) {
    EXPECT_EQ(getIdPengguna(W("alice")), -1);
    EXPECT_EQ(getPengguna(W("alice")), nullptr);

    addTestUser("alice");
    addTestUser("bob");
    addTestUser("carol");
    EXPECT_EQ(banyakPengguna, 3);
    EXPECT_EQ(dataPengguna.nEff, 3);
    EXPECT_EQ(getIdPengguna(W("alice")), 0);
    EXPECT_EQ(getIdPengguna(W("bob")), 1);
    EXPECT_EQ(getIdPengguna(W("carol")), 2);
    // Matching is exact: a different case or a trailing space is a miss, reported as -1.
    EXPECT_EQ(getIdPengguna(W("Alice")), -1);
    EXPECT_EQ(getIdPengguna(W("alice ")), -1);
    EXPECT_EQ(getIdPengguna(W("")), -1);
    EXPECT_EQ(getPengguna(W("bob")), &dataPengguna.contents[1]);

    // Changes through the pointer change the table itself.
    getPengguna(W("bob"))->jenisAkun = 1;
    EXPECT_EQ(dataPengguna.contents[1].jenisAkun, 1);
}

TEST_F(UtilsTest, IsBertemanIsSymmetricAndEveryUserIsHisOwnFriend) {
    addTestUser("alice");
    addTestUser("bob");
    addTestUser("carol");
    // One call, with bob named first, must make the friendship hold in both argument orders.
    makeFriends("bob", "alice");
    for (const char* n : {"alice", "bob", "carol"}) EXPECT_TRUE(isBerteman(W(n), W(n))) << n;
    EXPECT_TRUE(isBerteman(W("alice"), W("bob")));
    EXPECT_TRUE(isBerteman(W("bob"), W("alice")));
    EXPECT_FALSE(isBerteman(W("alice"), W("carol")));
    EXPECT_FALSE(isBerteman(W("carol"), W("alice")));
    // A name that nobody has is nobody's friend, not even its own.
    EXPECT_FALSE(isBerteman(W("ghost"), W("alice")));
    EXPECT_FALSE(isBerteman(W("alice"), W("ghost")));
    // Both names look up as -1, so comparing ids alone would wrongly make ghost its own friend.
    EXPECT_FALSE(isBerteman(W("ghost"), W("ghost")));
}

TEST_F(UtilsTest, StaticListOperations) {
    ListStatik* l = &dataPengguna;
    EXPECT_TRUE(isEmpty(*l));
    EXPECT_FALSE(isFull(*l));

    // insertLast touches neither the user counter nor the graph.
    Pengguna* p = static_cast<Pengguna*>(calloc(1, sizeof(Pengguna)));
    p->nama = W("solo");
    insertLast(l, *p);
    // Only the struct is released; the name must stay readable through the table's entry.
    free(p);
    EXPECT_EQ(l->nEff, 1);
    EXPECT_EQ(S(l->contents[0].nama), "solo");
    EXPECT_EQ(banyakPengguna, 0);
    EXPECT_EQ(dataTeman.nPengguna, 0);
    // Emptying the list first lets u0 to u19 take slots 0 to 19.
    CreateListStatik(l);
    EXPECT_TRUE(isEmpty(*l));

    for (int i = 0; i < 20; i++) addTestUser("u" + std::to_string(i));
    EXPECT_TRUE(isFull(*l));
    // Inserting into a full list changes nothing: the count stays 20 and slot 19 keeps u19, not a
    // second u0.
    insertLast(l, dataPengguna.contents[0]);
    EXPECT_EQ(l->nEff, 20);
    EXPECT_EQ(S(l->contents[19].nama), "u19");
}

}  // namespace
