// A saved file's bytes reach the file whole through the save's own buffer, and the size and
// digest taken while writing are those that reading the file back gives, for as long as it is
// that same file.
#include "persistence/savefile.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "persistence/filedigest.hpp"
#include "support/test_support.hpp"

namespace {

std::string readAll(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return s;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// The digest of the bytes as the commit mark's check reads them: block after block.
uint64_t digestOf(const std::string& bytes) {
    uint64_t h = DIGEST_SEED;
    for (size_t at = 0; at < bytes.size(); at += DIGEST_BLOCK) {
        size_t n = bytes.size() - at < DIGEST_BLOCK ? bytes.size() - at : DIGEST_BLOCK;
        h = digestBlock(h, reinterpret_cast<const unsigned char*>(bytes.data()) + at, n);
    }
    return h;
}

TEST(SaveFile, TheDigestTakenWhileWritingIsTheFilesOwn) {
    TempDir d;
    int dir = open(d.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    // Sizes around the buffer's and the digest block's: pieces small and large, some that pass
    // the buffer's end.
    for (size_t total : {size_t{1}, DIGEST_BLOCK - 1, DIGEST_BLOCK, SaveFile::CAP + 7,
                         3 * SaveFile::CAP + DIGEST_BLOCK}) {
        std::string name = "berkas" + std::to_string(total) + ".tmp";
        std::string expected;
        SaveFile s;
        ASSERT_TRUE(openSaveFile(d.file(name).c_str(), &s));
        for (size_t i = 0; expected.size() < total; i++) {
            size_t n = (i * 131) % 700 + 1;
            if (n > total - expected.size())
                n = total - expected.size();
            std::string piece(n, static_cast<char>('a' + i % 26));
            if (i % 3 == 0) {
                saveBytes(&s, piece.data(), piece.size());
            } else if (char* p = saveRoom(&s, piece.size())) {
                memcpy(p, piece.data(), piece.size());
                saveTaken(&s, piece.size());
            } else {
                saveBytes(&s, piece.data(), piece.size());
            }
            expected += piece;
        }
        ASSERT_TRUE(closeSaveFile(&s));
        std::string bytes = readAll(d.file(name));
        ASSERT_EQ(bytes, expected) << total;
        unsigned long long size = 0;
        uint64_t digest = 0;
        ASSERT_TRUE(writtenFileDigest(dir, name.c_str(), &size, &digest)) << total;
        EXPECT_EQ(size, bytes.size());
        EXPECT_EQ(digest, digestOf(bytes)) << total;
    }
    // Another file in its place, even of the same size, is not taken for it.
    std::string name = "berkas1.tmp";
    ASSERT_EQ(unlink(d.file(name).c_str()), 0);
    FILE* f = fopen(d.file(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputc('z', f);
    fclose(f);
    unsigned long long size = 0;
    uint64_t digest = 0;
    EXPECT_FALSE(writtenFileDigest(dir, name.c_str(), &size, &digest));
    EXPECT_FALSE(writtenFileDigest(dir, "tidak-ada", &size, &digest));
    close(dir);
}

}  // namespace
