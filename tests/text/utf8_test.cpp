/*
 * Checks the two helpers that keep a text from being split inside a UTF-8 character. One measures
 * the character at the start of some bytes, and the other shortens a word that was cut in
 * mid-character.
 */
#include "text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"

namespace {

// Only empty input gives 0. A broken, incomplete or overlong sequence counts as a single byte, so
// a loop stepping by this length still moves on.
TEST(Utf8, CharacterLength) {
    struct Case {
        std::string bytes;
        int length;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 1},
        {"\xc3\xa9x", 2},
        {"\xe2\x98\x95", 3},
        {"\xf0\x9f\x98\x80", 4},
        {"\xc3", 1},
        {"\xe2\x98", 1},
        {"\x80\x80", 1},
        {"\xc3x", 1},
        {"\xc0\x80", 1},
        {"\xff\x80\x80\x80", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(characterLength(c.bytes.data(), static_cast<int>(c.bytes.size())), c.length)
            << c.bytes;
}

// The byte behind the cut decides: "a\xe2\x98" followed by \x95 was cut inside a character and
// shrinks to "a", while a whole character followed by 'x' stays.
TEST(Utf8, ACutStepsBackBeforeAPartCharacter) {
    struct Case {
        std::string kept;  // what the cut kept
        char next;         // the byte after the cut
        std::string after;
    };
    const Case cases[] = {
        {"ab", 'c', "ab"},
        {"a\xe2\x98", '\x95', "a"},
        {"a\xe2", '\x98', "a"},
        {"a\xc3\xa9", 'x', "a\xc3\xa9"},
        {"\xc3", '\xa9', ""},
        // A stray continuation byte after the cut belongs to no character the text holds.
        {"ab", '\x80', "ab"},
        {"a\xc3\xa9", '\x80', "a\xc3\xa9"},
        {"\x80\x80", '\x80', "\x80\x80"},
    };
    for (const Case& c : cases) {
        Word w = W(c.kept);
        stepBackToWholeCharacter(&w, c.next);
        EXPECT_EQ(S(w), c.after);
    }
}

}  // namespace
