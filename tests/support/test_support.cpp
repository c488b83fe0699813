/*
 * Gives the unit tests their surroundings: it swaps the standard streams for scratch files around
 * a piece of code, and fills the program's global state with users, friendships and tweets. The
 * streams and the state belong to the whole process, so what one helper sets up is seen by those
 * called after it. Content is added to the lists that prepareEmptyLoadedState builds, so that has
 * to run first; StateTest does it before each case and releases the state afterwards.
 */
#include "support/test_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>

#include "friends/graf_teman.hpp"
#include "persistence/overwritecheck.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"
#include "users/profil.hpp"
#include "users/utils.hpp"

const char* const kRahasiaHash =
    "$y$j75$XlXLhRJ3uNnRr03vhkj/8/$LSaHG3YFCyZZehdcVzRuFz4jOqjX/T5Jpe.FadaVDV/";

namespace {

// Runs body with what it writes to the stream (stdout or stderr) going to a scratch file, and
// returns that.
std::string captureOutput(FILE* stream, const std::function<void()>& body) {
    // mkstemp writes the chosen name over the X's, so this must be a writable array.
    char path[] = "/tmp/ciprik_output_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        ADD_FAILURE() << "mkstemp failed";
    int target = fileno(stream);
    // Text buffered before the capture goes to the real stream; without this flush it would end up
    // in the scratch file.
    fflush(stream);
    int saved = dup(target);
    dup2(fd, target);

    body();

    // What body left in the buffer must reach the file before the descriptor is put back.
    fflush(stream);
    dup2(saved, target);
    close(saved);

    std::string out;
    // Duplicated descriptors share one file offset, which stands after the written text, so it is
    // rewound before reading.
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fd);
    unlink(path);
    return out;
}

}  // namespace

std::string runWithInput(const std::string& input, const std::function<void()>& body) {
    char inPath[] = "/tmp/ciprik_stdin_XXXXXX";
    int inFd = mkstemp(inPath);
    if (inFd < 0)
        ADD_FAILURE() << "mkstemp failed";
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        ADD_FAILURE() << "write of the stdin script failed";
    close(inFd);
    if (freopen(inPath, "r", stdin) == nullptr)
        ADD_FAILURE() << "freopen of stdin failed";
    // The open stream keeps the unlinked file readable. stdin stays on it after the return, so
    // readNextWord can pick up what body left unread.
    unlink(inPath);
    resetInputEnded();
    return captureOutput(stdout, body);
}

std::string captureStderr(const std::function<void()>& body) {
    return captureOutput(stderr, body);
}

std::string maskDates(const std::string& text) {
    static const std::regex stamp("[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(text, stamp, "DD/MM/YYYY HH:MM:SS");
}

void resetScanner() {
    currentWord.length = 0;
    currentChar = '\0';
    EOP = false;
    EndWord = false;
}

Word W(const std::string& s) {
    return stringToWord(s.data(), static_cast<int>(s.size() > NMax ? NMax : s.size()));
}

std::string S(const Word& w) {
    // Goes by the length and needs no terminating zero in chars.
    return std::string(w.chars, static_cast<size_t>(w.length));
}

TempDir::TempDir() {
    char t[] = "/tmp/ciprik_test_XXXXXX";
    char* made = mkdtemp(t);
    EXPECT_NE(made, nullptr);
    // If no folder could be made, later file operations fail on this path.
    path_ = made != nullptr ? made : "/nonexistent";
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Word readNextWord() {
    currentWord.length = 0;
    STARTWORD();
    return currentWord;
}

int addTestUser(const std::string& name, int jenisAkun) {
    FotoProfil foto;
    createProfilDefault(&foto);
    StackDraf draf;
    CreateStackDraf(&draf);
    Word empty;
    empty.length = 0;
    InsertPengguna(
        CreatePengguna(W(name), W(kRahasiaHash), empty, empty, empty, jenisAkun, foto, draf));
    // Ids count from 0, so the first user of an empty state gets 0.
    return banyakPengguna - 1;
}

void loginAs(const std::string& name) {
    Pengguna* p = getPengguna(W(name));
    ASSERT_NE(p, nullptr) << "no user " << name;
    // The copy is taken now: a later change to a plain field of the registered record does not
    // show in currentPengguna.
    currentPengguna = *p;
    isLoggedIn = true;
}

void makeFriends(const std::string& a, const std::string& b) {
    Pengguna* pa = getPengguna(W(a));
    Pengguna* pb = getPengguna(W(b));
    ASSERT_TRUE(pa != nullptr && pb != nullptr);
    TambahPertemanan(&dataTeman, *pa, *pb);
}

void addPrivacyTestUsers() {
    addTestUser("alice", 0);
    addTestUser("bob", 1);
    addTestUser("carol", 0);
    addTestUser("dave", 1);
    makeFriends("alice", "bob");
}

int addTestTweet(const std::string& author, const std::string& text) {
    DATETIME d;
    CreateDATETIME(&d, 5, 3, 2024, 9, 7, 3);
    Kicauan k;
    CreateKicauan(&k, 0, W(author), d, W(text));
    if (!insertLastKicau(&ListKicauanData, k))
        ADD_FAILURE() << "no room for a tweet of " << author;
    return CURRENT_ID_KICAUAN;
}

void prepareEmptyLoadedState() {
    // Releasing first frees the lists of an earlier state before new ones take their place.
    releaseGlobalState();
    ASSERT_TRUE(buildEmptyLoadedState());
}

void StateTest::SetUp() {
    prepareEmptyLoadedState();
    // Each case is a session of its own, which has loaded or saved no folder yet.
    forgetFolderGenerations();
}

void StateTest::TearDown() {
    releaseGlobalState();
}
