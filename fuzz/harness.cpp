#include "harness.hpp"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "persistence/load.hpp"
#include "replies/treebalasan.hpp"
#include "shell/commandloop.hpp"
#include "shell/globalvar.hpp"
#include "shell/state.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"

#ifndef CIPRIK_FUZZ_STATE_DIR
#error "CIPRIK_FUZZ_STATE_DIR names the committed sample folder"
#endif

namespace fuzz {

namespace {

std::string scratchRoot;  // holds work/ (the working directory) and the stdin file
std::string workDir;
std::string stdinPath;
std::vector<std::string> sample;
int startDir = -1;  // where the process started: input files named relative to it stay readable

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

void removeScratchAtExit() {
    if (!scratchRoot.empty())
        removeTree(scratchRoot);
}

Word toWord(const char* s) {
    return stringToWord(s, static_cast<int>(strlen(s)));
}

template <typename F>
bool callMuat(F f, Word folder) {
    if constexpr (std::is_void_v<decltype(f(folder))>) {
        f(folder);
        return true;
    } else {
        return f(folder);
    }
}

}  // namespace

[[noreturn]] void fail(const char* what, const std::string& detail) {
    fflush(stdout);
    fprintf(stderr, "\n==fuzz harness== %s\n", what);
    if (!detail.empty())
        fprintf(stderr, "%s\n", detail.c_str());
    abort();
}

bool writeFile(const std::string& path, const std::string& content) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = fwrite(content.data(), 1, content.size(), f) == content.size();
    return fclose(f) == 0 && ok;
}

bool readFile(const std::string& path, std::string* content) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    content->clear();
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) content->append(buf, n);
    fclose(f);
    return true;
}

bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void removeTree(const std::string& path) {
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void enterScratch() {
    if (chdir(workDir.c_str()) != 0)
        fail("cannot enter the scratch directory", workDir);
}

void leaveScratch() {
    if (fchdir(startDir) != 0)
        fail("cannot go back to the starting directory");
}

void wipeScratch() {
    removeTree(workDir);
    if (mkdir(workDir.c_str(), 0700) != 0)
        fail("cannot recreate the scratch directory", workDir);
    enterScratch();
}

void initProcess() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ciprik-fuzz-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr)
        fail("mkdtemp failed", pattern);
    scratchRoot = buf.data();
    workDir = scratchRoot + "/work";
    stdinPath = scratchRoot + "/stdin";
    atexit(removeScratchAtExit);
    startDir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startDir < 0)
        fail("cannot open the starting directory");
    if (mkdir(workDir.c_str(), 0700) != 0)
        fail("cannot make the scratch directory", workDir);

    std::string dir = CIPRIK_FUZZ_STATE_DIR;
    for (const char* name : CONFIG_FILES) {
        std::string content;
        if (!readFile(dir + "/" + name, &content))
            fail("sample state missing", dir + "/" + name);
        sample.push_back(content);
    }

    if (getenv("CIPRIK_FUZZ_SHOW_OUTPUT") == nullptr &&
        freopen("/dev/null", "w", stdout) == nullptr)
        fail("cannot mute stdout");
    initGlobalState();
    initializeKeyWords();
}

const std::vector<std::string>& sampleFiles() {
    return sample;
}

bool muat(const char* folder) {
    return callMuat(MUAT, toWord(folder));
}

void simpan(const char* folder) {
    SIMPAN(toWord(folder));
}

