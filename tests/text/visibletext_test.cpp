#include "text/visibletext.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.hpp"

namespace {

std::string visible(const std::string& s) {
    std::string out(visibleTextCap(s.size()), '\0');
    out.resize(appendVisibleText(out.data(), s.data(), s.size()));
    return out;
}

TEST(VisibleText, ControlsAreShownAndTextIsKept) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"halo dunia", "halo dunia"},
        {"baris 1\nbaris 2", "baris 1\nbaris 2"},
        {"windows\r\nbaris", "windows\r\nbaris"},
        {"a\tb", "a\tb"},
        {"\x1b[2J\x1b[HMasukkan kata sandi:", "\\x1B[2J\\x1B[HMasukkan kata sandi:"},
        {"zz\b\bbudi", "zz\\x08\\x08budi"},
        {"tulis\rtimpa", "tulis\\x0Dtimpa"},
        {"akhir\r", "akhir\\x0D"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7f\x01\x1f", "\\x7F\\x01\\x1F"},
        // OSC 52 with the 8-bit string terminator and CSI as C1 code points.
        {"\x1b]52;c;aGFsbw==\x07", "\\x1B]52;c;aGFsbw==\\x07"},
        {"\xc2\x9b"
         "31m\xc2\x9c",
         "\\x9B31m\\x9C"},
        {"\xc2\x80\xc2\x9f", "\\x80\\x9F"},
        // UTF-8 that is no control stays as it is, also the other characters led by C2.
        {"caf\xc3\xa9 \xc2\xa0\xc2\xa9 \xe2\xa3\xbf", "caf\xc3\xa9 \xc2\xa0\xc2\xa9 \xe2\xa3\xbf"},
        {"\xc2", "\xc2"},
        {"a\\x1Bb", "a\\x1Bb"},
    };
    for (const Case& c : cases) EXPECT_EQ(visible(c.in), c.out) << c.in;
}

TEST(VisibleText, CapHoldsTheWorstCase) {
    std::string worst;
    for (int i = 0; i < NMax; i++) worst += '\x1b';
    EXPECT_EQ(visible(worst).size(), visibleTextCap(worst.size()));
}

TEST(VisibleText, PrintersWriteTheVisibleForm) {
    // PrintWord shows every word of a user or a file this way.
    EXPECT_EQ(runWithInput("", [] { PrintWord(W("x\x1b[31my\n")); }), "x\\x1B[31my\n");
    // A long text is printed in parts without splitting a CR LF or a C1 control.
    std::string longText(511, 'a');
    longText += "\r\n";
    longText += std::string(509, 'b') + "\xc2\x9b" + "c";
    std::string printed =
        runWithInput("", [&] { printVisibleText(stdout, longText.data(), longText.size()); });
    EXPECT_EQ(printed, std::string(511, 'a') + "\r\n" + std::string(509, 'b') + "\\x9Bc");
}

TEST(VisibleText, OneCharacter) {
    char buf[4];
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('*', buf))), "*");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\x1b', buf))), "\\x1B");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\n', buf))), "\\x0A");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\xe2', buf))), "\xe2");
}

}  // namespace
