// The lines of a configuration file as its readers get them: a line that lies whole in the
// scanner's block is read where it lies; one that crosses a block, holds a carriage return or
// ends the file is copied. Both give the same lines, numbered the same.
#include "persistence/configline.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "persistence/MBarisFile.hpp"
#include "support/test_support.hpp"

namespace {

TEST(ConfigLines, EveryLineIsReadWholeAcrossBlocks) {
    // Lines of every length up to the limit, many times over, so that the line ends fall on and
    // around every block boundary of a file of several blocks; some end in CR LF or a lone CR.
    std::vector<std::string> lines;
    std::string content;
    for (int i = 0; content.size() < (size_t{3} << 17) + 1000; i++) {
        int length = (i * 37) % (BARIS_CAP + 1);
        std::string line(static_cast<size_t>(length), static_cast<char>('a' + i % 26));
        if (length > 3)
            line[static_cast<size_t>(length) / 2] = static_cast<char>('0' + i % 10);
        lines.push_back(line);
        content += line + (i % 11 == 5 ? "\r\n" : i % 13 == 7 ? "\r" : "\n");
    }
    lines.push_back("akhir");
    content += "akhir";
    TempDir d;
    std::string path = d.file("baris.config");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);

    ConfigLines in(path.c_str());
    for (size_t k = 0; k < lines.size(); k++) {
        ASSERT_TRUE(in.next()) << k;
        ASSERT_EQ(in.lineNo(), static_cast<int>(k) + 1);
        ASSERT_EQ(std::string(in.line(), static_cast<size_t>(in.length())), lines[k]) << k;
    }
    EXPECT_TRUE(in.finish());
}

class AuthorLineTest : public StateTest {};

// An author line names a loaded user exactly, once its escapes are decoded: the names below
// share lengths, first and last bytes, and a sixteen-byte head, and one holds a backslash.
TEST_F(AuthorLineTest, OnlyTheExactNameIsFound) {
    const std::string longName = "pengguna_dengan_nama_panjang";
    for (const std::string& name :
         {std::string("budi"), std::string("eko\\nx"), longName, std::string("b")})
        addTestUser(name);
    struct Case {
        std::string line;   // as the file holds it
        const char* found;  // the name read, or null when the file is refused
    } cases[] = {
        {"budi", "budi"},
        {"bidi", nullptr},
        {"budi ", nullptr},
        {"Budi", nullptr},
        {"b", "b"},
        {"", nullptr},
        {"bud\\i", nullptr},
        {"eko\\\\nx", "eko\\nx"},
        {"eko\\nx", nullptr},
        {longName, longName.c_str()},
        {"pengguna_dengan_Nama_panjang", nullptr},
        {longName.substr(0, 16), nullptr},
        {longName + "g", nullptr},
    };
    TempDir d;
    std::string path = d.file("penulis.config");
    setConfigRefusalsQuiet(true);
    // A line read where it lies in the block, and one copied (a CR LF end, the file's end).
    for (const char* after : {"\nakhir\n", "\r\nakhir\n", ""}) {
        for (const Case& c : cases) {
            FILE* f = fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::string content = c.line + after;
            fwrite(content.data(), 1, content.size(), f);
            fclose(f);
            ConfigLines in(path.c_str());
            Word w = W("sisa");
            bool ok = in.author(&w);
            EXPECT_EQ(ok, c.found != nullptr) << c.line;
            if (ok && c.found != nullptr) {
                EXPECT_EQ(S(w), c.found) << c.line;
            }
        }
    }
    setConfigRefusalsQuiet(false);
}

}  // namespace
