#include "harness.hpp"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "persistence/configfiles.hpp"
#include "persistence/load.hpp"
#include "replies/treebalasan.hpp"
#include "shell/commandloop.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "state/globalvar.hpp"
#include "state/nodepool.hpp"
#include "state/state.hpp"
#include "state/statedigest.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"
#include "users/liststatikpengguna.hpp"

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

// Returning 0 whatever remove reports keeps nftw walking; any other value would stop it with the
// rest of the tree still there.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

// Registered after the static strings were constructed, so at exit it runs before their
// destructors and scratchRoot is still valid.
void removeScratchAtExit() {
    if (!scratchRoot.empty())
        removeTree(scratchRoot);
}

Word toWord(const char* s) {
    return stringToWord(s, static_cast<int>(strlen(s)));
}

}  // namespace

// stdout is flushed by hand because abort need not do it. abort also skips the atexit handlers, so
// the scratch files of a failed input stay on disk.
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
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts because buffered bytes may reach the disk, and fail, only here.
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

// FTW_DEPTH visits the contents before their directory, which remove can only delete once empty.
// FTW_PHYS removes a symbolic link itself and does not follow it. A path that does not exist is no
// error here, so callers may clear names that were never used.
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

// The process may be standing in workDir when it is removed, and the new directory of the same
// name is a different one, so it has to be entered again.
void wipeScratch() {
    removeTree(workDir);
    if (mkdir(workDir.c_str(), 0700) != 0)
        fail("cannot recreate the scratch directory", workDir);
    enterScratch();
}

namespace {
// The guard is what keeps a target inside its scratch directory: each process checks it on the
// forms of a command line that reach a folder, before the first input.
void checkGuardFolders() {
    static const struct {
        const char* script;
        const char* guarded;
    } cases[] = {
        {"SIMPAN data;", "SIMPAN data;"},   {"SIMPAN /x;", "SIMPAN _x;"},
        {"SIMPAN\n/x;", "SIMPAN\n_x;"},     {"MUAT\r\n /x;", "MUAT\r\n _x;"},
        {"MUAT\r/x;", "MUAT\r_x;"},         {"MUAT a/../b;", "MUAT a/__/b;"},
        {"SIMPAN\n..\r;", "SIMPAN\n__\r;"},
    };
    for (const auto& c : cases) {
        std::string got =
            guardFolders(reinterpret_cast<const uint8_t*>(c.script), strlen(c.script));
        if (got != c.guarded)
            fail("the folder guard lets a folder outside the scratch directory through", c.script);
    }
}
}  // namespace

void initProcess() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/ciprik-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the XXXXXX, so it needs a writable buffer with its own
    // terminating zero.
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
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        std::string content;
        if (!readFile(configPath(dir, c.file), &content))
            fail("sample state missing", configPath(dir, c.file));
        // Filled in table order but read by loadSample as sample[c.file], so the table must list
        // its entries in the order of that value, starting at 0.
        sample.push_back(content);
    }

    // Any value of the variable, even an empty one, keeps the output. Messages from fail still
    // show when stdout is muted, as they go to stderr.
    if (getenv("CIPRIK_FUZZ_SHOW_OUTPUT") == nullptr &&
        freopen("/dev/null", "w", stdout) == nullptr)
        fail("cannot mute stdout");
    checkGuardFolders();
    initGlobalState();
    initializeKeyWords();
}

