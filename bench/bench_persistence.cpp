// Save and load of a large state: the time and the bytes of each, the ratio to a plain pass over
// the same bytes (written with fwrite and synced, or read with getc), and the growth of both when
// the state doubles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "drafts/StackDraf.hpp"
#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "persistence/configfiles.hpp"
#include "persistence/load.hpp"
#include "replies/ADT_Balasan.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "text/wordoperations.hpp"
#include "threads/listdinutas.hpp"
#include "threads/utas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/pengguna.hpp"
#include "users/profil.hpp"

namespace {

constexpr int USERS = 20;
constexpr int TWEETS = 100000;
// The chains use 100 * 1000 = 100000 of the 200000 replies; the other 100000, two to a tweet, fall
// on 50000 more tweets.
constexpr int CHAIN_TWEETS = 100;   // tweets holding one chain of replies each
constexpr int CHAIN_LENGTH = 1000;  // replies per chain, each answering the one before
constexpr int REPLIES = 200000;     // the rest come two per tweet
constexpr int DRAFTS = 1000;
constexpr int THREADS = 1000;
constexpr int CONTINUATIONS = 10;
constexpr int RUNS = 3;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Word word(const std::string& s) {
    return stringToWord(s.data(), static_cast<int>(s.size()));
}

// Each part cycles within its valid range; k = 3700 gives 5/5/2020 04:40:01. The same k yields the
// same stamp, so the state is identical from one run of the benchmark to the next.
DATETIME stamp(int k) {
    DATETIME d;
    CreateDATETIME(&d, 1 + k % 28, 1 + k % 12, 2020 + k % 10, k % 24, k % 60, (k / 60) % 60);
    return d;
}

std::string userName(int i) {
    return "pengguna_" + std::to_string(i);
}

// Does not return: exit ends the program, so callers go on without a check of their own.
bool fail(const char* what) {
    fprintf(stderr, "bench_persistence: %s\n", what);
    exit(1);
}

// Runs body with standard output sent away (the commands print their progress lines).
template <typename F>
auto quietly(F body) {
    // Text already buffered must leave before descriptor 1 is switched, or it would be lost in
    // /dev/null.
    fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    auto result = body();
    // The text printed by body must be flushed while descriptor 1 still leads to /dev/null; after
    // the switch back it would appear among the figures.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return result;
}

// The state of the benchmark, `scale` times over (users stay at 20, the table's limit).
void buildState(int scale) {
    releaseGlobalState();
    if (!buildEmptyLoadedState())
        fail("no memory");

    Word stored;
    // The password is hashed once and the result shared by all users, which keeps the set-up
    // short.
    if (!hashPassword(word("rahasia"), &stored))
        fail("cannot hash");
    FotoProfil* foto = static_cast<FotoProfil*>(malloc(sizeof(FotoProfil)));
    createProfilDefault(foto);
    Word empty;
    empty.length = 0;
    for (int i = 0; i < USERS; i++) {
        StackDraf draf;
        CreateStackDraf(&draf);
        InsertPengguna(CreatePengguna(
            word(userName(i)), stored, word("Bio pengguna " + std::to_string(i)),
            word("0812000" + std::to_string(i)), empty, i % 3 == 0 ? 1 : 0, *foto, draf));
    }
    free(foto);
    // Pairs neighbours: 0 with 1, 2 with 3, up to 18 with 19, so ten friendships.
    for (int i = 0; i + 1 < USERS; i += 2)
        TambahPertemanan(&dataTeman, dataPengguna.contents[i], dataPengguna.contents[i + 1]);
    Request* r = static_cast<Request*>(malloc(sizeof(Request)));
    // User i asks user i + 2, for i = 1, 3, up to 17: nine requests. Both ends are odd, so none
    // runs between two users already made friends above.
    for (int i = 1; i + 2 < USERS; i += 2) {
        newRequest(r, 1, dataPengguna.contents[i]);
        SendFriendRequest(dataFriendRequest.queues, i + 2, *r);
    }
    free(r);

    int tweets = TWEETS * scale;
    for (int k = 1; k <= tweets; k++) {
        Kicauan t;
        CreateKicauan(
            &t, k % 50, dataPengguna.contents[k % USERS].nama, stamp(k),
            word("Kicauan nomor " + std::to_string(k) + " tentang hari yang cerah sekali"));
        if (!insertLastKicau(&ListKicauanData, t))
            fail("no memory");
    }

    int chains = CHAIN_TWEETS * scale;
    // What the chains leave, in twos: (200000 - 100 * 1000) / 2 = 50000 at scale 1. Replies then
    // sit on tweets 1 to 50100, the chains on the first 100.
    int pairs = (REPLIES * scale - chains * CHAIN_LENGTH) / 2;
    for (int t = 1; t <= chains + pairs; t++) {
        Kicauan* tweet = &ListKicauanData.buffer[t];
        Tree* slot = &ListBalasanData.buffer[t];
        int length = t <= chains ? CHAIN_LENGTH : 2;
        Tree last = nullptr;
        for (int j = 0; j < length; j++) {
            // The first reply answers the tweet (-1). Each later one names tweet->replyCounter as
            // its parent, which must still be the id of the reply created one turn earlier, so no
            // other reply to this tweet may be created in between. A pair is thus a chain of two,
            // not two siblings.
            Balasan b = CreateBalasan(tweet, j == 0 ? -1 : tweet->replyCounter,
                                      dataPengguna.contents[(t + j) % USERS].nama, stamp(t + j),
                                      word("Balasan " + std::to_string(j) + " untuk kicauan ini"));
            bool ok = j == 0 ? insertSiblingLast(slot, b) : insertChild(&last, b);
            if (!ok)
                fail("no memory");
            // Moves to the node just inserted: the root after the first reply, then the left
            // child. The next insertChild starts there, so building a chain of 1000 needs no walk
            // down from the root.
            last = j == 0 ? *slot : last->left;
        }
        JUMLAH_KICAUAN_DENGAN_BALASAN++;
    }

    for (int d = 0; d < DRAFTS * scale; d++) {
        // Drafts are dealt out in turn, 50 to each user at scale 1.
        if (!SimpanDraf(
                &dataPengguna.contents[d % USERS].draf,
                CreateDraf(word("Draf ke-" + std::to_string(d) + " yang belum terbit"), stamp(d))))
            fail("no memory");
    }

    for (int u = 0; u < THREADS * scale; u++) {
        // Counts back from the newest tweet, so each thread gets a tweet of its own: 100000 down
        // to 99001 at scale 1, clear of the tweets with replies.
        int m = tweets - u;
        const Kicauan& tweet = ListKicauanData.buffer[m];
        ListUtas thread;
        CreateListUtas(&thread);
        // Raised before the first part is made, because the opening part and its continuations all
        // carry this number.
        IDUtas++;
        if (!insertFirstUtas(
                &thread, createKicauanUtas(IDUtas, m, tweet.author, tweet.datetime, tweet.text)))
            fail("no memory");
        for (int c = 1; c <= CONTINUATIONS; c++) {
            // Continuations carry -1 where the opening part carries the tweet number m: they
            // belong to no tweet in the list.
            if (!insertLastUtas(&thread, createKicauanUtas(IDUtas, -1, tweet.author, stamp(u + c),
                                                           word("Sambungan " + std::to_string(c) +
                                                                " dari utas ini"))))
                fail("no memory");
        }
        // The thread joins the global list only when all eleven parts are in it.
        if (!insertLastListDinUtas(&lDinUtas, thread))
            fail("no memory");
    }
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    FILE* f = fopen(path.c_str(), "r");
    if (f == nullptr)
        fail("cannot read a saved file");
    std::string line;
    // An int, not a char, so that EOF stays distinct from each byte value.
    int c;
    while ((c = getc(f)) != EOF) {
        line += static_cast<char>(c);
        if (c == '\n') {
            // The line keeps its '\n', so plainWrite can put out the same bytes without adding
            // any.
            lines.push_back(line);
            line.clear();
        }
    }
    fclose(f);
    return lines;
}

// The plain write: the same lines, one fwrite each through a buffer as large as the save's,
// every file flushed and synced.
double plainWrite(const std::vector<std::vector<std::string>>& files, const std::string& dir) {
    // One buffer of 262144 bytes serves the files in turn. It has to outlive each stream that uses
    // it, and each is closed before the next one takes it.
    std::vector<char> buffer(1 << 18);
    double start = now();
    for (size_t i = 0; i < files.size(); i++) {
        std::string path = dir + "/plain" + std::to_string(i);
        FILE* f = fopen(path.c_str(), "w");
        if (f == nullptr)
            fail("cannot write the plain pass");
        setvbuf(f, buffer.data(), _IOFBF, buffer.size());
        for (const std::string& l : files[i]) fwrite(l.data(), 1, l.size(), f);
        // fsync only reaches data that the kernel already has, so the stream's own buffer must be
        // emptied first.
        fflush(f);
        fsync(fileno(f));
        fclose(f);
    }
    return now() - start;
}

// The plain read: every character of the five files with getc.
double plainRead(const std::string& dir, long long* sum) {
    // Adding each character to *sum gives the loop a result that the caller looks at, so the reads
    // have a visible use.
    double start = now();
    for (const ConfigFileEntry& file : CONFIG_FILES) {
        FILE* f = fopen(configPath(dir, file.file).c_str(), "r");
        if (f == nullptr)
            fail("cannot read a saved file");
        int c;
        while ((c = getc(f)) != EOF) *sum += c;
        fclose(f);
    }
    return now() - start;
}

// Takes its own copy, so sorting leaves the caller's order alone. The middle element is the median
// for an odd count such as RUNS = 3, where it is index 1; v must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    // Medians in seconds; report turns them into milliseconds.
    double save, load, plainSave, plainLoad;
    long long bytes;
};

