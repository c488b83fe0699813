// The program the kill test drives:
//   save_helper generate DIR TWEETS SEED   builds a large state in memory and saves it into DIR
//   save_helper copy SRC DST               loads SRC and saves it into DST
//   save_helper files                      prints the names of a folder's files, one a line
// Exit status: 0 done, 3 the load was refused, 4 the save reported a failure, 2 bad usage.
// While `copy` saves, it can be killed with SIGKILL:
//   KILL_AFTER_US=N   N microseconds after the save starts (by a helper thread);
//   KILL_AT_STEP=K    just before the K-th file-system step of the save (an fsync, fdatasync,
//                     rename or unlink, in a folder or not), so that every gap between two
//                     steps is hit exactly.
//   COUNT_STEPS=1     prints "steps S micros T" of the save on standard error.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>

#include "friends/graf_teman.hpp"
#include "persistence/configfiles.hpp"
#include "persistence/load.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "text/wordoperations.hpp"
#include "threads/listdinutas.hpp"
#include "users/pengguna.hpp"
#include "users/profil.hpp"

namespace {

std::atomic<bool> countingSteps{false};
std::atomic<long> steps{0};
long killAtStep = 0;

void step() {
    if (!countingSteps.load())
        return;
    long n = ++steps;
    if (killAtStep > 0 && n == killAtStep)
        kill(getpid(), SIGKILL);
}

template <typename F>
F real(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr)
        abort();
    return reinterpret_cast<F>(f);
}

}  // namespace

// The file-system steps of a save, counted on their way to the C library.
extern "C" int fsync(int fd) {
    static auto f = real<int (*)(int)>("fsync");
    step();
    return f(fd);
}
extern "C" int fdatasync(int fd) {
    static auto f = real<int (*)(int)>("fdatasync");
    step();
    return f(fd);
}
extern "C" int rename(const char* from, const char* to) noexcept {
    static auto f = real<int (*)(const char*, const char*)>("rename");
    step();
    return f(from, to);
}
extern "C" int unlink(const char* path) noexcept {
    static auto f = real<int (*)(const char*)>("unlink");
    step();
    return f(path);
}
extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    static auto f = real<int (*)(int, const char*, int, const char*)>("renameat");
    step();
    return f(fromDir, from, toDir, to);
}
extern "C" int unlinkat(int dir, const char* name, int flags) noexcept {
    static auto f = real<int (*)(int, const char*, int)>("unlinkat");
    step();
    return f(dir, name, flags);
}

namespace {

Word W(const std::string& s) {
    return stringToWord(s.data(), static_cast<int>(s.size() > NMax ? NMax : s.size()));
}

template <typename F>
bool callBool(F f, Word folder) {
    if constexpr (std::is_void_v<decltype(f(folder))>) {
        f(folder);
        return true;
    } else {
        return f(folder);
    }
}

const char* const HASH =
    "$y$j75$XlXLhRJ3uNnRr03vhkj/8/$LSaHG3YFCyZZehdcVzRuFz4jOqjX/T5Jpe.FadaVDV/";

struct Rng {
    unsigned long long s;
    unsigned next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(s >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<unsigned>(n)); }
};

DATETIME stamp(Rng& r) {
    DATETIME d;
    CreateDATETIME(&d, 1 + r.below(28), 1 + r.below(12), 2020 + r.below(8), r.below(24),
                   r.below(60), r.below(60));
    return d;
}

std::string text(Rng& r, const char* kind, int n) {
    return std::string(kind) + " " + std::to_string(n) + " nomor " + std::to_string(r.next()) +
           " dari keadaan besar";
}