namespace {

// A copy of the loaded sample state, from which each input's state is rebuilt: a load copies
// every global twice (some 20 MB), which would cost most of the time of a short input.
struct Captured {
    StateSnapshot state;
    std::string digest;
};
Captured* captured = nullptr;

Tree cloneTree(Tree t) {
    if (t == nullptr)
        return nullptr;
    // Iterative: a tree may be a long chain.
    Tree root = nullptr;
    std::vector<std::pair<Tree, Tree*>> todo{{t, &root}};
    while (!todo.empty()) {
        auto [from, into] = todo.back();
        todo.pop_back();
        Tree n = static_cast<Tree>(malloc(sizeof(TreeNode)));
        if (n == nullptr)
            fail("out of memory");
        n->info = from->info;
        n->left = nullptr;
        n->right = nullptr;
        *into = n;
        if (from->right != nullptr)
            todo.push_back({from->right, &n->right});
        if (from->left != nullptr)
            todo.push_back({from->left, &n->left});
    }
    return root;
}

StackDraf cloneStack(StackDraf s) {
    StackDraf head = nullptr;
    StackDraf* into = &head;
    for (; s != nullptr; s = s->next) {
        NodeDraf* n = static_cast<NodeDraf*>(malloc(sizeof(NodeDraf)));
        if (n == nullptr)
            fail("out of memory");
        n->info = s->info;
        n->next = nullptr;
        *into = n;
        into = &n->next;
    }
    return head;
}

ListUtas cloneUtas(ListUtas u) {
    ListUtas head = nullptr;
    ListUtas* into = &head;
    for (; u != nullptr; u = u->next) {
        NodeKicauanUtas* n = static_cast<NodeKicauanUtas*>(malloc(sizeof(NodeKicauanUtas)));
        if (n == nullptr)
            fail("out of memory");
        n->info = u->info;
        n->next = nullptr;
        *into = n;
        into = &n->next;
    }
    return head;
}

template <typename T>
T* cloneBuffer(const T* buffer, int count) {
    if (buffer == nullptr)
        return nullptr;
    T* out = static_cast<T*>(malloc(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1)));
    if (out == nullptr)
        fail("out of memory");
    memcpy(static_cast<void*>(out), buffer, sizeof(T) * static_cast<size_t>(count));
    return out;
}

// Copies the heap parts of the given lists (the records themselves are copied by the caller).
void cloneParts(ListDinKicauan* tweets, ListBalasan* replies, ListStatik* users,
                ListDinUtas* threads) {
    tweets->buffer = cloneBuffer(tweets->buffer, tweets->capacity);
    Tree* r = cloneBuffer(replies->buffer, replies->capacity);
    for (int i = 0; r != nullptr && i < replies->capacity; i++) r[i] = cloneTree(r[i]);
    replies->buffer = r;
    for (int i = 0; i < users->nEff; i++)
        users->contents[i].draf = cloneStack(users->contents[i].draf);
    ListUtas* u = cloneBuffer(threads->buffer, threads->capacity);
    for (int i = 0; u != nullptr && i < threads->neff; i++) u[i] = cloneUtas(u[i]);
    threads->buffer = u;
}

// The graph and the queues hold copies of user records; their draft links follow the users.
void relinkUserCopies() {
    auto relink = [](Pengguna* p) {
        p->draf = nullptr;
        for (int i = 0; i < dataPengguna.nEff; i++) {
            const Word& n = dataPengguna.contents[i].nama;
            if (n.length == p->nama.length && memcmp(n.chars, p->nama.chars, n.length) == 0) {
                p->draf = dataPengguna.contents[i].draf;
                return;
            }
        }
    };
    for (int i = 0; i < dataTeman.nPengguna && i < 20; i++) relink(&dataTeman.pengguna[i]);
    for (int i = 0; i < dataTeman.nEdge && i < MAX_EDGE; i++) {
        relink(&dataTeman.edges[i].pengguna1);
        relink(&dataTeman.edges[i].pengguna2);
    }
    for (FriendReqQueue& q : dataFriendRequest.queues) {
        if (q.idxHead < 0)
            continue;
        for (int i = q.idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
            relink(&q.buffer[i].pengguna);
            if (i == q.idxTail)
                break;
        }
    }
}

void capture() {
    captured = new Captured;
    StateSnapshot& c = captured->state;
    copyStateTo(&c);
    cloneParts(&c.tweets, &c.replies, &c.users, &c.threads);
    captured->digest = stateDigest();
}

