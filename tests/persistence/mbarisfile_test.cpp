#include "persistence/MBarisFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/MKarFile.hpp"
#include "state/globalvar.hpp"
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
        {"a\rb", {"a", "b"}},
        {"abc\rdef\r", {"abc", "def"}},
        {"a\r\rb\r\n\r\nc", {"a", "", "b", "", "c"}},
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

// The scanner reads no further than one line's capacity: the rest of an over-long line is what
// the next line would hold, and a reader refuses the file at the flag.
TEST_F(BarisFileTest, LinesUpTo600CharactersComeWholeAndLongerOnesStopAtTheCap) {
    std::string full(BARIS_CAP, 'a');
    std::string over(BARIS_CAP + 5, 'b');
    write(full + "\n" + over + "\nc\n");
    STARTBaris(path.c_str());
    EXPECT_EQ(line(), full);
    EXPECT_FALSE(isBarisTooLong());
    ADVBaris();
    EXPECT_TRUE(isBarisTooLong());
    EXPECT_EQ(line(), std::string(BARIS_CAP, 'b'));
    ADVBaris();
    EXPECT_FALSE(isBarisTooLong());
    EXPECT_EQ(line(), "bbbbb");
    ADVBaris();
    EXPECT_EQ(line(), "c");
}

// Lines that cross the scanner's blocks, and line ends at a block's edge, come out as written.
TEST_F(BarisFileTest, LargeFilesSplitTheSameAcrossBlocks) {
    std::string content;
    std::vector<std::string> expected;
    for (int i = 0; content.size() < 600000; i++) {
        std::string l(static_cast<size_t>(i * 37 % (BARIS_CAP + 1)),
                      static_cast<char>('a' + i % 26));
        expected.push_back(l);
        content += l + (i % 7 == 0 ? "\r\n" : "\n");
    }
    write(content);
    EXPECT_EQ(lines(), expected);
}

// Only regular files are read: a link (even to a regular file), a FIFO, a device or a folder
// in place of the file is refused at the open, before a byte is read, and nothing waits.
TEST_F(BarisFileTest, AnythingButARegularFileIsRefusedAtOnce) {
    write("isi\n");
    std::string dir = path + ".d";
    std::string fifo = dir + "/fifo";
    std::string toZero = dir + "/nol";
    std::string toFile = dir + "/tautan";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", toZero.c_str()), 0);
    ASSERT_EQ(symlink(path.c_str(), toFile.c_str()), 0);
    // A scanner that waited or spun would never get here; the alarm ends such a run.
    alarm(30);
    for (const std::string& p : {fifo, toZero, toFile, dir, std::string("/dev/zero")}) {
        STARTBaris(path.c_str());
        STARTBaris(p.c_str());
        EXPECT_TRUE(EndBaris) << p;
        EXPECT_TRUE(EOPFile) << p;
        EXPECT_TRUE(isMKarFileFailed()) << p;
        EXPECT_EQ(getMKarFileFailure(), MKarFileFailure::NotRegular) << p;
        EXPECT_EQ(line(), "isi") << p;
    }
    alarm(0);
    STARTBaris((dir + "/tidak-ada").c_str());
    EXPECT_EQ(getMKarFileFailure(), MKarFileFailure::Unreadable);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A regular file without any line end is read one capacity's worth per line, never further.
TEST_F(BarisFileTest, AFileWithoutLineEndsIsReadOneCapacityAtATime) {
    write(std::string(5 * BARIS_CAP, 'z'));
    STARTBaris(path.c_str());
    EXPECT_TRUE(isBarisTooLong());
    EXPECT_EQ(currentBaris.length, BARIS_CAP);
    EXPECT_FALSE(EOPFile);
}

TEST(PrintBaris, ShowsLineFeedsAsText) {
    std::string out = runWithInput("", [] { PrintBaris(W("a\nb")); });
    EXPECT_EQ(out, "aini slashn\nb");
}

}  // namespace