// 20 users (every third private), friendships, a few pending requests, `tweets` tweets, two
// replies on every fourth tweet and a chain of 300 on the first, drafts, and one thread of five
// continuations per hundred tweets.
void buildLargeState(int tweets, unsigned seed) {
    Rng r{seed * 2654435761ULL + 1};
    releaseGlobalState();
    if (!buildEmptyLoadedState())
        abort();
    // Room for every tweet at once: growing by the list's own steps would copy it each time.
    expandListBalas(&ListBalasanData, tweets);
    expandListKicau(&ListKicauanData, tweets);

    const int users = 20;
    for (int i = 0; i < users; i++) {
        FotoProfil foto;
        createProfilDefault(&foto);
        StackDraf draf;
        CreateStackDraf(&draf);
        InsertPengguna(CreatePengguna(W("pengguna" + std::to_string(i)), W(HASH),
                                      W(text(r, "bio", i)), W(std::to_string(8120000 + i)),
                                      W("Pahing"), i % 3 == 0 ? 1 : 0, foto, draf));
    }
    for (int i = 0; i < users; i++)
        for (int j = i + 1; j < users; j++)
            if (r.below(3) == 0)
                TambahPertemanan(&dataTeman, dataPengguna.contents[i], dataPengguna.contents[j]);
    for (int k = 0; k < 6; k++) {
        int to = r.below(users);
        int from = r.below(users);
        if (to == from ||
            isTeman(&dataTeman, dataPengguna.contents[to], dataPengguna.contents[from]))
            continue;
        bool already = false;
        FriendReqQueue* q = &dataFriendRequest.queues[to];
        if (!isEmptyFriendReq(q)) {
            for (int i = q->idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
                if (isSameWord(q->buffer[i].pengguna.nama, dataPengguna.contents[from].nama))
                    already = true;
                if (i == q->idxTail)
                    break;
            }
        }
        if (already)
            continue;
        Request req;
        newRequest(&req, BanyakTeman(&dataTeman, dataPengguna.contents[from]),
                   dataPengguna.contents[from]);
        SendFriendRequest(dataFriendRequest.queues, to, req);
    }

    for (int t = 1; t <= tweets; t++) {
        Kicauan k;
        const Pengguna& author = dataPengguna.contents[t % users];
        CreateKicauan(&k, r.below(50), author.nama, stamp(r), W(text(r, "kicauan", t)));
        insertLastKicau(&ListKicauanData, k);
    }
    auto reply = [&r](int t, int parent, int n) -> Tree {
        Kicauan* k = &ListKicauanData.buffer[t];
        Balasan b = CreateBalasan(k, parent, dataPengguna.contents[(t + n) % users].nama, stamp(r),
                                  W(text(r, "balasan", n)));
        Tree* slot = &ListBalasanData.buffer[t];
        if (*slot == nullptr)
            JUMLAH_KICAUAN_DENGAN_BALASAN++;
        if (parent == -1) {
            insertSiblingLast(slot, b);
            Tree last = *slot;
            while (last->right != nullptr) last = last->right;
            return last;
        }
        Tree p = searchTree(*slot, parent);
        insertChild(&p, b);
        return p->left;
    };
    for (int t = 4; t <= tweets; t += 4) {
        reply(t, -1, 1);
        reply(t, 1, 2);
    }
    if (tweets >= 1) {
        Tree last = reply(1, -1, 0);
        for (int n = 1; n < 300; n++) {
            Balasan b = CreateBalasan(&ListKicauanData.buffer[1], last->info.id,
                                      dataPengguna.contents[n % users].nama, stamp(r),
                                      W(text(r, "rantai", n)));
            insertChild(&last, b);
            last = last->left;
        }
    }

    for (int i = 0; i < users; i += 2)
        for (int d = 0; d < 10; d++)
            SimpanDraf(&dataPengguna.contents[i].draf, CreateDraf(W(text(r, "draf", d)), stamp(r)));

    for (int t = 1; t + 100 <= tweets; t += 100) {
        const Kicauan& main = ListKicauanData.buffer[t];
        ListUtas u;
        CreateListUtas(&u);
        int id = IDUtas + 1;
        insertFirstUtas(&u, createKicauanUtas(id, t, main.author, main.datetime, main.text));
        for (int c = 0; c < 5; c++)
            insertLastUtas(&u,
                           createKicauanUtas(id, -1, main.author, stamp(r), W(text(r, "utas", c))));
        insertLastListDinUtas(&lDinUtas, u);
        IDUtas = id;
    }
}

int usage() {
    fputs("usage: save_helper generate DIR TWEETS SEED | copy SRC DST | files\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The scripts check the files of a folder by the same table as the program.
    if (argc == 2 && strcmp(argv[1], "files") == 0) {
        for (const ConfigFileEntry& c : CONFIG_FILES) puts(c.name);
        return 0;
    }
    if (argc < 4)
        return usage();
    std::string mode = argv[1];
    if (freopen("/dev/null", "w", stdout) == nullptr)
        return 2;
    initGlobalState();

    if (mode == "generate" && argc == 5) {
        buildLargeState(atoi(argv[3]), static_cast<unsigned>(atoi(argv[4])));
        bool ok = callBool(SIMPAN, W(argv[2]));
        releaseGlobalState();
        return ok ? 0 : 4;
    }
    if (mode != "copy" || argc != 4)
        return usage();

    if (!callBool(MUAT, W(argv[2]))) {
        releaseGlobalState();
        return 3;
    }
    if (const char* s = getenv("KILL_AT_STEP"))
        killAtStep = atol(s);
    if (const char* s = getenv("KILL_AFTER_US")) {
        long us = atol(s);
        std::thread([us] {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            kill(getpid(), SIGKILL);
        }).detach();
    }
    auto start = std::chrono::steady_clock::now();
    countingSteps = true;
    bool ok = callBool(SIMPAN, W(argv[3]));
    countingSteps = false;
    long micros = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    if (getenv("COUNT_STEPS") != nullptr)
        fprintf(stderr, "steps %ld micros %ld\n", steps.load(), micros);
    releaseGlobalState();
    return ok ? 0 : 4;
}