bool muat(const char* folder) {
    return MUAT(toWord(folder));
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

// Copies a tree with an explicit stack of pairs: a source node and the link that must point to its
// copy. For a root with two children, the root's copy is stored in root, then each child's copy in
// the left or right field of that copy. Those addresses stay valid while the stack grows because
// each node has its own allocation.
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

// A linked list of nodes with info and next: a draft stack or a thread.
template <typename Node>
Node* cloneList(const Node* from) {
    Node* head = nullptr;
    // into is the address of the link to fill next: first head, then the next field of the latest
    // node. This keeps the order of the list and needs no special case for the first node.
    Node** into = &head;
    for (; from != nullptr; from = from->next) {
        Node* n = static_cast<Node*>(malloc(sizeof(Node)));
        if (n == nullptr)
            fail("out of memory");
        n->info = from->info;
        n->next = nullptr;
        *into = n;
        into = &n->next;
    }
    return head;
}

// The tweet list and the reply table keep their buffers in the node pool's slots, the thread
// list in a malloc block: a copy is made the way its list releases it.
template <typename T>
T* cloneBuffer(const T* buffer, int count, bool pooled) {
    if (buffer == nullptr)
        return nullptr;
    size_t bytes = sizeof(T) * static_cast<size_t>(count > 0 ? count : 1);
    T* out = static_cast<T*>(pooled ? takeSlots(bytes) : malloc(bytes));
    if (out == nullptr)
        fail("out of memory");
    memcpy(static_cast<void*>(out), buffer, sizeof(T) * static_cast<size_t>(count));
    return out;
}

// The heap parts of one part of the state, copied (the record itself is copied by the caller);
// the parts without heap parts need nothing.
void clonePart(ListDinKicauan* tweets) {
    tweets->buffer = cloneBuffer(tweets->buffer, tweets->capacity, true);
}

void clonePart(ListBalasan* replies) {
    Tree* r = cloneBuffer(replies->buffer, replies->capacity, true);
    for (int i = 0; r != nullptr && i < replies->capacity; i++) r[i] = cloneTree(r[i]);
    replies->buffer = r;
}

void clonePart(ListStatik* users) {
    for (int i = 0; i < users->nEff; i++)
        users->contents[i].draf = cloneList(users->contents[i].draf);
}

void clonePart(ListDinUtas* threads) {
    ListUtas* u = cloneBuffer(threads->buffer, threads->capacity, false);
    for (int i = 0; u != nullptr && i < threads->neff; i++) u[i] = cloneList(u[i]);
    threads->buffer = u;
}

// One overload for each part, so that a part added to the state without one does not compile;
// the graph and the queues hold user records, whose draft links relinkUserCopies mends.
void clonePart(FriendRequestList*) {}
void clonePart(GrafTeman*) {}
void clonePart(Matrix*) {}
void clonePart(RequestMatrix*) {}
void clonePart(int*) {}

// The graph and the queues hold copies of user records; their draft links follow the users.
void relinkUserCopies() {
    auto relink = [](Pengguna* p) {
        const Pengguna* owner = getPengguna(p->nama);
        p->draf = owner != nullptr ? owner->draf : nullptr;
    };
    for (int i = 0; i < dataTeman.nPengguna && i < MAX_PENGGUNA; i++)
        relink(&dataTeman.pengguna[i]);
    for (int i = 0; i < dataTeman.nEdge && i < MAX_EDGE; i++) {
        relink(&dataTeman.edges[i].pengguna1);
        relink(&dataTeman.edges[i].pengguna2);
    }
    for (FriendReqQueue& q : dataFriendRequest.queues) {
        if (q.idxHead < 0)
            continue;
        // Walks the ring from head to tail inclusive. With a capacity of 5, head 3 and tail 1, it
        // visits 3, 4, 0 and 1. The end test follows the work so that the tail is relinked too,
        // and a queue of one entry, where head equals tail, is visited once.
        for (int i = q.idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
            relink(&q.buffer[i].pengguna);
            if (i == q.idxTail)
                break;
        }
    }
}

// For each part, the assignment copies the record with its pointers, and clonePart then swaps
// those pointers for copies the snapshot owns. The digest is taken from the live state, giving
// loadSample something to compare a restored copy with.
void capture() {
    captured = new Captured;
    StateSnapshot& c = captured->state;
#define CAPTURE(type, member, global) \
    c.member = global;                \
    clonePart(&c.member);
    SAVED_STATE_PARTS(CAPTURE)
#undef CAPTURE
    captured->digest = stateDigest();
}

// The parts are cloned again, not handed over, so that an input can change or free the live state
// and leave the snapshot whole for the next one. Relinking comes last because it reads the
// restored users.
void restore() {
    releaseGlobalState();
    const StateSnapshot& c = captured->state;
#define RESTORE(type, member, global) \
    copyPartInUse(&global, c.member); \
    clonePart(&global);
    SAVED_STATE_PARTS(RESTORE)
#undef RESTORE
    relinkUserCopies();
}

}  // namespace

