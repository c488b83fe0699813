// Whole sessions measured from outside: each figure starts the program as a user starts it, in a
// fresh process with a script on standard input and standard output in a fresh file, and compares
// it with a plain program (plain_pass) doing the same input and output. The state is generated as
// configuration folders at once, twice and four times its size. The runs of one group of figures
// are taken in turns, round after round (both sides of a ratio, and the sizes of a growth, next
// to each other in time), so that a drift of the shared machine's speed falls on both; a figure
// is the median of ROUNDS rounds. Every run starts with the memory it needs at hand (see
// freeMemoryAtHand). A figure that misses its target prints "NOT met", and the
// program then ends with status 1.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "drafts/StackDraf.hpp"
#include "persistence/configfiles.hpp"
#include "replies/treebalasan.hpp"
#include "threads/listdinutas.hpp"
#include "threads/utas.hpp"
#include "tweets/ADT_Kicauan.hpp"

#ifndef CIPRIK_PROGRAM
#error "CIPRIK_PROGRAM names the program under test"
#endif
#ifndef PLAIN_PROGRAM
#error "PLAIN_PROGRAM names the plain pass"
#endif

namespace {

constexpr int ROUNDS = 21;
constexpr int SCALES[] = {1, 2, 4};
constexpr int USERS = 20;
constexpr int TWEETS = 100000;
constexpr int CHAIN_TWEETS = 100;   // tweets holding one chain of replies each
constexpr int CHAIN_LENGTH = 1000;  // replies in a chain, each answering the one before
constexpr int REPLIES = 200000;     // the rest come two to a tweet
constexpr int DRAFTS = 1000;
constexpr int THREADS = 1000;
constexpr int CONTINUATIONS = 10;
constexpr int SIDE_BY_SIDE = 10000;  // replies to one tweet for BALASAN
constexpr int BALASAN_CALLS = 100;
constexpr int THREAD_PARTS = 2000;  // the thread of CETAK_UTAS
constexpr int CETAK_CALLS = 50;
constexpr int KICAU_CALLS = 200;
constexpr int SPELL_CALLS = 2000;
constexpr const char* MISSPELLED = "QWERTYUIOPASDFGH";  // 16 characters, near no keyword
constexpr const char* HASH =
    "$y$j75$XlXLhRJ3uNnRr03vhkj/8/$LSaHG3YFCyZZehdcVzRuFz4jOqjX/T5Jpe.FadaVDV/";  // "rahasia"

void fail(const std::string& what) {
    fprintf(stderr, "bench_session: %s\n", what.c_str());
    exit(1);
}

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

FILE* create(const std::string& path) {
    FILE* f = fopen(path.c_str(), "w");
    if (f == nullptr)
        fail("cannot write " + path);
    return f;
}

std::string slurp(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        fail("cannot read " + path);
    char buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

void spit(const std::string& path, const std::string& content) {
    FILE* f = create(path);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
}

void fresh(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
}

std::string stamp(long k) {
    char buf[32];
    snprintf(buf, sizeof buf, "%02ld/%02ld/%04ld %02ld:%02ld:%02ld", 1 + k % 28, 1 + k % 12,
             2020 + k % 10, k % 24, k % 60, (k / 60) % 60);
    return buf;
}

std::string user(long i) {
    return "pengguna_" + std::to_string(i % USERS);
}

// Every third user is private; users 2k and 2k+1 are friends.
void writeUsers(const std::string& dir) {
    FILE* f = create(dir + "/pengguna.config");
    fprintf(f, "%d\n", USERS);
    for (int i = 0; i < USERS; i++) {
        fprintf(f, "%s\n%s\nBio pengguna %d\n0812000%d\n\n%s\n", user(i).c_str(), HASH, i, i,
                i % 3 == 0 ? "Privat" : "Publik");
        for (int r = 0; r < 5; r++) fputs("R * R * R * R * R *\n", f);
    }
    for (int i = 0; i < USERS; i++) {
        for (int j = 0; j < USERS; j++)
            fprintf(f, j == 0 ? "%d" : " %d", i == j || i / 2 == j / 2 ? 1 : 0);
        fputc('\n', f);
    }
    fputs("0\n", f);
    fclose(f);
}

// One tweet in fifty holds a line end, so the escapes are read too.
void writeTweets(FILE* f, long n) {
    fprintf(f, "%ld\n", n);
    for (long k = 1; k <= n; k++) {
        fprintf(f,
                "%ld\nKicauan nomor %ld tentang hari yang cerah sekali di kota%s yang ramai\n%ld\n",
                k, k, k % 50 == 0 ? "\\n" : "", k % 50);
        fprintf(f, "%s\n%s\n", user(k).c_str(), stamp(k).c_str());
    }
}

void writeReply(FILE* f, int parent, int id, long t, long j) {
    fprintf(f, "%d %d\nBalasan %ld untuk kicauan ini, terima kasih sudah berbagi\n%s\n%s\n", parent,
            id, j, user(t + j).c_str(), stamp(t + j).c_str());
}

// The folder of the load and save figures, `scale` times over (users stay at 20).
void writeFolder(const std::string& dir, int scale) {
    fresh(dir);
    writeUsers(dir);
    long tweets = static_cast<long>(TWEETS) * scale;
    FILE* f = create(dir + "/kicauan.config");
    writeTweets(f, tweets);
    fclose(f);

    long chains = static_cast<long>(CHAIN_TWEETS) * scale;
    long pairs = (static_cast<long>(REPLIES) * scale - chains * CHAIN_LENGTH) / 2;
    f = create(dir + "/balasan.config");
    fprintf(f, "%ld\n", chains + pairs);
    for (long t = 1; t <= chains + pairs; t++) {
        int length = t <= chains ? CHAIN_LENGTH : 2;
        fprintf(f, "%ld\n%d\n", t, length);
        for (int j = 0; j < length; j++)
            writeReply(f, t <= chains ? (j == 0 ? -1 : j) : -1, j + 1, t, j);
    }
    fclose(f);

    f = create(dir + "/draf.config");
    long drafts = static_cast<long>(DRAFTS) * scale;
    fprintf(f, "%d\n", USERS);
    for (int u = 0; u < USERS; u++) {
        long mine = drafts / USERS;
        fprintf(f, "%s %ld\n", user(u).c_str(), mine);
        for (long d = 0; d < mine; d++)
            fprintf(f, "Draf ke-%ld yang belum terbit\n%s\n", d, stamp(d + u).c_str());
    }
    fclose(f);

    f = create(dir + "/utas.config");
    long threads = static_cast<long>(THREADS) * scale;
    fprintf(f, "%ld\n", threads);
    for (long u = 0; u < threads; u++) {
        long m = tweets - u;
        fprintf(f, "%ld\n%d\n", m, CONTINUATIONS);
        for (int c = 1; c <= CONTINUATIONS; c++)
            fprintf(f, "Sambungan %d dari utas ini\n%s\n%s\n", c, user(m).c_str(),
                    stamp(u + c).c_str());
    }
    fclose(f);
}

// One tweet of user 1 with `replies` replies to it side by side, by all twenty users in turn.
void writeReplyFolder(const std::string& dir, int replies) {
    fresh(dir);
    writeUsers(dir);
    FILE* f = create(dir + "/kicauan.config");
    writeTweets(f, 1);
    fclose(f);
    f = create(dir + "/balasan.config");
    fprintf(f, "1\n1\n%d\n", replies);
    for (int j = 0; j < replies; j++) writeReply(f, -1, j + 1, 1, j);
    fclose(f);
    spit(dir + "/draf.config", "0\n");
    spit(dir + "/utas.config", "0\n");
}

// One thread of `parts` parts (the tweet and its continuations) on a tweet of user 1.
void writeThreadFolder(const std::string& dir, int parts) {
    fresh(dir);
    writeUsers(dir);
    FILE* f = create(dir + "/kicauan.config");
    writeTweets(f, 1);
    fclose(f);
    spit(dir + "/balasan.config", "0\n");
    spit(dir + "/draf.config", "0\n");
    f = create(dir + "/utas.config");
    fprintf(f, "1\n1\n%d\n", parts - 1);
    for (int c = 1; c < parts; c++)
        fprintf(f, "Sambungan %d dari utas yang panjang ini, bagian demi bagian\n%s\n%s\n", c,
                user(1).c_str(), stamp(c).c_str());
    fclose(f);
}

struct Run {
    double seconds;
    long long peakBytes;
};

// The largest peak of a run in this part of the benchmark (reset by newPart).
long long largestPeak = 0;

void newPart() {
    largestPeak = 0;
}

// Most of a large load's time is the kernel handing out fresh pages, and what that costs depends
// on where they come from. On a virtual machine whose kernel hands free memory back to its host,
// a page freed a moment ago is at hand, and one freed seconds ago has gone to the host and costs
// about ten times as much. Without a step between the runs, each run would find at hand what the
// run before it freed: a small load all of its memory, a large one a part of it, and the growth
// figures would measure the order of the runs. So before each run, outside its time, the
// benchmark takes and frees a quarter more memory than the largest run of the part has used:
// every run, of any size and on either side of a ratio, starts as on a machine that keeps its
// memory, with what it needs at hand.
void freeMemoryAtHand() {
    size_t bytes = static_cast<size_t>(largestPeak + largestPeak / 4);
    if (bytes == 0)
        return;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return;
    // Huge pages, as the program asks for them: the kernel's compacting for them is done here.
    madvise(p, bytes, MADV_HUGEPAGE);
    for (size_t k = 0; k < bytes; k += 4096) static_cast<volatile char*>(p)[k] = 1;
    munmap(p, bytes);
}

// Runs argv with standard input from `in` and standard output into a fresh file `out`.
Run run(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    fflush(stdout);
    // The output of the run before goes first: dropping a large file costs time of its own.
    unlink(out.c_str());
    freeMemoryAtHand();
    double start = now();
    pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        int i = open(in.c_str(), O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open("/dev/null", O_WRONLY);
        if (i < 0 || o < 0 || e < 0)
            _exit(126);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status;
    rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid)
        fail("cannot wait");
    double seconds = now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("a run failed: " + args[0] + " " + (args.size() > 1 ? args[1] : ""));
    Run r{seconds, static_cast<long long>(usage.ru_maxrss) * 1024};
    largestPeak = std::max(largestPeak, r.peakBytes);
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string scratch;

std::string ciprik() {
    return CIPRIK_PROGRAM;
}

std::string file(const std::string& name, const std::string& content) {
    std::string path = scratch + "/" + name;
    spit(path, content);
    return path;
}

// The console output of one session, to be printed by the plain pass.
std::string sessionOutput(const std::string& name, const std::string& input) {
    std::string in = file(name + ".probe.in", input);
    std::string out = scratch + "/" + name + ".probe.out";
    run({ciprik()}, in, out);
    return slurp(out);
}

// A session that repeats one step k times prints head + unit * k + tail; head and tail are what
// the session prints without the step, split where the step's output goes.
struct Split {
    std::string head, unit, tail;
};

Split splitRepeated(const std::string& name, const std::string& start, const std::string& step,
                    const std::string& end) {
    std::string zero = sessionOutput(name + "0", start + end);
    std::string one = sessionOutput(name + "1", start + step + end);
    if (one.size() <= zero.size())
        fail("the step of " + name + " prints nothing");
    size_t p = 0;
    while (p < zero.size() && zero[p] == one[p]) p++;
    size_t unit = one.size() - zero.size();
    return Split{zero.substr(0, p), one.substr(p, unit), zero.substr(p)};
}

std::string repeat(const std::string& s, int k) {
    std::string r;
    for (int i = 0; i < k; i++) r += s;
    return r;
}

std::vector<std::string> configFiles(const std::string& dir) {
    std::vector<std::string> v;
    for (const ConfigFileEntry& c : CONFIG_FILES) v.push_back(configPath(dir, c.file));
    return v;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One process of a group: its program and arguments, its standard input, and what must be done
// before it outside its time (a save needs its folder empty). Every run of a side prints the same
// bytes; a side with a `twin` must print what the twin prints.
struct Side {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    std::string twin;
    std::string clean;  // a folder made empty before each run, or ""
    std::vector<double> seconds;
    std::vector<double> peak;
};

// A group of sides, run in turns for ROUNDS rounds.
class Group {
  public:
    // Adds a side; returns its index.
    int add(const std::string& name, std::vector<std::string> args, const std::string& input,
            const std::string& twin = "", const std::string& clean = "") {
        Side s{name, std::move(args), file(name + ".in", input), twin, clean, {}, {}};
        sides_.push_back(s);
        return static_cast<int>(sides_.size()) - 1;
    }
    void runAll() {
        for (int r = 0; r < ROUNDS; r++) {
            // Each round in an order of its own, the same in every run of the benchmark, so that no
            // side always runs just after the same one: a large save leaves the kernel writing
            // back and compacting memory, which slows whatever comes next.
            std::vector<size_t> order(sides_.size());
            for (size_t k = 0; k < order.size(); k++) order[k] = k;
            std::mt19937 shuffle(static_cast<unsigned>(r + 1));
            std::shuffle(order.begin(), order.end(), shuffle);
            for (size_t k : order) {
                Side& s = sides_[k];
                if (!s.clean.empty())
                    fresh(s.clean);
                Run x = run(s.args, s.input, out(s));
                s.seconds.push_back(x.seconds);
                s.peak.push_back(static_cast<double>(x.peakBytes));
            }
        }
        for (const Side& s : sides_)
            if (!s.twin.empty() && slurp(out(s)) != slurp(scratch + "/" + s.twin + ".out"))
                fail("the plain pass " + s.name + " does not print what " + s.twin + " prints");
    }
    const Side& operator[](int i) const { return sides_[static_cast<size_t>(i)]; }

  private:
    static std::string out(const Side& s) { return scratch + "/" + s.name + ".out"; }
    std::vector<Side> sides_;
};

// The median over the rounds of f(round).
template <typename F>
double overRounds(F f) {
    std::vector<double> v;
    for (int r = 0; r < ROUNDS; r++) v.push_back(f(static_cast<size_t>(r)));
    return median(v);
}

// The bytes of the records that a loaded state holds: every tweet, reply node, draft node and
// thread node, and the slots of the tweet list, reply table and thread list that are in use.
long long recordBytes(int scale) {
    long long tweets = static_cast<long long>(TWEETS) * scale;
    long long replies = static_cast<long long>(REPLIES) * scale;
    long long drafts = static_cast<long long>(DRAFTS / USERS) * USERS * scale;
    long long threads = static_cast<long long>(THREADS) * scale;
    return tweets * static_cast<long long>(sizeof(Kicauan) + sizeof(Tree)) +
           replies * static_cast<long long>(sizeof(TreeNode)) +
           drafts * static_cast<long long>(sizeof(NodeDraf)) +
           threads * (CONTINUATIONS + 1) * static_cast<long long>(sizeof(NodeKicauanUtas)) +
           threads * static_cast<long long>(sizeof(ListUtas));
}

bool allMet = true;

// One figure: what it compares, the two values, the measure and its target, which it must not
// pass.
// A measure that is not above 0 comes from differences that the machine's noise swallowed: it
// proves nothing, so it is not met either.
void figure(const char* what, const char* value, double measure, double target) {
    bool measured = measure > 0;
    bool met = measured && measure <= target;
    allMet = allMet && met;
    printf("  %-58s %-34s %6.2f (target <= %.2f: %s)\n", what, value, measure, target,
           met        ? "met"
           : measured ? "NOT met"
                      : "NOT met, too noisy to tell");
}

std::string ms(double seconds) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.1f ms", seconds * 1e3);
    return buf;
}

std::string us(double seconds) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.1f us", seconds * 1e6);
    return buf;
}

std::string mb(double bytes) {
    char buf[64];
    snprintf(buf, sizeof buf, "%.1f MB", bytes / 1e6);
    return buf;
}

std::string against(const std::string& a, const std::string& b) {
    return a + " / " + b;
}

// Load, save and memory at x1, x2, x4, with the growth of each from xN/2 to xN.
void loadAndSave(const std::string& empty) {
    Group g;
    struct Ids {
        int load, plainRead, save, plainSave;
        long long folder;
    };
    std::vector<Ids> ids;
    std::string none = file("none", "");
    int start = g.add("startup", {ciprik()}, empty + ";\nTUTUP_PROGRAM;\n");
    for (int scale : SCALES) {
        std::string s = std::to_string(scale);
        std::string dir = scratch + "/data" + s;
        std::string dest = scratch + "/salinan" + s;
        writeFolder(dir, scale);
        fresh(dest);
        std::string loadIn = dir + ";\nTUTUP_PROGRAM;\n";
        std::string saveIn = dir + ";\nSIMPAN " + dest + ";\nTUTUP_PROGRAM;\n";
        std::string head = file("load" + s + ".head", sessionOutput("load" + s, loadIn));
        std::string saveHead = file("save" + s + ".head", sessionOutput("save" + s, saveIn));
        fresh(dest);
        Ids i;
        i.folder = folderBytes(dir);
        i.load = g.add("load" + s, {ciprik()}, loadIn);
        i.plainRead =
            g.add("read" + s, concat({PLAIN_PROGRAM, "read", head, none}, configFiles(dir)), loadIn,
                  "load" + s);
        i.save = g.add("save" + s, {ciprik()}, saveIn, "", dest);
        i.plainSave = g.add("write" + s,
                            concat({PLAIN_PROGRAM, "save", saveHead, none, dest}, configFiles(dir)),
                            saveIn, "save" + s, dest);
        ids.push_back(i);
    }
    g.runAll();

    double emptyPeak = median(g[start].peak);
    printf(
        "Load, save and memory; the plain passes read every byte of the five files (getc) and "
        "write them (fwrite, fsync of each file and of the folder):\n");
    for (size_t k = 0; k < ids.size(); k++) {
        const Ids& i = ids[k];
        int scale = SCALES[k];
        printf(" x%d: folder %s, records %s\n", scale, mb(static_cast<double>(i.folder)).c_str(),
               mb(static_cast<double>(recordBytes(scale))).c_str());
        double load = median(g[i.load].seconds), read = median(g[i.plainRead].seconds);
        figure(
            "start + MUAT + TUTUP_PROGRAM / plain read", against(ms(load), ms(read)).c_str(),
            overRounds([&](size_t r) { return g[i.load].seconds[r] / g[i.plainRead].seconds[r]; }),
            2.5);
        auto saveOf = [&](const Ids& x, size_t r) {
            return g[x.save].seconds[r] - g[x.load].seconds[r];
        };
        auto plainSaveOf = [&](const Ids& x, size_t r) {
            return g[x.plainSave].seconds[r] - g[x.plainRead].seconds[r];
        };
        double save = overRounds([&](size_t r) { return saveOf(i, r); });
        double write = overRounds([&](size_t r) { return plainSaveOf(i, r); });
        figure("SIMPAN (a session with it less one without) / plain write",
               against(ms(save), ms(write)).c_str(), save / write, 1.5);
        double peak = median(g[i.load].peak);
        printf("  %-58s %-34s %6.2f (no target: the records are fixed-size)\n",
               "peak memory after the load / folder bytes",
               against(mb(peak), mb(static_cast<double>(i.folder))).c_str(),
               peak / static_cast<double>(i.folder));
        double records = static_cast<double>(recordBytes(scale)) + emptyPeak;
        figure("peak memory / (records + an empty session's peak)",
               against(mb(peak), mb(records)).c_str(), peak / records, 1.15);
        if (k == 0)
            continue;
        const Ids& h = ids[k - 1];
        std::string label =
            "x" + std::to_string(scale) + " against x" + std::to_string(SCALES[k - 1]);
        figure(("load time, " + label).c_str(), "",
               overRounds([&](size_t r) { return g[i.load].seconds[r] / g[h.load].seconds[r]; }),
               2.1);
        figure(("save time, " + label).c_str(), "",
               overRounds([&](size_t r) { return saveOf(i, r) / saveOf(h, r); }), 2.1);
        figure(("peak memory, " + label).c_str(), "",
               overRounds([&](size_t r) { return g[i.load].peak[r] / g[h.load].peak[r]; }), 2.1);
    }
    printf(
        " an empty session's peak (the program, its libraries and the pages of the fixed "
        "arrays it touches): %s\n",
        mb(emptyPeak).c_str());
}

// 200 KICAU in a session that loads the folder and logs in, against the same session without.
void kicau() {
    printf("200 KICAU in a session that loads the folder and logs in, against that session:\n");
    Group g;
    struct Ids {
        int without, with;
    };
    std::vector<Ids> ids;
    std::vector<int> scales = {1, 4};
    for (int scale : scales) {
        std::string s = std::to_string(scale);
        std::string dir = scratch + "/data" + s;
        std::string start = dir + ";\nMASUK;\npengguna_1;\nrahasia;\n";
        std::string steps;
        for (int k = 0; k < KICAU_CALLS; k++)
            steps += "KICAU;\nKicauan baru nomor " + std::to_string(k) + " dari sesi ini;\n";
        Ids i;
        i.without = g.add("login" + s, {ciprik()}, start + "TUTUP_PROGRAM;\n");
        i.with = g.add("kicau" + s, {ciprik()}, start + steps + "TUTUP_PROGRAM;\n");
        ids.push_back(i);
    }
    g.runAll();
    for (size_t k = 0; k < ids.size(); k++) {
        const Ids& i = ids[k];
        std::string x = "x" + std::to_string(scales[k]);
        double a = median(g[i.with].seconds), b = median(g[i.without].seconds);
        figure((x + ": session with them / without").c_str(), against(ms(a), ms(b)).c_str(),
               overRounds([&](size_t r) { return g[i.with].seconds[r] / g[i.without].seconds[r]; }),
               1.05);
        // The list's pages are huge pages where the kernel gives them: memory grows 2 MB at a time.
        double tweets = static_cast<double>(KICAU_CALLS) * static_cast<double>(sizeof(Kicauan));
        // A rise below nothing is the noise of the two peaks.
        double rise = std::max(
            0.0, overRounds([&](size_t r) { return g[i.with].peak[r] - g[i.without].peak[r]; }));
        double added = rise / (tweets + 4e6);
        printf("  %-58s %-34s %6.2f (target <= 1.00: %s)\n",
               (x + ": peak memory they add / (their records + 4 MB)").c_str(),
               against(mb(rise), mb(tweets + 4e6)).c_str(), added, added <= 1 ? "met" : "NOT met");
        allMet = allMet && added <= 1;
    }
}

// A step repeated `calls` times in a session, against a plain pass that writes the bytes of each
// call with one fwrite, to a fresh file: the sessions with and without the steps, and the plain
// passes for both, next to each other in each round; the figure is the ratio of the increments.
void repeated(const char* what, const std::string& name, const std::string& start,
              const std::string& step, int calls, double target) {
    newPart();
    Split p = splitRepeated(name, start, step, "TUTUP_PROGRAM;\n");
    std::string h = file(name + ".head", p.head);
    std::string t = file(name + ".tail", p.tail);
    std::string u = file(name + ".unit", p.unit);
    Group g;
    std::string without = start + "TUTUP_PROGRAM;\n";
    std::string with = start + repeat(step, calls) + "TUTUP_PROGRAM;\n";
    int c0 = g.add(name + "0", {ciprik()}, without);
    int p0 = g.add(name + "0plain", {PLAIN_PROGRAM, "print", h, t, u, "0"}, without, name + "0");
    int cK = g.add(name + "K", {ciprik()}, with);
    int pK = g.add(name + "Kplain", {PLAIN_PROGRAM, "print", h, t, u, std::to_string(calls)}, with,
                   name + "K");
    g.runAll();
    double c = overRounds([&](size_t r) { return g[cK].seconds[r] - g[c0].seconds[r]; }) / calls;
    double q = overRounds([&](size_t r) { return g[pK].seconds[r] - g[p0].seconds[r]; }) / calls;
    figure(what, against(c < 1e-3 ? us(c) : ms(c), q < 1e-3 ? us(q) : ms(q)).c_str(), c / q,
           target);
}

}  // namespace

int main(int argc, char** argv) {
    // `bench_session --folder DIR [SCALE]` only writes the folders of the figures at x1 (or at
    // that scale), for a profiler.
    if ((argc == 3 || argc == 4) && strcmp(argv[1], "--folder") == 0) {
        writeFolder(argv[2], argc == 4 ? atoi(argv[3]) : 1);
        writeReplyFolder(std::string(argv[2]) + "_balasan", SIDE_BY_SIDE);
        writeThreadFolder(std::string(argv[2]) + "_utas", THREAD_PARTS);
        return 0;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ciprik_session_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        fail("cannot make a scratch folder");
    scratch = buf.data();

    printf(
        "Sessions from outside, %s against plain_pass, median of %d rounds; before each run a "
        "quarter more memory than the largest run of its part uses is taken and freed, so that "
        "every run finds what it needs at hand:\n"
        "  state x1: %d users, %d tweets, %d replies (%d chains of %d), %d drafts, %d threads of "
        "%d; x2 and x4 multiply all but the users\n"
        "  a tweet costs %zu bytes (its record %zu, its reply-table slot %zu); a reply %zu bytes "
        "(its node, without an allocator header)\n",
        "ciprik", ROUNDS, USERS, TWEETS, REPLIES, CHAIN_TWEETS, CHAIN_LENGTH, DRAFTS, THREADS,
        1 + CONTINUATIONS, sizeof(Kicauan) + sizeof(Tree), sizeof(Kicauan), sizeof(Tree),
        sizeof(TreeNode));
    std::string empty = scratch + "/kosong";
    fresh(empty);
    loadAndSave(empty);
    kicau();

    puts("Printing, a call against writing its bytes with one fwrite, to a fresh file:");
    std::string flat = scratch + "/balasan";
    writeReplyFolder(flat, SIDE_BY_SIDE);
    repeated("BALASAN, 10,000 replies side by side / one fwrite", "balasan",
             flat + ";\nMASUK;\npengguna_1;\nrahasia;\n", "BALASAN 1;\n", BALASAN_CALLS, 3);
    std::string thread = scratch + "/utas";
    writeThreadFolder(thread, THREAD_PARTS);
    repeated("CETAK_UTAS, a thread of 2,000 parts / one fwrite", "utas",
             thread + ";\nMASUK;\npengguna_1;\nrahasia;\n", "CETAK_UTAS 1;\n", CETAK_CALLS, 3);

    puts("The prompt, without a state:");
    newPart();
    std::string start = empty + ";\n";
    std::string word = std::string(MISSPELLED) + ";\n";
    Split w = splitRepeated("spell", start, word, "");
    std::string wh = file("spell.head", w.head);
    std::string wt = file("spell.tail", w.tail);
    {
        Group g;
        int c0 = g.add("spell0", {ciprik()}, start);
        int p0 = g.add("spell0plain", {PLAIN_PROGRAM, "spell", wh, wt}, start, "spell0");
        int cK = g.add("spellK", {ciprik()}, start + repeat(word, SPELL_CALLS));
        int pK = g.add("spellKplain", {PLAIN_PROGRAM, "spell", wh, wt},
                       start + repeat(word, SPELL_CALLS), "spellK");
        std::string head = file("empty.head", sessionOutput("empty", start));
        int e = g.add("empty", {ciprik()}, start);
        int ep =
            g.add("emptyplain", {PLAIN_PROGRAM, "write", head, file("none", "")}, start, "empty");
        g.runAll();
        double c =
            overRounds([&](size_t r) { return g[cK].seconds[r] - g[c0].seconds[r]; }) / SPELL_CALLS;
        double q =
            overRounds([&](size_t r) { return g[pK].seconds[r] - g[p0].seconds[r]; }) / SPELL_CALLS;
        figure("a misspelled 16-character command / the plain distance",
               against(us(c), us(q)).c_str(), c / q, 3);
        figure("start-up to the first >>> , empty folder / writing its bytes",
               against(ms(median(g[e].seconds)), ms(median(g[ep].seconds))).c_str(),
               overRounds([&](size_t r) { return g[e].seconds[r] / g[ep].seconds[r]; }), 2);
    }

    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    printf("%s\n", allMet ? "Every target met." : "Some targets NOT met.");
    return allMet ? 0 : 1;
}
