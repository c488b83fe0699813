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

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

void removeScratchAtExit() {
    if (!scratchRoot.empty()) removeTree(scratchRoot);
}

Word toWord(const char* s) { return stringToWord(s, static_cast<int>(strlen(s))); }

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
    if (!detail.empty()) fprintf(stderr, "%s\n", detail.c_str());
    abort();
}

bool writeFile(const std::string& path, const std::string& content) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = fwrite(content.data(), 1, content.size(), f) == content.size();
    return fclose(f) == 0 && ok;
}

bool readFile(const std::string& path, std::string* content) {
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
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

void wipeScratch() {
    removeTree(workDir);
    if (mkdir(workDir.c_str(), 0700) != 0) fail("cannot recreate the scratch directory", workDir);
    if (chdir(workDir.c_str()) != 0) fail("cannot enter the scratch directory", workDir);
}

void initProcess() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/ciprik-fuzz-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) fail("mkdtemp failed", pattern);
    scratchRoot = buf.data();
    workDir = scratchRoot + "/work";
    stdinPath = scratchRoot + "/stdin";
    atexit(removeScratchAtExit);
    wipeScratch();

    std::string dir = CIPRIK_FUZZ_STATE_DIR;
    for (const char* name : CONFIG_FILES) {
        std::string content;
        if (!readFile(dir + "/" + name, &content)) fail("sample state missing", dir + "/" + name);
        sample.push_back(content);
    }

    if (getenv("CIPRIK_FUZZ_SHOW_OUTPUT") == nullptr && freopen("/dev/null", "w", stdout) == nullptr)
        fail("cannot mute stdout");
    initGlobalState();
    initializeKeyWords();
}

const std::vector<std::string>& sampleFiles() { return sample; }

bool muat(const char* folder) { return callMuat(MUAT, toWord(folder)); }

void simpan(const char* folder) { SIMPAN(toWord(folder)); }

void loadSample(const char* name) {
    mkdir(name, 0700);
    for (int i = 0; i < 5; i++) {
        if (!writeFile(std::string(name) + "/" + CONFIG_FILES[i], sample[i]))
            fail("cannot write the sample state");
    }
    releaseGlobalState();
    if (!muat(name)) fail("the sample state does not load");
}

void feedStdin(const uint8_t* data, size_t size) {
    if (!writeFile(stdinPath, std::string(reinterpret_cast<const char*>(data), size)))
        fail("cannot write the stdin file");
    if (freopen(stdinPath.c_str(), "r", stdin) == nullptr) fail("cannot reopen stdin");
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
        for (size_t pos = s.find(keyword); pos != std::string::npos; pos = s.find(keyword, pos + 1)) {
            // The folder is read only when a blank ends the command word.
            size_t k = pos + len;
            if (k >= s.size() || s[k] != ' ') continue;
            while (k < s.size() && (s[k] == ' ' || s[k] == '\n')) k++;
            size_t start = k;
            while (k < s.size() && s[k] != ' ' && s[k] != ';') k++;
            std::string folder = s.substr(start, k - start);
            if (folder.empty()) continue;
            if (folder[0] == '/') s[start] = '_';
            if (folder.find("..") != std::string::npos) {
                for (size_t i = start; i < k; i++)
                    if (s[i] == '.') s[i] = '_';
            }
        }
    }
    return s;
}

std::string boundInputs(const std::string& script, int maxInputs) {
    int seen = 0;
    for (size_t i = 0; i < script.size(); i++) {
        if (script[i] == ';' && ++seen == maxInputs) return script.substr(0, i + 1);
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
    if (root != nullptr) todo.push_back(root);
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
        if (t->right != nullptr) todo.push_back(t->right);
        if (t->left != nullptr) todo.push_back(t->left);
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
            if (ListBalasanData.buffer[i] == nullptr) continue;
            d.num("slot", i);
            d.line();
            digestTree(d, ListBalasanData.buffer[i]);
        }
    }

    d.num("users.nEff", dataPengguna.nEff);
    d.num("banyakPengguna", banyakPengguna);
    d.num("BanyakPenggunaDenganDraf", BanyakPenggunaDenganDraf);
    d.line();
    for (int i = 0; i < dataPengguna.nEff && i < MAX_PENGGUNA; i++) digestUser(d, dataPengguna.contents[i]);
    d.num("isLoggedIn", isLoggedIn);
    if (isLoggedIn) d.word("current", currentPengguna.nama);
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
                if (i == fq.idxTail) break;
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

}  // namespace fuzz
