// ciprik --version: the version of the program and the line editor the build uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(Version, NamesTheVersionAndTheLineEditor) {
    FILE* p = popen(CIPRIK_PROGRAM " --version", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, std::string("CipRik ") + CIPRIK_VERSION +
                       "\nPenyunting baris: " + CIPRIK_LINE_EDITOR_NAME + "\n");
}

}  // namespace
