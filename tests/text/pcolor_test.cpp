/*
 * Checks that the red, green and blue printers put their colour's escape sequence before the
 * character and a reset after it.
 */
#include "text/pcolor.hpp"

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace {

TEST(Colour, EachPrinterColoursOneCharacter) {
    EXPECT_EQ(runWithInput("", [] { print_red('r'); }), "\x1b[31mr\x1b[0m");
    EXPECT_EQ(runWithInput("", [] { print_green('x'); }), "\x1b[32mx\x1b[0m");
    EXPECT_EQ(runWithInput("", [] { print_blue('@'); }), "\x1b[34m@\x1b[0m");
}

}  // namespace
