/*
 * Checks an edit distance that gives up beyond a fixed depth, together with the small word helpers
 * around it. The distance is held to a table of known values and then to reference, a plain
 * recursion on strings, over pairs of words and a range of starting depths. Because of the cut-off
 * the results are not always ordinary Levenshtein distances.
 */
#include "text/wordsimilarity.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace {

TEST(WordSimilarity, EditDistanceWithItsCutOff) {
    struct Case {
        std::string a, b;
        int distance;
    };
    // "ab" against "wxyz" takes two replacements, then the two characters left over are added at
    // once: 4. "abcd" against "wxyz" needs a fourth nested edit, which reaches the cut-off, so the
    // result is FAR_DISTANCE plus the 4 edits on the way. Swapped neighbours count as two edits,
    // as in "MSAUK".
    const std::vector<Case> cases = {
        {"KICAU", "KICAU", 0},
        {"KICAU", "KICAUAN", 2},
        {"kicau", "KICAU", 727326},
        {"", "MUAT", 4},
        {"MUAT", "", 4},
        {"ab", "wxyz", 4},
        {"abcd", "wxyz", 727326},
        {"MASUK", "MSAUK", 2},
        {"MASUK", "MASUKK", 1},
        {"DAFTAR", "DAFTRA", 2},
        {"", "", 0},
        // Matching characters do not deepen the search, however many there are.
        {std::string(270, 'a') + "xyz", std::string(270, 'a') + "XYZ", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateLevenshteinDistance(0, W(c.a), W(c.b)), c.distance)
            << c.a << " / " << c.b;
}

TEST(WordSimilarity, CutOffComesBeforeEverything) {
    Word empty;
    empty.length = 0;
    // At depth 4 even two empty words are far apart. At depth 3 the empty word still gets the
    // other word's length.
    EXPECT_EQ(CalculateLevenshteinDistance(4, empty, empty), FAR_DISTANCE);
    EXPECT_EQ(CalculateLevenshteinDistance(3, empty, W("abc")), 3);
}

// The recursion as the steps state it, on strings, to hold the word version to at every depth.
int reference(int depth, const std::string& a, const std::string& b) {
    // This test has to stay ahead of the empty cases, or depth 4 with an empty string would return
    // a length. The empty cases in turn protect a[0] and substr(1) below.
    if (depth > 3)
        return FAR_DISTANCE;
    if (a.empty())
        return static_cast<int>(b.size());
    if (b.empty())
        return static_cast<int>(a.size());
    // The depth is passed on unchanged, so a common prefix costs nothing and brings the cut-off no
    // closer.
    if (a[0] == b[0])
        return reference(depth, a.substr(1), b.substr(1));
    // The three branches drop a character from a, from b, or replace one by the other. Each costs
    // 1 and goes one level deeper, so from depth 0 at most four edits nest.
    return 1 + std::min({reference(depth + 1, a.substr(1), b), reference(depth + 1, a, b.substr(1)),
                         reference(depth + 1, a.substr(1), b.substr(1))});
}

TEST(WordSimilarity, EveryStartingDepthGivesTheStatedRecursion) {
    const std::vector<std::string> words = {
        "",
        "M",
        "MASUK",
        "MSAUK",
        "MASUKK",
        "KICAU",
        "kicau",
        "KICAUAN",
        "abcd",
        "wxyz",
        "ab",
        "BALASAN",
        "BALAS",
        "NULL",
        "NUL",
        "QWERTYUIOPASDFGH",
        "UBAH_FOTO_PROFIL",
        "aaaab",
        "baaaa",
    };
    // Negative depths leave room for more nested edits, six from -2, while 4 and 5 are cut off at
    // once.
    for (int depth = -2; depth <= 5; depth++)
        for (const std::string& a : words)
            for (const std::string& b : words)
                ASSERT_EQ(CalculateLevenshteinDistance(depth, W(a), W(b)), reference(depth, a, b))
                    << depth << " " << a << " / " << b;
}

TEST(WordSimilarity, SmallParts) {
    EXPECT_EQ(min3(3, 1, 2), 1);
    EXPECT_EQ(min3(1, 1, 0), 0);
    EXPECT_EQ(min3(2, 2, 2), 2);
    EXPECT_EQ(min3(-1, 5, 5), -1);
    EXPECT_EQ(firstLetter(W("Kicau")), 'K');
    EXPECT_EQ(S(tailOf(W("Kicau"))), "icau");
    EXPECT_EQ(S(tailOf(W("K"))), "");
}

TEST(WordSimilarity, DeleteChar) {
    // Each row is word, character, result. Only the first occurrence goes: "banana" without 'a' is
    // "bnana". A character that does not occur leaves the word as it was.
    const std::vector<std::vector<std::string>> cases = {
        {"banana", "a", "bnana"},
        {"banana", "b", "anana"},
        {"banana", "x", "banana"},
        {"a", "a", ""},
        {"", "a", ""},
        {"abc", "c", "ab"},
    };
    for (const auto& c : cases) {
        Word w = W(c[0]);
        deleteChar(&w, c[1][0]);
        EXPECT_EQ(S(w), c[2]) << c[0] << " - " << c[1];
    }
}

TEST(WordSimilarity, IsAnagram) {
    struct Case {
        std::string a, b;
        bool anagram;
    };
    // "aab" and "abb" use the same letters but in different numbers, so comparing the sets of
    // letters would not do. Case counts as well.
    const std::vector<Case> cases = {
        {"listen", "silent", true}, {"aab", "abb", false}, {"", "", true},
        {"abc", "ab", false},       {"Ab", "ba", false},   {"kicau", "uacik", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAnagram(W(c.a), W(c.b)), c.anagram) << c.a << "/" << c.b;
}

}  // namespace
