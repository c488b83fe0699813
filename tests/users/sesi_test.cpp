// The session: the one login refusal, and the logged-in copy following its table slot.
#include "users/sesi.hpp"

#include <gtest/gtest.h>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"

namespace {

class SesiTest : public StateTest {};

TEST_F(SesiTest, RefusalOnlyWhileNobodyIsLoggedIn) {
    bool refused = false;
    EXPECT_EQ(runWithInput("", [&] { refused = tolakBelumLogin(); }), "Maaf, anda belum login!\n");
    EXPECT_TRUE(refused);

    addTestUser("ani");
    loginAs("ani");
    EXPECT_EQ(runWithInput("", [&] { refused = tolakBelumLogin(); }), "");
    EXPECT_FALSE(refused);
}

TEST_F(SesiTest, TheCopyIsRefreshedFromTheSlot) {
    addTestUser("ani");
    addTestUser("budi");
    loginAs("budi");
    Pengguna* slot = slotCurrentPengguna();
    ASSERT_EQ(slot, &dataPengguna.contents[1]);
    slot->bio = W("baru");
    slot->jenisAkun = 1;
    syncCurrentPengguna();
    EXPECT_EQ(S(currentPengguna.bio), "baru");
    EXPECT_EQ(currentPengguna.jenisAkun, 1);

    // A copy that names nobody in the table has no slot and is left as it is.
    currentPengguna.nama = W("hantu");
    EXPECT_EQ(slotCurrentPengguna(), nullptr);
    syncCurrentPengguna();
    EXPECT_EQ(S(currentPengguna.nama), "hantu");
    EXPECT_EQ(S(currentPengguna.bio), "baru");
}

}  // namespace
