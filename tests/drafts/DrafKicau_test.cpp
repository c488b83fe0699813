// The draft record and its printed form.
#include "drafts/DrafKicau.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace {

// Single digits are padded to two places: day 5, month 3 and 7:8:9 print as 05/03/2024 07:08:09.
TEST(DrafKicau, CreateAndPrint) {
    DATETIME d;
    CreateDATETIME(&d, 5, 3, 2024, 7, 8, 9);
    Draf draf = CreateDraf(W("halo dunia"), d);
    EXPECT_EQ(S(draf.text), "halo dunia");
    EXPECT_TRUE(DEQ(draf.datetime, d));
    EXPECT_EQ(runWithInput("", [&] { PrintDraf(draf); }),
              "\n| 05/03/2024 07:08:09\n| halo dunia\n");
    // An empty text still prints its bar and line end.
    EXPECT_EQ(runWithInput("", [&] { PrintDraf(CreateDraf(W(""), d)); }),
              "\n| 05/03/2024 07:08:09\n| \n");
}

}  // namespace
