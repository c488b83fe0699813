// The big paths of the console: KICAUAN over 100,000 tweets of 20 users compared with writing
// the same bytes with fwrite, the keyword suggestion for a word far from every keyword, and
// BALASAN on a tweet with 10,000 replies. Output goes to a scratch file, as it would to a
// terminal or a pipe; every figure is the best of several runs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "friends/graf_teman.hpp"
#include "replies/Command_Balasan.hpp"
#include "replies/treebalasan.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "text/wordoperations.hpp"
#include "tweets/Command_Kicauan.hpp"
#include "users/pengguna.hpp"
#include "users/profil.hpp"

namespace {

constexpr int USERS = 20;
constexpr int TWEETS = 100000;
constexpr int REPLIES = 10000;
constexpr int RUNS = 9;

const char* const HASH =
    "$y$j75$XlXLhRJ3uNnRr03vhkj/8/$LSaHG3YFCyZZehdcVzRuFz4jOqjX/T5Jpe.FadaVDV/";

// Cuts the text at NMax characters, so a longer string gives a shortened Word.
Word W(const std::string& s) {
    return stringToWord(s.data(), static_cast<int>(s.size() > NMax ? NMax : s.size()));
}

// Spreads n over valid dates; days stop at 28 so that each month has them. For n = 59 the result
// is 4/12/2024 11:59:53, the seconds being 413 % 60. Successive stamps are not in time order.
DATETIME stamp(int n) {
    DATETIME d;
    CreateDATETIME(&d, 1 + n % 28, 1 + n % 12, 2024, n % 24, n % 60, (n * 7) % 60);
    return d;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// stdout goes to a scratch file that each run starts afresh.
std::string scratchPath;

// Flushing comes first, or bytes of the previous run still in the buffer would land in the emptied
// file. Truncating does not move the write position, so the seek back to 0 is needed too; without
// it the next run would start after a gap.
void restartOutput() {
    fflush(stdout);
    if (ftruncate(fileno(stdout), 0) != 0 || fseek(stdout, 0, SEEK_SET) != 0) {
        fprintf(stderr, "cannot reset the scratch output\n");
        exit(1);
    }
}

// The position equals the size of the last run's output, because restartOutput puts it back to 0
// before each run.
long outputBytes() {
    fflush(stdout);
    return ftell(stdout);
}

// Reads the scratch file through a second stream, so stdout keeps its position; the flush makes
// the buffered tail visible to that stream. An empty string comes back if the file cannot be
// opened.
std::string outputContent() {
    fflush(stdout);
    std::string s;
    FILE* f = fopen(scratchPath.c_str(), "rb");
    if (f == nullptr)
        return s;
    char buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// Runs body several times and returns the shortest time in seconds. Resetting the file stays
// outside the timed part. The output of the last run remains in the file afterwards, which
// outputBytes and outputContent depend on.
template <typename F>
double bestOf(int runs, F body) {
    double best = 1e30;
    for (int r = 0; r < runs; r++) {
        restartOutput();
        auto a = std::chrono::steady_clock::now();
        body();
        // Inside the timed part, so that the cost of handing the last buffered bytes to the file
        // counts.
        fflush(stdout);
        auto b = std::chrono::steady_clock::now();
        if (seconds(a, b) < best)
            best = seconds(a, b);
    }
    return best;
}

void buildState() {
    releaseGlobalState();
    if (!buildEmptyLoadedState())
        abort();
    // Both lists are enlarged before the tweets go in, and buildReplies later indexes the reply
    // table by tweet number.
    expandListBalas(&ListBalasanData, TWEETS);
    expandListKicau(&ListKicauanData, TWEETS);
    for (int i = 0; i < USERS; i++) {
        FotoProfil foto;
        createProfilDefault(&foto);
        StackDraf draf;
        CreateStackDraf(&draf);
        Word empty;
        empty.length = 0;
        InsertPengguna(CreatePengguna(W("pengguna" + std::to_string(i)), W(HASH), empty, empty,
                                      empty, i % 4 == 0 ? 1 : 0, foto, draf));
    }
    // Everybody is everybody's friend: the listing shows every tweet, and the friend graph is as
    // full as 20 users make it.
    for (int i = 0; i < USERS; i++)
        for (int j = i + 1; j < USERS; j++)
            TambahPertemanan(&dataTeman, dataPengguna.contents[i], dataPengguna.contents[j]);
    for (int t = 1; t <= TWEETS; t++) {
        Kicauan k;
        CreateKicauan(&k, t % 97, dataPengguna.contents[t % USERS].nama, stamp(t),
                      W("kicauan nomor " + std::to_string(t) + " tentang hari yang cerah di kota"));
        insertLastKicau(&ListKicauanData, k);
    }
    // Sets the session's user directly, without a login command, and only once the table of users
    // is filled.
    currentPengguna = dataPengguna.contents[0];
    isLoggedIn = true;
}

// Tweet 1: REPLIES replies side by side. Tweet 2: 100 replies, each with 99 replies below it.
void buildReplies() {
    // Nodes are linked by hand: right leads to the next sibling, left to the first child. Keeping
    // the last node at hand makes each append one step, where a walk over the siblings would grow
    // with their number.
    Tree* flat = &ListBalasanData.buffer[1];
    Tree last = nullptr;
    for (int n = 0; n < REPLIES; n++) {
        Balasan b =
            CreateBalasan(&ListKicauanData.buffer[1], -1, dataPengguna.contents[n % USERS].nama,
                          stamp(n), W("balasan datar nomor " + std::to_string(n)));
        Tree node = newTreeNode(b);
        if (last == nullptr)
            *flat = node;
        else
            last->right = node;
        last = node;
    }
    Tree* nested = &ListBalasanData.buffer[2];
    last = nullptr;
    // 100 top replies with 99 below each make 100 * 100 = 10000, the same total as on tweet 1, so
    // the two BALASAN figures differ in shape and not in count.
    for (int top = 0; top < REPLIES / 100; top++) {
        Balasan b =
            CreateBalasan(&ListKicauanData.buffer[2], -1, dataPengguna.contents[top % USERS].nama,
                          stamp(top), W("balasan atas " + std::to_string(top)));
        Tree node = newTreeNode(b);
        if (last == nullptr)
            *nested = node;
        else
            last->right = node;
        last = node;
        // Reset for each top reply, so that its first child hangs on node->left and not on the
        // children of the previous one.
        Tree child = nullptr;
        for (int c = 0; c < 99; c++) {
            // Passes the id of the top reply as parent, matching the place where the node is
            // linked.
            Balasan cb = CreateBalasan(&ListKicauanData.buffer[2], b.id,
                                       dataPengguna.contents[c % USERS].nama, stamp(c),
                                       W("balasan bawah " + std::to_string(c)));
            Tree cn = newTreeNode(cb);
            if (child == nullptr)
                node->left = cn;
            else
                child->right = cn;
            child = cn;
        }
    }
    // Assigned rather than counted up: only tweets 1 and 2 have replies.
    JUMLAH_KICAUAN_DENGAN_BALASAN = 2;
}

// The same bytes as the listing, written with one fwrite per tweet block (as the listing writes
// them) or with one fwrite for all.
std::vector<std::pair<size_t, size_t>> blocksOf(const std::string& out) {
    // Cuts the output into (offset, length) pairs that cover each byte once. With marks at 50 and
    // 120 in 200 bytes the pairs are (0, 50), (50, 70) and (120, 80). The search starts at 1, so a
    // mark at the very start does not produce an empty first block.
    std::vector<std::pair<size_t, size_t>> blocks;
    size_t start = 0;
    for (size_t at = out.find("\n| ID = ", 1); at != std::string::npos;
         at = out.find("\n| ID = ", at + 1)) {
        blocks.emplace_back(start, at - start);
        start = at;
    }
    blocks.emplace_back(start, out.size() - start);
    return blocks;
}

}  // namespace

int main() {
    char path[] = "/tmp/ciprik_bench_listing_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 1;
    // Only the unique name is needed; freopen opens the file again as stdout.
    close(fd);
    scratchPath = path;
    // The original standard output must be duplicated before freopen takes stdout over, or the
    // report would have nowhere to go but the scratch file.
    FILE* report = fdopen(dup(STDOUT_FILENO), "w");
    if (report == nullptr || freopen(path, "w+", stdout) == nullptr)
        return 1;
    // A buffer can be set only before the first output on the newly opened stream.
    setvbuf(stdout, nullptr, _IOFBF, 1 << 16);

    initGlobalState();
    initializeKeyWords();
    auto a = std::chrono::steady_clock::now();
    buildState();
    auto b = std::chrono::steady_clock::now();
    fprintf(report, "state: %d users, all friends, %d tweets (built in %.2f s)\n", USERS, TWEETS,
            seconds(a, b));

    double listing = bestOf(RUNS, [] { KICAUAN(); });
    // The size and content must be taken now: the next bestOf empties the file.
    long bytes = outputBytes();
    std::string out = outputContent();
    auto blocks = blocksOf(out);
    double perBlock = bestOf(RUNS, [&] {
        for (const auto& blk : blocks) fwrite(out.data() + blk.first, 1, blk.second, stdout);
    });
    double whole = bestOf(RUNS, [&] { fwrite(out.data(), 1, out.size(), stdout); });
    fprintf(report, "KICAUAN: %.1f ms for %ld bytes (%zu tweet blocks)\n", listing * 1e3, bytes,
            blocks.size());
    fprintf(report, "  the same bytes with fwrite, one call per tweet: %.1f ms\n", perBlock * 1e3);
    fprintf(report, "  the same bytes with one fwrite: %.1f ms\n", whole * 1e3);
    // The target is only printed; a ratio above 3 does not change the exit status.
    fprintf(report, "  ratio listing / fwrite per tweet: %.2f (target <= 3)\n", listing / perBlock);
    fprintf(report, "  ratio listing / one fwrite: %.2f\n", listing / whole);

    Word far = W(std::string(NMax, 'x'));
    Word shortFar = W("QWERTYUIOPASDFGH");
    constexpr int CALLS = 200;
    // A timed run covers 200 calls, since one is too short to time well. Dividing by CALLS gives
    // the share of one: 2 ms for the run is 10 us a call.
    double spellLong = bestOf(RUNS, [&] {
        for (int i = 0; i < CALLS; i++) checkSpellingError(far);
    });
    double spellShort = bestOf(RUNS, [&] {
        for (int i = 0; i < CALLS; i++) checkSpellingError(shortFar);
    });
    fprintf(report,
            "checkSpellingError, a word of 280 characters near no keyword: %.1f us a call\n",
            spellLong / CALLS * 1e6);
    fprintf(report, "checkSpellingError, a word of 16 characters near no keyword: %.1f us a call\n",
            spellShort / CALLS * 1e6);

    // Added only now, so KICAUAN above was timed on tweets without replies.
    buildReplies();
    double flat = bestOf(RUNS, [] { BALASAN(1); });
    long flatBytes = outputBytes();
    double nested = bestOf(RUNS, [] { BALASAN(2); });
    long nestedBytes = outputBytes();
    fprintf(report, "BALASAN, %d replies side by side: %.1f ms for %ld bytes\n", REPLIES,
            flat * 1e3, flatBytes);
    fprintf(report, "BALASAN, 100 replies with 99 replies each: %.1f ms for %ld bytes\n",
            nested * 1e3, nestedBytes);

    releaseGlobalState();
    // stdout is closed before its file is removed; report is a separate stream and stays usable
    // until its own fclose.
    fclose(stdout);
    remove(path);
    fclose(report);
    return 0;
}
