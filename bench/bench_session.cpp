// Whole sessions measured from outside: each figure starts the program as a user starts it, in a
// fresh process with a script on standard input and standard output in a file, and compares it
// with a plain program (plain_pass) doing the same input and output in the same run. The state
// is generated as configuration folders, once and twice its size, so that the growth shows.
// Every figure is a median of PAIRS runs of each side, taken in turns.
#include <fcntl.h>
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
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "drafts/StackDraf.hpp"
#include "persistence/configfiles.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "threads/utas.hpp"
#include "tweets/ADT_Kicauan.hpp"

#ifndef CIPRIK_PROGRAM
#error "CIPRIK_PROGRAM names the program under test"
#endif
#ifndef PLAIN_PROGRAM
#error "PLAIN_PROGRAM names the plain pass"
#endif

namespace {

constexpr int PAIRS = 11;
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

struct Run {
    double seconds;
    long long peakBytes;
};

// Runs argv with standard input from `in` and standard output into `out`.
Run run(const std::vector<std::string>& args, const std::string& in, const std::string& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    fflush(stdout);
    // The output of the run before goes first: dropping a large file costs time of its own.
    unlink(out.c_str());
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
    return Run{seconds, static_cast<long long>(usage.ru_maxrss) * 1024};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string scratch;

std::string ciprik() {
    return CIPRIK_PROGRAM;
}

// The two sides of one figure: a CipRik session and its plain pass, PAIRS times each in turns.
// `before` runs ahead of every run, outside the time (a save needs its folder empty).
struct Sides {
    double ciprik, plain;
    long long peak;
};

template <typename Before>
Sides measure(const std::string& name, const std::string& input, std::vector<std::string> plain,
              Before before) {
    std::string in = scratch + "/" + name + ".in";
    std::string outC = scratch + "/" + name + ".ciprik.out";
    std::string outP = scratch + "/" + name + ".plain.out";
    spit(in, input);
    std::vector<double> c, p, peak;
    for (int r = 0; r < PAIRS; r++) {
        before();
        Run a = run({ciprik()}, in, outC);
        before();
        Run b = run(plain, in, outP);
        c.push_back(a.seconds);
        peak.push_back(static_cast<double>(a.peakBytes));
        p.push_back(b.seconds);
    }
    if (slurp(outC) != slurp(outP))
        fail("the plain pass of " + name + " does not print what the session prints");
    return Sides{median(c), median(p), static_cast<long long>(median(peak))};
}

Sides measure(const std::string& name, const std::string& input, std::vector<std::string> plain) {
    return measure(name, input, plain, [] {});
}

// What a step adds: sessions without it and with it `steps` times, run next to each other on both
// sides, PAIRS times; the figure is the median of the differences, per step.
struct Increment {
    double ciprik, plain;
};

template <typename Before>
Increment measureIncrement(const std::string& name, const std::string& without,
                           const std::vector<std::string>& plainWithout, const std::string& with,
                           const std::vector<std::string>& plainWith, int steps, Before before) {
    std::string in0 = scratch + "/" + name + "_0.in";
    std::string inK = scratch + "/" + name + "_k.in";
    spit(in0, without);
    spit(inK, with);
    std::string outC = scratch + "/" + name + ".ciprik.out";
    std::string outP = scratch + "/" + name + ".plain.out";
    std::vector<double> c, p;
    for (int r = 0; r < PAIRS; r++) {
        before();
        double c0 = run({ciprik()}, in0, outC).seconds;
        before();
        double p0 = run(plainWithout, in0, outP).seconds;
        before();
        double cK = run({ciprik()}, inK, outC).seconds;
        before();
        double pK = run(plainWith, inK, outP).seconds;
        c.push_back((cK - c0) / steps);
        p.push_back((pK - p0) / steps);
    }
    if (slurp(outC) != slurp(outP))
        fail("the plain pass of " + name + " does not print what the session prints");
    return Increment{median(c), median(p)};
}

// The console output of one session, to be printed by the plain pass.
std::string sessionOutput(const std::string& name, const std::string& input) {
    std::string in = scratch + "/" + name + ".probe.in";
    std::string out = scratch + "/" + name + ".probe.out";
    spit(in, input);
    run({ciprik()}, in, out);
    return slurp(out);
}

std::string file(const std::string& name, const std::string& content) {
    std::string path = scratch + "/" + name;
    spit(path, content);
    return path;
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

long long fixedGlobalBytes() {
    return static_cast<long long>(sizeof(dataPengguna) + sizeof(currentPengguna) +
                                  sizeof(dataFriendRequest) + sizeof(dataTeman) +
                                  sizeof(matrixPertemanan) + sizeof(matrixPermintaan) +
                                  sizeof(currentWord) + sizeof(currentBaris) + sizeof(KeyWords));
}

// The bytes of the records that a loaded state holds: every tweet, reply node, draft node and
// thread node, the slots of the tweet list, reply table and thread list that are in use, and the
// fixed globals (the user table, the friend graph, the request queues, the matrices and the
// scanners), counted whole.
long long recordBytes(int scale) {
    long long tweets = static_cast<long long>(TWEETS) * scale;
    long long replies = static_cast<long long>(REPLIES) * scale;
    long long drafts = static_cast<long long>(DRAFTS / USERS) * USERS * scale;
    long long threads = static_cast<long long>(THREADS) * scale;
    long long fixed = fixedGlobalBytes();
    return tweets * static_cast<long long>(sizeof(Kicauan) + sizeof(Tree)) +
           replies * static_cast<long long>(sizeof(TreeNode)) +
           drafts * static_cast<long long>(sizeof(NodeDraf)) +
           threads * (CONTINUATIONS + 1) * static_cast<long long>(sizeof(NodeKicauanUtas)) +
           threads * static_cast<long long>(sizeof(ListUtas)) + fixed;
}

struct Figures {
    Sides load, empty;
    Increment save, balasan, spell;
    long long folder, records;
};

// The suggestion and the start-up do not depend on the state: they are measured once.
Figures measureScale(int scale) {
    Figures f{};
    std::string s = std::to_string(scale);
    std::string dir = scratch + "/data" + s;
    std::string dest = scratch + "/salinan" + s;
    std::string flat = scratch + "/balasan" + s;
    std::string empty = scratch + "/kosong";
    writeFolder(dir, scale);
    writeReplyFolder(flat, SIDE_BY_SIDE * scale);
    fresh(empty);
    f.folder = folderBytes(dir);
    f.records = recordBytes(scale);
    std::string none = file("none", "");

    std::string input = dir + ";\nTUTUP_PROGRAM;\n";
    std::string head = file("load" + s + ".head", sessionOutput("load" + s, input));
    f.load =
        measure("load" + s, input, concat({PLAIN_PROGRAM, "read", head, none}, configFiles(dir)));

    auto clear = [&] { fresh(dest); };
    std::string loadInput = input;
    input = dir + ";\nSIMPAN " + dest + ";\nTUTUP_PROGRAM;\n";
    clear();
    std::string saveHead = file("save" + s + ".head", sessionOutput("save" + s, input));
    f.save = measureIncrement(
        "save" + s, loadInput, concat({PLAIN_PROGRAM, "read", head, none}, configFiles(dir)), input,
        concat({PLAIN_PROGRAM, "save", saveHead, none, dest}, configFiles(dir)), 1, clear);

    std::string start = flat + ";\nMASUK;\npengguna_1;\nrahasia;\n";
    Split b = splitRepeated("balasan" + s, start, "BALASAN 1;\n", "TUTUP_PROGRAM;\n");
    std::string bh = file("balasan" + s + ".head", b.head);
    std::string bt = file("balasan" + s + ".tail", b.tail);
    std::string bu = file("balasan" + s + ".unit", b.unit);
    f.balasan = measureIncrement(
        "balasan" + s, start + "TUTUP_PROGRAM;\n", {PLAIN_PROGRAM, "print", bh, bt, bu, "0"},
        start + repeat("BALASAN 1;\n", BALASAN_CALLS) + "TUTUP_PROGRAM;\n",
        {PLAIN_PROGRAM, "print", bh, bt, bu, std::to_string(BALASAN_CALLS)}, BALASAN_CALLS, [] {});

    if (scale != 1)
        return f;
    start = empty + ";\n";
    std::string word = std::string(MISSPELLED) + ";\n";
    Split w = splitRepeated("spell" + s, start, word, "");
    std::string wh = file("spell" + s + ".head", w.head);
    std::string wt = file("spell" + s + ".tail", w.tail);
    f.spell = measureIncrement("spell", start, {PLAIN_PROGRAM, "spell", wh, wt},
                               start + repeat(word, SPELL_CALLS), {PLAIN_PROGRAM, "spell", wh, wt},
                               SPELL_CALLS, [] {});

    head = file("empty.head", sessionOutput("empty", start));
    f.empty = measure("empty" + s, start, {PLAIN_PROGRAM, "write", head, none});
    return f;
}

struct Ratio {
    const char* measure;
    double ciprik, plain;  // seconds, or bytes for memory
    double target;
    const char* unit;
};

void printRatio(const Ratio& r, const Ratio* twice) {
    double ratio = r.ciprik / r.plain;
    bool met = ratio <= r.target;
    const char* scaleUnit = strcmp(r.unit, "MB") == 0 ? "MB" : r.unit;
    double k = strcmp(r.unit, "ms") == 0 ? 1e3 : strcmp(r.unit, "us") == 0 ? 1e6 : 1e-6;
    printf("  %-44s %9.2f %s  plain %9.2f %s  ratio %5.2f (target <= %.2f: %s)", r.measure,
           r.ciprik * k, scaleUnit, r.plain * k, scaleUnit, ratio, r.target,
           met ? "met" : "NOT met");
    if (twice != nullptr) {
        double growth = twice->ciprik / r.ciprik;
        printf("  x2 state: x%.2f (%s)", growth, growth <= 2.1 ? "met" : "NOT met");
    }
    putchar('\n');
}

std::vector<Ratio> ratios(const Figures& f) {
    return {
        {"start + MUAT + TUTUP_PROGRAM", f.load.ciprik, f.load.plain, 4, "ms"},
        {"SIMPAN elsewhere (increment over the load)", f.save.ciprik, f.save.plain, 1.5, "ms"},
        {"BALASAN, replies side by side (a call)", f.balasan.ciprik, f.balasan.plain, 3, "ms"},
        {"a misspelled 16-character command (a call)", f.spell.ciprik, f.spell.plain, 3, "us"},
        {"start-up to the first >>> , empty folder", f.empty.ciprik, f.empty.plain, 2, "ms"},
        {"peak memory after the load / record bytes", static_cast<double>(f.load.peak),
         static_cast<double>(f.records), 1.15, "MB"},
    };
}

}  // namespace

int main(int argc, char** argv) {
    // `bench_session --folder DIR` only writes the folder of the x1 figures, for a profiler.
    if (argc == 3 && strcmp(argv[1], "--folder") == 0) {
        writeFolder(argv[2], 1);
        writeReplyFolder(std::string(argv[2]) + "_balasan", SIDE_BY_SIDE);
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
        "Sessions from outside, %s against plain_pass, median of %d runs each:\n"
        "  state x1: %d users, %d tweets, %d replies (%d chains of %d), %d drafts, %d threads of "
        "%d; BALASAN on %d replies side by side; x2 doubles all but the users\n",
        "ciprik", PAIRS, USERS, TWEETS, REPLIES, CHAIN_TWEETS, CHAIN_LENGTH, DRAFTS, THREADS,
        1 + CONTINUATIONS, SIDE_BY_SIDE);
    Figures one = measureScale(1);
    Figures two = measureScale(2);
    printf("  folder x1 %.1f MB, records x1 %.1f MB; folder x2 %.1f MB, records x2 %.1f MB\n",
           static_cast<double>(one.folder) / 1e6, static_cast<double>(one.records) / 1e6,
           static_cast<double>(two.folder) / 1e6, static_cast<double>(two.records) / 1e6);
    printf(
        "  a tweet costs %zu bytes (its record %zu, its reply-table slot %zu); a reply %zu bytes "
        "(its node, without an allocator header); the fixed globals %.1f MB, counted whole\n",
        sizeof(Kicauan) + sizeof(Tree), sizeof(Kicauan), sizeof(Tree), sizeof(TreeNode),
        static_cast<double>(fixedGlobalBytes()) / 1e6);
    std::vector<Ratio> r1 = ratios(one), r2 = ratios(two);
    puts("x1:");
    for (size_t i = 0; i < r1.size(); i++) {
        // Start-up and the suggestion do not depend on the state.
        bool grows = i != 3 && i != 4;
        printRatio(r1[i], grows ? &r2[i] : nullptr);
    }
    puts("x2:");
    for (size_t i = 0; i < r2.size(); i++)
        if (i != 3 && i != 4)
            printRatio(r2[i], nullptr);

    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
