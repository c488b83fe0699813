// The output buffer writes what printf and the word and date printers write, in the order of the
// calls, also when what it holds passes its own size many times over.
#include "text/outputbuffer.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "support/test_support.hpp"

namespace {

TEST(OutputBuffer, WritesWhatPrintfAndThePrintersWrite) {
    DATETIME d;
    CreateDATETIME(&d, 5, 3, 2024, 9, 7, 3);
    DATETIME early;
    CreateDATETIME(&early, 1, 1, 999, 0, 0, 0);
    Word text = W("Halo\x1b[2J dunia\r\n\xc2\x9b!");
    auto byPrintf = [&] {
        printf("\n   | ID = %d %d %d\n", 0, -17, INT_MIN);
        PrintWord(text);
        TulisDATETIME(d);
        TulisDATETIME(early);
        putchar('x');
    };
    auto byBuffer = [&] {
        OutputBuffer out;
        out.character('\n');
        out.blanks(3);
        out.blanks(0);
        out.blanks(-2);
        out.literal("| ID = ");
        out.number(0);
        out.character(' ');
        out.number(-17);
        out.character(' ');
        out.number(INT_MIN);
        out.character('\n');
        out.userText(text);
        out.datetime(d);
        out.datetime(early);
        out.literal("x");
    };
    EXPECT_EQ(runWithInput("", byBuffer), runWithInput("", byPrintf));
}

TEST(OutputBuffer, KeepsTheOrderOfOutputBeyondItsSize) {
    std::string expected;
    auto many = [&] {
        OutputBuffer out;
        for (int i = 0; i < 5000; i++) {
            out.number(i);
            out.blanks(i % 7);
            out.userText(W(std::string(280, 'a' + i % 26)));
        }
        out.blanks(100000);  // a very deep reply's indent
        out.literal(std::string(70000, 'z').c_str(), 70000);
        out.flush();
        fputs("sesudah", stdout);
    };
    for (int i = 0; i < 5000; i++)
        expected += std::to_string(i) + std::string(i % 7, ' ') + std::string(280, 'a' + i % 26);
    expected += std::string(100000, ' ') + std::string(70000, 'z') + "sesudah";
    EXPECT_EQ(runWithInput("", many), expected);
}

}  // namespace