Figures measure(int scale, const std::string& root) {
    // Built once, before the runs. Each run saves first and loads afterwards, so from the second
    // run on SIMPAN writes a state that has been through MUAT.
    buildState(scale);
    std::string dir = root + "/x" + std::to_string(scale);
    std::vector<double> saves, loads, plainSaves, plainLoads;
    long long sum = 0;
    for (int run = 0; run < RUNS; run++) {
        double start = now();
        if (!quietly([&] { return SIMPAN(word(dir)); }))
            fail("the save failed");
        saves.push_back(now() - start);

        // Reading the lines back happens between the timed parts. The plain copies then go to
        // root, not dir, so the folder that MUAT reads next stays as SIMPAN left it.
        std::vector<std::vector<std::string>> files;
        for (const ConfigFileEntry& c : CONFIG_FILES)
            files.push_back(readLines(configPath(dir, c.file)));
        plainSaves.push_back(plainWrite(files, root));

        start = now();
        if (!quietly([&] { return MUAT(word(dir)); }))
            fail("the load failed");
        loads.push_back(now() - start);
        plainLoads.push_back(plainRead(dir, &sum));
    }
    // Checks the state after the last load, so that a fast load that dropped records cannot pass
    // as a good figure: scale 2 must still hold 200000 tweets and 2000 threads.
    if (ListKicauanData.neff != TWEETS * scale || lDinUtas.neff != THREADS * scale)
        fail("the load lost data");
    Figures f{median(saves), median(loads), median(plainSaves), median(plainLoads),
              folderBytes(dir)};
    if (sum == 42)
        puts("");  // keeps the plain read from being optimised away
    return f;
}