void loadSample(const char* name) {
    // The result is not checked because the folder may exist already; if it could not be made,
    // writeFile fails below. The files are written even when the state is then cloned, so a script
    // can still load this folder itself. The name is relative, so the scratch directory must be
    // entered first.
    mkdir(name, 0700);
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        if (!writeFile(configPath(name, c.file), sample[c.file]))
            fail("cannot write the sample state");
    }
    // Read once per process. When set, each call loads through MUAT, though the first still
    // captures and checks the copy.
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
    // The scanner keeps its position in globals. Without this reset, the end of input or a
    // half-read word of the previous script would carry over into this one.
    resetInputEnded();
    currentChar = '\0';
    EOP = false;
    EndWord = false;
    currentWord.length = 0;
}

namespace {
// What ends the command word and separates the words of the command line: a blank or a line end.
bool isCommandSeparator(char c) {
    return c == ' ' || c == '\n' || c == '\r';
}
}  // namespace

// Replaces characters one for one, so the length and the positions found so far stay valid. In
// "MUAT a/../b;" the folder is "a/../b", and its two dots become "a/__/b". Once a name holds "..",
// all its dots are replaced, so "a.b..c" becomes "a_b__c".
std::string guardFolders(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    for (const char* keyword : {"SIMPAN", "MUAT"}) {
        size_t len = strlen(keyword);
        for (size_t pos = s.find(keyword); pos != std::string::npos;
             pos = s.find(keyword, pos + 1)) {
            // The folder is read only when a separator ends the command word.
            size_t k = pos + len;
            // A longer word that merely starts with a keyword, such as "MUATAN", is left alone, as
            // is a keyword at the very end of the input.
            if (k >= s.size() || !isCommandSeparator(s[k]))
                continue;
            while (k < s.size() && isCommandSeparator(s[k])) k++;
            size_t start = k;
            while (k < s.size() && !isCommandSeparator(s[k]) && s[k] != ';') k++;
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

// Cuts just after the semicolon numbered maxInputs: "A;B;C;" with 2 gives "A;B;". A script with
// fewer semicolons comes back whole, and so does any script when maxInputs is 0 or less, since the
// count starts at 1.
std::string boundInputs(const std::string& script, int maxInputs) {
    int seen = 0;
    for (size_t i = 0; i < script.size(); i++) {
        if (script[i] == ';' && ++seen == maxInputs)
            return script.substr(0, i + 1);
    }
    return script;
}

std::string stateDigest() {
    return describeState();
}

// Joins the files in table order under their names, so two folders can be compared as single
// strings. The marker makes a missing file differ from an empty one; complete may be null when the
// caller does not need to know.
std::string folderFiles(const std::string& folder, bool* complete) {
    std::string all;
    if (complete != nullptr)
        *complete = true;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        std::string content;
        if (!readFile(configPath(folder, c.file), &content)) {
            content = "<missing>\n";
            if (complete != nullptr)
                *complete = false;
        }
        all += "--- ";
        all += c.name;
        all += "\n";
        all += content;
    }
    return all;
}

// Returns with the scratch directory still current and the resulting state still live, so that a
// caller can save or inspect it before cleaning up.
void runScriptOnSample(const uint8_t* data, size_t size, int maxInputs) {
    wipeScratch();
    loadSample("sample");
    std::string script = boundInputs(guardFolders(data, size), maxInputs);
    feedStdin(reinterpret_cast<const uint8_t*>(script.data()), script.size());
    runCommandLoop();
}

}  // namespace fuzz