void restore() {
    releaseGlobalState();
    const StateSnapshot& c = captured->state;
    ListKicauanData = c.tweets;
    CURRENT_ID_KICAUAN = c.currentIdKicauan;
    ListBalasanData = c.replies;
    dataPengguna = c.users;
    banyakPengguna = c.banyakPengguna;
    // The graph and the queues are large records of which the sample uses a few entries; only
    // those are copied (the digest check after the first load proves the copy whole).
    dataFriendRequest.nQueue = c.requests.nQueue;
    for (int q = 0; q < FRIEND_REQ_CAP; q++) {
        const FriendReqQueue& from = c.requests.queues[q];
        FriendReqQueue& to = dataFriendRequest.queues[q];
        to.idxHead = from.idxHead;
        to.idxTail = from.idxTail;
        if (from.idxHead < 0)
            continue;
        for (int i = from.idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
            to.buffer[i] = from.buffer[i];
            if (i == from.idxTail)
                break;
        }
    }
    dataTeman.nPengguna = c.graf.nPengguna;
    dataTeman.nEdge = c.graf.nEdge;
    for (int i = 0; i < c.graf.nPengguna; i++) dataTeman.pengguna[i] = c.graf.pengguna[i];
    for (int i = 0; i < c.graf.nEdge; i++) dataTeman.edges[i] = c.graf.edges[i];
    matrixPertemanan = c.mTeman;
    matrixPermintaan = c.mPermintaan;
    JUMLAH_KICAUAN_DENGAN_BALASAN = c.jumlahKicauanDenganBalasan;
    BanyakPenggunaDenganDraf = c.banyakPenggunaDenganDraf;
    lDinUtas = c.threads;
    IDUtas = c.idUtas;
    cloneParts(&ListKicauanData, &ListBalasanData, &dataPengguna, &lDinUtas);
    relinkUserCopies();
}

}  // namespace

void loadSample(const char* name) {
    mkdir(name, 0700);
    for (int i = 0; i < 5; i++) {
        if (!writeFile(std::string(name) + "/" + CONFIG_FILES[i], sample[i]))
            fail("cannot write the sample state");
    }
    static const bool realLoad = getenv("CIPRIK_FUZZ_REAL_LOAD") != nullptr;
    if (captured != nullptr && !realLoad) {
        restore();
        return;
    }
    releaseGlobalState();
    if (!muat(name))
        fail("the sample state does not load");
    if (captured == nullptr) {
        capture();
        // The copy must be the loaded state itself, or no input could be judged by it.
        restore();
        std::string again = stateDigest();
        if (again != captured->digest)
            fail("the copy of the sample state differs from the loaded one",
                 "--- loaded\n" + captured->digest + "--- copy\n" + again);
    }
}

void feedStdin(const uint8_t* data, size_t size) {
    if (!writeFile(stdinPath, std::string(reinterpret_cast<const char*>(data), size)))
        fail("cannot write the stdin file");
    if (freopen(stdinPath.c_str(), "r", stdin) == nullptr)
        fail("cannot reopen stdin");
    resetInputEnded();
    currentChar = '\0';
    EOP = false;
    EndWord = false;
    currentWord.length = 0;
}

std::string guardFolders(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    for (const char* keyword : {"SIMPAN", "MUAT"}) {
        size_t len = strlen(keyword);
        for (size_t pos = s.find(keyword); pos != std::string::npos;
             pos = s.find(keyword, pos + 1)) {
            // The folder is read only when a blank ends the command word.
            size_t k = pos + len;
            if (k >= s.size() || s[k] != ' ')
                continue;
            while (k < s.size() && (s[k] == ' ' || s[k] == '\n')) k++;
            size_t start = k;
            while (k < s.size() && s[k] != ' ' && s[k] != ';') k++;
            std::string folder = s.substr(start, k - start);
            if (folder.empty())
                continue;
            if (folder[0] == '/')
                s[start] = '_';
            if (folder.find("..") != std::string::npos) {
                for (size_t i = start; i < k; i++)
                    if (s[i] == '.')
                        s[i] = '_';
            }
        }
    }
    return s;
}

