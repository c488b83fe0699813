/*
 * Checks the bytes of the colour printers, which wrap a character in a colour sequence and a
 * reset, and the process-wide switch that leaves both out.
 */
#include "text/pcolor.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/test_support.hpp"

namespace {

TEST(Colour, EachPrinterColoursOneCharacter) {
    EXPECT_EQ(runWithInput("", [] { print_red('r'); }), "\x1b[31mr\x1b[0m");
    EXPECT_EQ(runWithInput("", [] { print_green('x'); }), "\x1b[32mx\x1b[0m");
    EXPECT_EQ(runWithInput("", [] { print_blue('@'); }), "\x1b[34m@\x1b[0m");
    EXPECT_EQ(runWithInput("", [] { printColouredBytes(Colour::Green, "\xc3\xa9", 2); }),
              "\x1b[32m\xc3\xa9\x1b[0m");
}

TEST(Colour, TurnedOffWritesTheSameCharactersWithoutSequences) {
    setColoursEnabled(false);
    std::string out = runWithInput("", [] {
        print_red('r');
        print_green('x');
        print_blue('@');
        printColouredBytes(Colour::Blue, "\xe2\xa3\xbf", 3);
    });
    // The switch outlives this test, so it is turned back on before the check.
    setColoursEnabled(true);
    EXPECT_EQ(out, "rx@\xe2\xa3\xbf");
}

TEST(Colour, OnlyANonEmptyNoColorTurnsThemOff) {
    struct Case {
        const char* value;  // null: unset
        bool colours;
    };
    // Any non-empty value turns colours off, even "0"; an empty one counts as unset.
    const Case cases[] = {{nullptr, true}, {"", true}, {"1", false}, {"0", false}, {"ya", false}};
    for (const Case& c : cases) {
        if (c.value == nullptr)
            unsetenv("NO_COLOR");
        else
            setenv("NO_COLOR", c.value, 1);
        useColoursFromEnvironment();
        EXPECT_EQ(coloursEnabled(), c.colours) << (c.value ? c.value : "(unset)");
    }
    // Both the variable and the switch are put back, since later tests in the same process expect
    // colours.
    unsetenv("NO_COLOR");
    setColoursEnabled(true);
}

}  // namespace