void report(int scale, const Figures& f) {
    double mb = static_cast<double>(f.bytes) / 1e6;
    printf("scale %d: %.1f MB in five files\n", scale, mb);
    printf("  save %8.1f ms  %7.1f MB/s  plain write+sync %7.1f ms  ratio %.2f\n", f.save * 1e3,
           mb / f.save, f.plainSave * 1e3, f.save / f.plainSave);
    printf("  load %8.1f ms  %7.1f MB/s  plain getc read  %7.1f ms  ratio %.2f\n", f.load * 1e3,
           mb / f.load, f.plainLoad * 1e3, f.load / f.plainLoad);
}

}  // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ciprik_bench_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy ending in a zero
    // byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        fail("cannot make a scratch folder");
    std::string root = buf.data();

    printf(
        "Persistence: %d users, %d tweets, %d replies (%d chains of %d), %d drafts, "
        "%d threads of %d; median of %d runs\n",
        USERS, TWEETS, REPLIES, CHAIN_TWEETS, CHAIN_LENGTH, DRAFTS, THREADS, CONTINUATIONS, RUNS);
    Figures one = measure(1, root);
    report(1, one);
    // measure releases the first state and builds the second from nothing, into a folder of its
    // own, so the two sizes do not mix.
    Figures two = measure(2, root);
    report(2, two);
    printf("doubling the state: save x%.2f, load x%.2f (bytes x%.2f)\n", two.save / one.save,
           two.load / one.load, static_cast<double>(two.bytes) / static_cast<double>(one.bytes));
    releaseGlobalState();
    // With an error code, a failed clean-up does not throw and the verdict is still printed.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    // Work that grows in step with the state doubles, x2.0; the limit of 2.3 leaves room for
    // noise, while quadratic growth, about x4, would miss it.
    bool ok = one.save / one.plainSave <= 5 && one.load / one.plainLoad <= 5 &&
              two.save / one.save <= 2.3 && two.load / one.load <= 2.3;
    // The verdict is only printed: the exit status is 0 either way.
    printf("in-process targets (ratio <= 5, doubling <= 2.3): %s\n", ok ? "met" : "NOT met");
    return 0;
}