std::string boundInputs(const std::string& script, int maxInputs) {
    int seen = 0;
    for (size_t i = 0; i < script.size(); i++) {
        if (script[i] == ';' && ++seen == maxInputs)
            return script.substr(0, i + 1);
    }
    return script;
}

namespace {

struct Digest {
    std::string out;

    void num(const char* tag, long v) {
        out += tag;
        out += '=';
        out += std::to_string(v);
        out += ' ';
    }
    void word(const char* tag, const Word& w) {
        out += tag;
        if (w.length < 0 || w.length > NMax) {
            out += "=<bad length " + std::to_string(w.length) + "> ";
            return;
        }
        out += '[';
        out += std::to_string(w.length);
        out += ':';
        out.append(w.chars, static_cast<size_t>(w.length));
        out += "] ";
    }
    void when(const DATETIME& d) {
        num("d", d.day);
        num("m", d.month);
        num("y", d.year);
        num("H", d.time.hour);
        num("M", d.time.minute);
        num("S", d.time.second);
    }
    void line() { out += '\n'; }
};

void digestTree(Digest& d, Tree root) {
    // Preorder with a mark of which links exist gives the shape; chains may be long, so no
    // recursion.
    std::vector<Tree> todo;
    if (root != nullptr)
        todo.push_back(root);
    while (!todo.empty()) {
        Tree t = todo.back();
        todo.pop_back();
        d.num("  reply", t->info.id);
        d.num("parent", t->info.parentId);
        d.word("author", t->info.author);
        d.when(t->info.datetime);
        d.word("text", t->info.text);
        d.num("L", t->left != nullptr);
        d.num("R", t->right != nullptr);
        d.line();
        if (t->right != nullptr)
            todo.push_back(t->right);
        if (t->left != nullptr)
            todo.push_back(t->left);
    }
}

void digestUser(Digest& d, const Pengguna& p) {
    d.word("nama", p.nama);
    d.word("sandi", p.kataSandi);
    d.word("bio", p.bio);
    d.word("hp", p.noHP);
    d.word("weton", p.weton);
    d.num("jenis", p.jenisAkun);
    d.line();
    for (int r = 0; r < PROFIL_ROWS; r++)
        for (int c = 0; c < PROFIL_COLS; c++) d.word("", p.fotoProfil.contents[r][c]);
    d.line();
    for (NodeDraf* n = p.draf; n != nullptr; n = n->next) {
        d.word("  draf", n->info.text);
        d.when(n->info.datetime);
        d.line();
    }
}

template <typename M>
void digestMatrix(Digest& d, const char* tag, const M& m, int rowCap, int colCap) {
    d.num(tag, m.rowEff);
    d.num("cols", m.colEff);
    d.line();
    for (int i = 0; i < m.rowEff && i < rowCap; i++) {
        for (int j = 0; j < m.colEff && j < colCap; j++) d.num("", m.contents[i][j]);
        d.line();
    }
}

}  // namespace

