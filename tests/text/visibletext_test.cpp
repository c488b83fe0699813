#include "text/visibletext.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/test_support.hpp"

namespace {

std::string visible(const std::string& s) {
    std::string out(visibleTextCap(s.size()), '\0');
    out.resize(appendVisibleText(out.data(), s.data(), s.size()));
    return out;
}

// The same through a word whose unused characters are all controls: they are never shown.
std::string visibleWord(const std::string& s) {
    Word w;
    memset(w.chars, '\x1b', sizeof w.chars);
    memcpy(w.chars, s.data(), s.size());
    w.length = static_cast<int>(s.size());
    std::string out(visibleTextCap(s.size()) + 16, '\0');
    out.resize(appendVisibleText(out.data(), w.chars, s.size(), NMax));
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
        // A byte 0x80 to 0x9F outside a well-formed character is an 8-bit control; bytes of a
        // whole character (U+2019, U+1F600) stay, and so does a stray byte that no terminal obeys.
        {"\x9b"
         "31m\x9c",
         "\\x9B31m\\x9C"},
        {"a\x80\x9f\xa0", "a\\x80\\x9F\xa0"},
        {"\xe2\x80\x99 \xf0\x9f\x98\x80", "\xe2\x80\x99 \xf0\x9f\x98\x80"},
        {"\xe2\x9b", "\xe2\\x9B"},
        {"\xc3\x9b\x9b", "\xc3\x9b\\x9B"},
        {"\xff\x8f\xfe", "\xff\\x8F\xfe"},
        // Overlong forms, surrogates and code points past U+10FFFF are no characters.
        {"\xc1\x9b", "\xc1\\x9B"},
        {"\xe0\x80\x9b", "\xe0\\x80\\x9B"},
        {"\xed\xa0\x80", "\xed\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\xf4\\x90\\x80\\x80"},
        {"\xf0\x90\x80", "\xf0\\x90\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(visible(c.in), c.out) << c.in;
}

// Plain stretches are tested many bytes at a time: a control is found at any offset, also right
// behind a line feed or tab, which stay.
TEST(VisibleText, ControlsAreFoundAtEveryOffset) {
    struct Case {
        std::string in;
        std::string out;
    } controls[] = {
        {"\x1b", "\\x1B"},
        {"\x7f", "\\x7F"},
        {"\xc2\x9b", "\\x9B"},
        {"\xc2\xa9", "\xc2\xa9"},
        {"\r\n", "\r\n"},
        {"\r", "\\x0D"},
        {"\n\x1b", "\n\\x1B"},
        {"\t\x01", "\t\\x01"},
        {"\x9b", "\\x9B"},
        {"\xe2\x80\x99", "\xe2\x80\x99"},
        {"\xf0\x9f\x98\x80\x85", "\xf0\x9f\x98\x80\\x85"},
    };
    for (size_t pos = 0; pos < 40; pos++) {
        for (const Case& c : controls) {
            std::string head(pos, 'a');
            std::string tail(pos % 19, 'b');
            EXPECT_EQ(visible(head + c.in + tail), head + c.out + tail) << pos << " " << c.out;
            EXPECT_EQ(visibleWord(head + c.in + tail), head + c.out + tail) << pos << " " << c.out;
            EXPECT_EQ(visibleWord(head), head) << pos;
        }
    }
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
    // Nor a character of several bytes, wherever the cut falls in it.
    for (size_t lead = 508; lead <= 511; lead++) {
        std::string text = std::string(lead, 'a') + "\xf0\x9f\x98\x80" + "\xe2\x80\x99z";
        EXPECT_EQ(runWithInput("", [&] { printVisibleText(stdout, text.data(), text.size()); }),
                  text)
            << lead;
    }
}

TEST(VisibleText, OneCharacter) {
    char buf[4];
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('*', buf))), "*");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\x1b', buf))), "\\x1B");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\n', buf))), "\\x0A");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\xe2', buf))), "\xe2");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(visibleChar('\x9b', buf))), "\\x9B");
}

TEST(VisibleText, ControlsOfEveryKindAreFound) {
    struct Case {
        std::string in;
        bool control;
    } cases[] = {
        {"budi santoso", false},
        {"caf\xc3\xa9 \xe2\x80\x99", false},
        {"\xf0\x9f\x98\x80", false},
        {"a\tb", true},
        {"a\x1b", true},
        {"\xc2\x9b", true},
        {"x\x9by", true},
        {"\xe2\x9b", true},
        {"\xe0\x80\x80", true},
        {"\xa0\xff", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holdsControl(c.in.data(), c.in.size()), c.control) << c.in;
}

}  // namespace

namespace {

std::string boxed(const std::string& s, size_t indent) {
    std::string out(boxedTextCap(s.size(), indent), '\0');
    out.resize(appendBoxedText(out.data(), s.data(), s.size(), s.size(), indent));
    std::string printed =
        runWithInput("", [&] { printBoxedText(stdout, s.data(), s.size(), indent); });
    EXPECT_EQ(printed, out) << "the printer and the buffer differ";
    return out;
}

}  // namespace

TEST(BoxedText, EachLineAfterTheFirstStartsAtTheBoxEdgeWhenOn) {
    struct Case {
        std::string text;
        size_t indent;
        std::string shown;
    };
    const Case cases[] = {
        {"satu baris", 0, "satu baris"},
        {"satu\ndua", 0, "satu\n| dua"},
        {"satu\ndua\ntiga", 3, "satu\n   | dua\n   | tiga"},
        {"satu\r\ndua", 0, "satu\r\n| dua"},
        {"satu\rdua", 0, "satu\\x0Ddua"},
        {"a\x1b\nb", 2, "a\\x1B\n  | b"},
        {"akhir\n", 0, "akhir\n| "},
        {"\n\n", 1, "\n | \n | "},
    };
    setBoxedTextLines(true);
    for (const Case& c : cases) EXPECT_EQ(boxed(c.text, c.indent), c.shown) << c.text;
    setBoxedTextLines(false);
    for (const Case& c : cases) EXPECT_EQ(boxed(c.text, c.indent), visible(c.text)) << c.text;
}

TEST(BoxedText, CapHoldsTheWorstCase) {
    setBoxedTextLines(true);
    const std::string lineFeeds(NMax, '\n');
    const std::string controls(NMax, '\x1b');
    EXPECT_EQ(boxed(lineFeeds, 7).size(), boxedTextCap(NMax, 7));
    EXPECT_EQ(boxed(controls, 0).size(), boxedTextCap(NMax, 0));
    EXPECT_LE(boxed(lineFeeds, 0).size(), boxedTextCap(NMax, 0));
    EXPECT_EQ(boxedTextSpace(10, 7), boxedTextCap(10, 7));
    setBoxedTextLines(false);
    EXPECT_EQ(boxedTextSpace(10, 7), visibleTextCap(10));
}
