// ciprik --version: the version of the program and the line editor the build uses; the short
// options are the long ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
    std::string out;
    int status;
};

ProgramRun run(const std::string& arguments) {
    FILE* p = popen((CIPRIK_PROGRAM " " + arguments).c_str(), "r");
    if (p == nullptr)
        return {"", -1};
    std::string out;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    return {out, pclose(p)};
}

TEST(Version, NamesTheVersionAndTheLineEditor) {
    ProgramRun r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("CipRik ") + CIPRIK_VERSION +
                         "\nPenyunting baris: " + CIPRIK_LINE_EDITOR_NAME + "\n");
}

TEST(Version, ShortOptionsAreTheLongOnes) {
    const char* pairs[][2] = {{"-V", "--version"}, {"-h", "--help"}};
    for (const auto& p : pairs) {
        ProgramRun shortRun = run(p[0]);
        ProgramRun longRun = run(p[1]);
        EXPECT_EQ(shortRun.status, 0) << p[0];
        EXPECT_EQ(shortRun.out, longRun.out) << p[0];
    }
}

}  // namespace