std::string stateDigest() {
    Digest d;
    d.num("tweets.neff", ListKicauanData.neff);
    d.num("capacity", ListKicauanData.capacity);
    d.num("CURRENT_ID_KICAUAN", CURRENT_ID_KICAUAN);
    d.line();
    if (ListKicauanData.buffer != nullptr) {
        for (int i = 1; i <= ListKicauanData.neff && i < ListKicauanData.capacity; i++) {
            const Kicauan& k = ListKicauanData.buffer[i];
            d.num("tweet", i);
            d.word("author", k.author);
            d.when(k.datetime);
            d.word("text", k.text);
            d.num("likes", k.likes);
            d.num("counter", k.replyCounter);
            d.line();
        }
    }
    d.num("replies.capacity", ListBalasanData.capacity);
    d.num("JUMLAH_KICAUAN_DENGAN_BALASAN", JUMLAH_KICAUAN_DENGAN_BALASAN);
    d.line();
    if (ListBalasanData.buffer != nullptr) {
        for (int i = 0; i < ListBalasanData.capacity; i++) {
            if (ListBalasanData.buffer[i] == nullptr)
                continue;
            d.num("slot", i);
            d.line();
            digestTree(d, ListBalasanData.buffer[i]);
        }
    }

    d.num("users.nEff", dataPengguna.nEff);
    d.num("banyakPengguna", banyakPengguna);
    d.num("BanyakPenggunaDenganDraf", BanyakPenggunaDenganDraf);
    d.line();
    for (int i = 0; i < dataPengguna.nEff && i < MAX_PENGGUNA; i++)
        digestUser(d, dataPengguna.contents[i]);
    d.num("isLoggedIn", isLoggedIn);
    if (isLoggedIn)
        d.word("current", currentPengguna.nama);
    d.line();

    digestMatrix(d, "pertemanan", matrixPertemanan, MATRIX_CAP, MATRIX_CAP);
    digestMatrix(d, "permintaan", matrixPermintaan, REQUEST_ROWS_CAP, REQUEST_COLS);

    d.num("graf.nPengguna", dataTeman.nPengguna);
    d.num("nEdge", dataTeman.nEdge);
    d.line();
    for (int i = 0; i < dataTeman.nPengguna && i < 20; i++) d.word("v", dataTeman.pengguna[i].nama);
    d.line();
    for (int i = 0; i < dataTeman.nEdge && i < MAX_EDGE; i++) {
        d.word("e", dataTeman.edges[i].pengguna1.nama);
        d.word("", dataTeman.edges[i].pengguna2.nama);
        d.line();
    }

    d.num("nQueue", dataFriendRequest.nQueue);
    d.line();
    for (int q = 0; q < FRIEND_REQ_CAP; q++) {
        const FriendReqQueue& fq = dataFriendRequest.queues[q];
        d.num("queue", q);
        d.num("head", fq.idxHead);
        d.num("tail", fq.idxTail);
        if (fq.idxHead >= 0 && fq.idxHead < FRIEND_REQ_CAP && fq.idxTail >= 0 &&
            fq.idxTail < FRIEND_REQ_CAP) {
            for (int i = fq.idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
                d.word("from", fq.buffer[i].pengguna.nama);
                d.num("prio", fq.buffer[i].prioritas);
                if (i == fq.idxTail)
                    break;
            }
        }
        d.line();
    }

    d.num("threads.neff", lDinUtas.neff);
    d.num("capacity", lDinUtas.capacity);
    d.num("IDUtas", IDUtas);
    d.line();
    if (lDinUtas.buffer != nullptr) {
        for (int i = 0; i < lDinUtas.neff && i < lDinUtas.capacity; i++) {
            d.num("thread", i + 1);
            d.line();
            for (NodeKicauanUtas* n = lDinUtas.buffer[i]; n != nullptr; n = n->next) {
                d.num("  id", n->info.idUtas);
                d.num("kicau", n->info.idKicau);
                d.word("author", n->info.author);
                d.when(n->info.datetime);
                d.word("text", n->info.text);
                d.line();
            }
        }
    }
    return d.out;
}

std::string folderFiles(const std::string& folder, bool* complete) {
    std::string all;
    if (complete != nullptr)
        *complete = true;
    for (const char* name : CONFIG_FILES) {
        std::string content;
        if (!readFile(folder + "/" + name, &content)) {
            content = "<missing>\n";
            if (complete != nullptr)
                *complete = false;
        }
        all += "--- ";
        all += name;
        all += "\n";
        all += content;
    }
    return all;
}

void runScriptOnSample(const uint8_t* data, size_t size, int maxInputs) {
    wipeScratch();
    loadSample("sample");
    std::string script = boundInputs(guardFolders(data, size), maxInputs);
    feedStdin(reinterpret_cast<const uint8_t*>(script.data()), script.size());
    runCommandLoop();
}

}  // namespace fuzz
