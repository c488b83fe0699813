// The check a session at a terminal makes for unsaved changes (before it ends, and at each load
// and save that it remembers), on a state four times the benchmark's sample: it must not grow with
// the state.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replies/ADT_Balasan.hpp"
#include "replies/treebalasan.hpp"
#include "shell/unsavedchanges.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "state/statechange.hpp"
#include "text/wordoperations.hpp"
#include "threads/listdinutas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/pengguna.hpp"
#include "users/profil.hpp"

namespace {

// The scale multiplies tweets, and replies with them, but not users: 100000 * 4 gives 400000
// tweets and 800000 replies, still by 20 users.
constexpr int SCALE = 4;
constexpr int TWEETS = 100000 * SCALE;
constexpr int REPLIES_PER_TWEET = 2;
constexpr int USERS = 20;
constexpr int RUNS = 1000;
// Held against the slowest single call, not a mean, and strictly: a worst call of exactly 10 ms
// misses it.
constexpr double TARGET_MS = 10.0;

Word text(const std::string& s) {
    return stringToWord(s.data(), static_cast<int>(s.size()));
}

void fail(const char* what) {
    fprintf(stderr, "bench_changecheck: %s\n", what);
    exit(1);
}

void buildLargeState() {
    // Whatever the global state holds goes first, because the three lists are created afresh
    // below.
    releaseGlobalState();
    // Sized at once, as a load of such a folder sizes them.
    if (!CreateListDinKicauan(&ListKicauanData, TWEETS + 2) ||
        !CreateListBalasan(&ListBalasanData, ListKicauanData.capacity) ||
        !CreateListDinUtas(&lDinUtas, LOADED_THREAD_SLOTS))
        fail("no memory");
    FotoProfil* foto = static_cast<FotoProfil*>(malloc(sizeof(FotoProfil)));
    if (foto == nullptr)
        fail("no memory");
    createProfilDefault(foto);
    Word none;
    none.length = 0;
    for (int u = 0; u < USERS; u++) {
        StackDraf drafts;
        CreateStackDraf(&drafts);
        // The longest name, "pengguna19", takes 10 characters and the terminator, so 16 bytes are
        // enough.
        char name[16];
        snprintf(name, sizeof name, "pengguna%d", u);
        InsertPengguna(
            CreatePengguna(text(name), text("$y$sandi"), none, none, none, 0, *foto, drafts));
    }
    free(foto);
    DATETIME when;
    CreateDATETIME(&when, 1, 1, 2026, 12, 0, 0);
    // Counting starts at 1 because the body uses k as the index of the tweet just appended, in the
    // tweet list and in the reply table alike.
    for (int k = 1; k <= TWEETS; k++) {
        Kicauan t;
        CreateKicauan(&t, 0, dataPengguna.contents[k % USERS].nama, when,
                      text("kicauan " + std::to_string(k)));
        if (!insertLastKicau(&ListKicauanData, t))
            fail("no memory");
        for (int r = 0; r < REPLIES_PER_TWEET; r++) {
            // Parent -1 makes this an answer to the tweet itself. Authors rotate with r: tweet 19
            // is answered by users 19 and 0.
            Balasan b =
                CreateBalasan(&ListKicauanData.buffer[k], -1,
                              dataPengguna.contents[(k + r) % USERS].nama, when, text("balasan"));
            if (!insertSiblingLast(&ListBalasanData.buffer[k], b))
                fail("no memory");
        }
        // Counts tweets that have replies, not replies, so it rises once per tweet.
        JUMLAH_KICAUAN_DENGAN_BALASAN++;
    }
}

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The worst time of one call of step over RUNS calls, in milliseconds.
template <typename Step>
double worstMs(Step step) {
    double worst = 0;
    // Each call is timed alone, so one slow call among the 1000 shows up instead of vanishing in
    // an average.
    for (int i = 0; i < RUNS; i++) {
        double start = nowMs();
        step();
        double took = nowMs() - start;
        if (took > worst)
            worst = took;
    }
    return worst;
}

bool report(const char* what, double ms) {
    bool met = ms < TARGET_MS;
    printf("  %-40s worst %.4f ms of %d (target < %.0f ms: %s)\n", what, ms, RUNS, TARGET_MS,
           met ? "met" : "NOT met");
    return met;
}

}  // namespace

int main() {
    buildLargeState();
    printf("Change check at a terminal: %dx the sample state (%d tweets, %d replies, %d users)\n",
           SCALE, TWEETS, TWEETS * REPLIES_PER_TWEET, USERS);
    // The volatile store keeps the compiler from dropping the calls whose result is otherwise
    // unused.
    volatile bool sink = false;
    rememberSavedState();
    bool met = report("after a load or a save", worstMs([] { rememberSavedState(); }));
    // report stands left of && so that its line is printed even when an earlier target was missed.
    met = report("unsaved changes? (none)", worstMs([&] { sink = hasUnsavedChanges(); })) && met;
    // Must come after the "none" measurement and before the "one" measurement, which expects a
    // change to be pending.
    noteStateChange();
    met = report("unsaved changes? (one)", worstMs([&] { sink = hasUnsavedChanges(); })) && met;
    // sink still holds the answer of the last timed call, made after noteStateChange, so false
    // here means the change went unnoticed.
    if (!sink)
        fail("a change was not seen");
    releaseGlobalState();
    return met ? 0 : 1;
}
