#include "persistence/MBarisFile.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "persistence/MKarFile.hpp"
#include "shell/globalvar.hpp"
#include "support/test_support.hpp"

namespace {

std::string line() {
    return std::string(currentBaris.chars, static_cast<size_t>(currentBaris.length));
}

class BarisFileTest : public ::testing::Test {
  protected:
    std::string path;
    void SetUp() override {
        char t[] = "/tmp/ciprik_baris_XXXXXX";
        int fd = mkstemp(t);
        ASSERT_GE(fd, 0);
        close(fd);
        path = t;
    }
    void TearDown() override {
        STOPBaris();
        remove(path.c_str());
    }
    void write(const std::string& content) {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
    }
    // Every line the scanner delivers before it reports the end.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        STARTBaris(path.c_str());
        while (!EndBaris) {
            out.push_back(line());
            ADVBaris();
        }
        return out;
    }
};

TEST_F(BarisFileTest, SplitsLinesAsTheFilesAreWritten) {
    struct Case {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"3\nBudi\n", {"3", "Budi"}},
        {"a\n\nb", {"a", "", "b"}},
        {"abc\r\nd", {"abc", "d"}},
        {"Halo; apa kabar\n", {"Halo; apa kabar"}},
        {"x\r", {"x"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        write(c.content);
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(BarisFileTest, AfterTheLastLineTheLineStaysAndEndBarisIsSet) {
    write("3\nBudi\n");
    STARTBaris(path.c_str());
    EXPECT_EQ(line(), "3");
    EXPECT_FALSE(EndBaris);
    ADVBaris();
    EXPECT_EQ(line(), "Budi");
    EXPECT_TRUE(EOPFile);  // closed while its last line was delivered
    EXPECT_FALSE(EndBaris);
    ADVBaris();
    EXPECT_EQ(line(), "Budi");
    EXPECT_TRUE(EndBaris);
}

TEST_F(BarisFileTest, AnEmptyFileLeavesTheLastLineAndAnUnreadableOneReadsAsEmpty) {
    write("sebelumnya\n");
    STARTBaris(path.c_str());
    write("");
    STARTBaris(path.c_str());
    EXPECT_TRUE(EndBaris);
    EXPECT_EQ(line(), "sebelumnya");
    EXPECT_FALSE(isMKarFileFailed());

    STARTBaris("/tmp/ciprik_no_such_dir/none.config");
    EXPECT_TRUE(EndBaris);
    EXPECT_TRUE(isMKarFileFailed());
}

TEST_F(BarisFileTest, LinesUpTo600CharactersComeWholeAndLongerOnesAreFlagged) {
    std::string full(BARIS_CAP, 'a');
    std::string over(BARIS_CAP + 5, 'b');
    write(full + "\n" + over + "\nc\n");
    STARTBaris(path.c_str());
    EXPECT_EQ(line(), full);
    EXPECT_FALSE(isBarisTooLong());
    ADVBaris();
    EXPECT_TRUE(isBarisTooLong());
    EXPECT_EQ(currentBaris.length, BARIS_CAP);
    ADVBaris();
    EXPECT_FALSE(isBarisTooLong());
    EXPECT_EQ(line(), "c");
}

TEST(PrintBaris, ShowsLineFeedsAsText) {
    std::string out = runWithInput("", [] { PrintBaris(W("a\nb")); });
    EXPECT_EQ(out, "aini slashn\nb");
}

}  // namespace
