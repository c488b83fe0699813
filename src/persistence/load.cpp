#include "persistence/load.hpp"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "drafts/StackDraf.hpp"
#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "friends/matrix.hpp"
#include "persistence/MBarisFile.hpp"
#include "persistence/MKarFile.hpp"
#include "persistence/atomicsave.hpp"
#include "persistence/fieldcodec.hpp"
#include "persistence/folderlock.hpp"
#include "replies/ADT_Balasan.hpp"
#include "shell/globalvar.hpp"
#include "shell/state.hpp"
#include "text/utf8.hpp"
#include "threads/listdinutas.hpp"
#include "threads/utas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/pengguna.hpp"

namespace {

constexpr int TWEET_LIST_START = 100;
constexpr int THREAD_LIST_START = 100;
// The shortest a tweet can be in its file: its id, an empty text, a one-digit count of likes,
// an empty author and the date-time, each with its line end.
constexpr long long MIN_TWEET_BYTES = 2 + 1 + 2 + 1 + DATETIME_TEXT_LENGTH + 1;
// A thread: its main tweet's id and a count of no continuations.
constexpr long long MIN_THREAD_BYTES = 2 + 2;

void printFolder(const std::string& folder) {
    fwrite(folder.data(), 1, folder.size(), stdout);
}

void printCountdown() {
    for (int i = 1; i <= 3; i++) printf("%d...\n", i);
}

// ---------------------------------------------------------------- writing

void putLine(FILE* f, const char* s, int n) {
    fwrite(s, 1, static_cast<size_t>(n), f);
    putc('\n', f);
}

// The line end goes into the same buffer, so each field is one write.
void putText(FILE* f, const Word& w) {
    char buf[ENCODED_TEXT_CAP + 1];
    int n = encodeText(w, buf);
    buf[n++] = '\n';
    fwrite(buf, 1, static_cast<size_t>(n), f);
}

void putInt(FILE* f, int v) {
    char buf[13];
    int n = formatInteger(v, buf);
    buf[n++] = '\n';
    fwrite(buf, 1, static_cast<size_t>(n), f);
}

void putDatetime(FILE* f, const DATETIME& d) {
    char buf[DATETIME_TEXT_LENGTH + 1];
    formatDatetime(d, buf);
    buf[DATETIME_TEXT_LENGTH] = '\n';
    fwrite(buf, 1, sizeof buf, f);
}

// A matrix line: the numbers separated by single blanks.
void putRow(FILE* f, const int* row, int count) {
    char buf[12 * MATRIX_CAP];
    int n = 0;
    for (int j = 0; j < count; j++) {
        if (j > 0)
            buf[n++] = ' ';
        n += formatInteger(row[j], buf + n);
    }
    putLine(f, buf, n);
}

// A picture row: 19 characters (a character may take several bytes), the cells at the even
// positions, blanks between them.
bool readPictureRow(const Baris& row, Word* cells) {
    int at = 0;
    for (int k = 0; k < 2 * PROFIL_COLS - 1; k++) {
        int n = characterLength(row.chars + at, row.length - at);
        if (n == 0)
            return false;
        if (k % 2 == 0) {
            memcpy(cells[k / 2].chars, row.chars + at, static_cast<size_t>(n));
            cells[k / 2].length = n;
        }
        at += n;
    }
    return at == row.length;
}

// A cell's character, its first whole UTF-8 character, into out; its number of bytes. One that
// would end the line is written as a blank.
int pictureCell(const Word& cell, char* out) {
    if (cell.length < 1 || cell.chars[0] == '\n' || cell.chars[0] == '\r') {
        out[0] = ' ';
        return 1;
    }
    int n = characterLength(cell.chars, cell.length);
    memcpy(out, cell.chars, static_cast<size_t>(n));
    return n;
}

bool startWrite(const char* path, SaveFile* s) {
    if (openSaveFile(path, s))
        return true;
    puts("Gagal Membuat File :(");
    return false;
}

bool finishWrite(SaveFile* s) {
    if (closeSaveFile(s))
        return true;
    puts("Gagal Membuat File :(");
    return false;
}

void writeReplies(Tree t, FILE* f, std::vector<Tree>* pending) {
    pending->clear();
    if (t != nullptr)
        pending->push_back(t);
    while (!pending->empty()) {
        Tree node = pending->back();
        pending->pop_back();
        const Balasan& b = node->info;
        char ids[24];
        int n = formatInteger(b.parentId, ids);
        ids[n++] = ' ';
        n += formatInteger(b.id, ids + n);
        putLine(f, ids, n);
        putText(f, b.text);
        putText(f, b.author);
        putDatetime(f, b.datetime);
        // The next sibling's replies come before this reply's own, so it is popped first.
        if (node->left != nullptr)
            pending->push_back(node->left);
        if (node->right != nullptr)
            pending->push_back(node->right);
    }
}

// ---------------------------------------------------------------- reading

int findUser(const Word& name) {
    for (int i = 0; i < banyakPengguna; i++) {
        const Word& n = dataPengguna.contents[i].nama;
        if (n.length == name.length &&
            memcmp(n.chars, name.chars, static_cast<size_t>(n.length)) == 0)
            return i;
    }
    return -1;
}

bool isLine(const char* s) {
    int n = static_cast<int>(strlen(s));
    return currentBaris.length == n && memcmp(currentBaris.chars, s, static_cast<size_t>(n)) == 0;
}

// One configuration file read line by line, with the number of the current line for the
// refusal that names it. The file is closed when the reader is done with it, however it ends.
class ConfigLines {
  public:
    explicit ConfigLines(const char* path) : path_(path) {}
    ~ConfigLines() { STOPBaris(); }
    ConfigLines(const ConfigLines&) = delete;
    ConfigLines& operator=(const ConfigLines&) = delete;

    int lineNo() const { return lineNo_; }

    bool refuseAt(int line, const char* reason) {
        STOPBaris();
        fputs("Pemuatan dibatalkan: ", stdout);
        fputs(path_, stdout);
        printf(" baris %d: %s.\n", line, reason);
        return false;
    }
    bool refuse(const char* reason) { return refuseAt(lineNo_, reason); }
    bool refuseMemory() {
        STOPBaris();
        fputs("Pemuatan dibatalkan: memori tidak cukup untuk membaca ", stdout);
        fputs(path_, stdout);
        puts(".");
        return false;
    }

    // The next line, in currentBaris.
    bool next() {
        if (lineNo_ == 0) {
            STARTBaris(path_);
        } else {
            ADVBaris();
        }
        if (EndBaris) {
            return refuseAt(lineNo_ + 1, isMKarFileFailed()
                                             ? "berkas tidak dapat dibaca"
                                             : "berkas berakhir sebelum semua data terbaca");
        }
        lineNo_++;
        if (isMKarFileFailed())
            return refuse("berkas tidak dapat dibaca");
        if (isBarisTooLong())
            return refuse("baris terlalu panjang");
        return true;
    }

    // After the last line the counts announce, the file must be at its end.
    bool finish() {
        if (!EOPFile)
            return refuseAt(lineNo_ + 1, "ada baris setelah data terakhir");
        return true;
    }

    bool number(int* out) {
        if (!next())
            return false;
        if (!parseInteger(currentBaris.chars, currentBaris.length, out))
            return refuse("bukan bilangan");
        return true;
    }
    bool count(int* out) {
        if (!number(out))
            return false;
        if (*out < 0)
            return refuse("jumlah negatif");
        return true;
    }
    bool text(Word* out) {
        if (!next())
            return false;
        if (!decodeText(currentBaris.chars, currentBaris.length, out))
            return refuse("teks lebih dari 280 karakter");
        return true;
    }
    bool author(Word* out) {
        if (!text(out))
            return false;
        if (findUser(*out) < 0)
            return refuse("pengguna tidak dikenal");
        return true;
    }
    bool datetime(DATETIME* out) {
        if (!next())
            return false;
        if (!parseDatetimeText(currentBaris.chars, currentBaris.length, out))
            return refuse("tanggal dan waktu tidak sah");
        return true;
    }

  private:
    const char* path_;
    int lineNo_ = 0;
};

// The replies of one block by id, with the last reply to each, so that every reply is attached
// in constant time however long its sibling list grows. Slots of earlier blocks are told apart
// by their generation, so a new block costs nothing to start.
class ReplyIndex {
  public:
    struct Entry {
        TreeNode* node;
        TreeNode* lastChild;
    };

    void startBlock() {
        entries_.clear();
        if (slots_.empty())
            slots_.assign(64, Slot{0, 0, 0});
        if (++generation_ == 0) {
            for (Slot& s : slots_) s.generation = 0;
            generation_ = 1;
        }
    }

    Entry* find(int id) {
        size_t mask = slots_.size() - 1;
        for (size_t i = hash(id) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.generation != generation_)
                return nullptr;
            if (s.id == id)
                return &entries_[s.entry];
        }
    }

    // Entries found before are no longer valid after an add.
    void add(int id, TreeNode* node) {
        entries_.push_back(Entry{node, nullptr});
        ids_.resize(entries_.size());
        ids_[entries_.size() - 1] = id;
        if (entries_.size() * 2 > slots_.size()) {
            rehash(slots_.size() * 2);
        } else {
            place(id, static_cast<int>(entries_.size() - 1));
        }
    }

  private:
    struct Slot {
        int id;
        unsigned generation;
        int entry;
    };

    static size_t hash(int id) {
        return static_cast<size_t>(static_cast<unsigned>(id) * 2654435761u);
    }

    void place(int id, int entry) {
        size_t mask = slots_.size() - 1;
        size_t i = hash(id) & mask;
        while (slots_[i].generation == generation_) i = (i + 1) & mask;
        slots_[i] = Slot{id, generation_, entry};
    }

    void rehash(size_t size) {
        slots_.assign(size, Slot{0, 0, 0});
        generation_ = 1;
        for (size_t e = 0; e < entries_.size(); e++) place(ids_[e], static_cast<int>(e));
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::vector<int> ids_;
    unsigned generation_ = 0;
};

// A reader called on state that is not empty gives up what that state held.
void releaseReplyTable() {
    if (ListBalasanData.buffer != nullptr) {
        for (int i = 0; i < ListBalasanData.capacity; i++) freeTree(&ListBalasanData.buffer[i]);
        free(ListBalasanData.buffer);
    }
    ListBalasanData = ListBalasan{nullptr, 0};
}

void releaseThreadList() {
    if (lDinUtas.buffer != nullptr) {
        for (int i = 0; i < lDinUtas.neff; i++) freeListUtas(&lDinUtas.buffer[i]);
        free(lDinUtas.buffer);
    }
    lDinUtas = ListDinUtas{nullptr, 0, 0};
}

// Grows the new tweet list at once to the capacity that appending n tweets one by one would
// leave it with (100, 150, 200, ...), so a large file is not copied over and over. A count
// larger than the file can hold grows it no further than the file can fill.
void presizeTweetList(const char* path, int n) {
    struct stat st;
    if (stat(path, &st) != 0)
        return;
    long long fits = static_cast<long long>(st.st_size) / MIN_TWEET_BYTES + 1;
    long long want = n < fits ? n : fits;
    long long room = ListKicauanData.capacity - 1;
    if (want <= room)
        return;
    long long steps = (want - room + KICAU_GROWTH - 1) / KICAU_GROWTH;
    expandListKicau(&ListKicauanData, static_cast<int>(steps * KICAU_GROWTH));
}

// The same for the thread list, which grows by UTAS_GROWTH entries whenever it is full.
void presizeThreadList(const char* path, int t) {
    struct stat st;
    if (stat(path, &st) != 0)
        return;
    long long fits = static_cast<long long>(st.st_size) / MIN_THREAD_BYTES + 1;
    long long want = t < fits ? t : fits;
    if (want <= lDinUtas.capacity)
        return;
    long long steps = (want - lDinUtas.capacity + UTAS_GROWTH - 1) / UTAS_GROWTH;
    expandListDinUtas(&lDinUtas, static_cast<int>(steps * UTAS_GROWTH));
}

// ---------------------------------------------------------------- the load transaction

// The saved state, moved out while a load runs, and the logged-in user, which a load leaves to
// its caller.
struct SavedState {
    StateSnapshot state;
    Pengguna current;
    bool loggedIn;
};

// The state that five empty files would give: no users, and every list created with its
// capacity, so that the first tweet or thread finds a list.
bool buildEmptyState() {
    return CreateListDinKicauan(&ListKicauanData, TWEET_LIST_START) &&
           CreateListBalasan(&ListBalasanData, ListKicauanData.capacity) &&
           CreateListDinUtas(&lDinUtas, THREAD_LIST_START);
}

bool readFolder(const std::string& folder) {
    return ReadPenggunaConfig(configPath(folder, 0).c_str()) &&
           ReadKicauanConfig(configPath(folder, 1).c_str()) &&
           ReadBalasanConfig(configPath(folder, 2).c_str()) &&
           ReadDrafConfig(configPath(folder, 3).c_str()) &&
           ReadUtasConfig(configPath(folder, 4).c_str());
}

bool pathExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Folder names are used as they were typed; only a name that no path could hold is refused.
bool isFolderNameUsable(const Word& folder) {
    if (folder.length > FOLDER_NAME_MAX) {
        printf("Nama folder terlalu panjang: paling banyak %d karakter.\n", FOLDER_NAME_MAX);
        return false;
    }
    if (memchr(folder.chars, '\0', static_cast<size_t>(folder.length)) != nullptr) {
        puts("Nama folder tidak boleh memuat karakter NUL.");
        return false;
    }
    // A tab or an escape in a folder's name is a typing slip that would make a folder nobody
    // can name again at the prompt.
    for (int i = 0; i < folder.length; i++) {
        unsigned char c = static_cast<unsigned char>(folder.chars[i]);
        if (c < 0x20 || c == 0x7f) {
            puts("Nama folder tidak boleh memuat karakter kendali.");
            return false;
        }
    }
    return true;
}

void refuseSave(const std::string& folder) {
    fputs("Penyimpanan gagal! Isi folder ", stdout);
    printFolder(folder);
    puts(" tidak diubah.");
}

}  // namespace

// ==================================================================== user file

bool WritePenggunaConfig(const char* path) {
    SaveFile s;
    if (!startWrite(path, &s))
        return false;
    FILE* f = s.f;
    int n = banyakPengguna;
    putInt(f, n);
    for (int i = 0; i < n; i++) {
        const Pengguna& p = dataPengguna.contents[i];
        putText(f, p.nama);
        putText(f, p.kataSandi);
        putText(f, p.bio);
        putText(f, p.noHP);
        putText(f, p.weton);
        putLine(f, p.jenisAkun == 0 ? "Publik" : "Privat", 6);
        for (int r = 0; r < PROFIL_ROWS; r++) {
            char row[PROFIL_COLS * 5];
            int n = 0;
            for (int c = 0; c < PROFIL_COLS; c++) {
                n += pictureCell(p.fotoProfil.contents[r][c], row + n);
                if (c + 1 < PROFIL_COLS)
                    row[n++] = ' ';
            }
            putLine(f, row, n);
        }
    }
    // The friendship matrix has one row and one column per user, whatever size it was given.
    for (int i = 0; i < n; i++) putRow(f, matrixPertemanan.contents[i], n);
    int m = matrixPermintaan.rowEff;
    putInt(f, m);
    for (int r = 0; r < m; r++) putRow(f, matrixPermintaan.contents[r], REQUEST_COLS);
    return finishWrite(&s);
}

bool ReadPenggunaConfig(const char* path) {
    for (int i = 0; i < dataPengguna.nEff; i++) freeStackDraf(&dataPengguna.contents[i].draf);
    banyakPengguna = 0;
    CreateListStatik(&dataPengguna);
    ConfigLines in(path);
    int n;
    if (!in.count(&n))
        return false;
    if (n > MAX_PENGGUNA)
        return in.refuse("lebih dari 20 pengguna");
    createMatrix(n, n, &matrixPertemanan);

    std::unique_ptr<FotoProfil> foto(new (std::nothrow) FotoProfil());
    if (!foto)
        return in.refuseMemory();
    for (int u = 0; u < n; u++) {
        Word nama, sandi, kataSandi, bio, noHP, weton;
        if (!in.text(&nama))
            return false;
        if (findUser(nama) >= 0)
            return in.refuse("nama pengguna berulang");
        if (!in.text(&sandi))
            return false;
        // A clear-text password of an older file is hashed here; it is never kept as it was.
        if (!toStoredPassword(sandi, &kataSandi))
            return in.refuse("kata sandi tidak dapat dibuat hash-nya");
        if (!in.text(&bio) || !in.text(&noHP) || !in.text(&weton))
            return false;
        if (!in.next())
            return false;
        int jenisAkun = isLine("Publik") ? 0 : 1;
        for (int r = 0; r < PROFIL_ROWS; r++) {
            if (!in.next())
                return false;
            if (!readPictureRow(currentBaris, foto->contents[r]))
                return in.refuse("baris foto profil tidak sah");
        }
        StackDraf draf;
        CreateStackDraf(&draf);
        InsertPengguna(CreatePengguna(nama, kataSandi, bio, noHP, weton, jenisAkun, *foto, draf));
    }

    for (int i = 0; i < n; i++) {
        if (!in.next())
            return false;
        if (!parseIntegerRow(currentBaris.chars, currentBaris.length, matrixPertemanan.contents[i],
                             n))
            return in.refuse("baris matriks pertemanan tidak sah");
    }

    int m;
    if (!in.count(&m))
        return false;
    // Each user can wait for at most one request from every other user.
    if (m > n * (n - 1))
        return in.refuse("jumlah permintaan pertemanan terlalu besar");
    createMatrix(m, REQUEST_COLS, &matrixPermintaan);
    bool pending[MAX_PENGGUNA][MAX_PENGGUNA] = {};
    for (int r = 0; r < m; r++) {
        if (!in.next())
            return false;
        int* row = matrixPermintaan.contents[r];
        if (!parseIntegerRow(currentBaris.chars, currentBaris.length, row, REQUEST_COLS))
            return in.refuse("baris permintaan pertemanan tidak sah");
        int to = row[0], from = row[1];
        if (to < 0 || to >= n || from < 0 || from >= n)
            return in.refuse("id pengguna di luar daftar pengguna");
        if (to == from)
            return in.refuse("permintaan pertemanan kepada diri sendiri");
        if (matrixPertemanan.contents[to][from] != 0 || matrixPertemanan.contents[from][to] != 0)
            return in.refuse("permintaan pertemanan antara dua teman");
        if (pending[to][from])
            return in.refuse("permintaan pertemanan berulang");
        pending[to][from] = true;
    }
    return in.finish();
}

// ==================================================================== tweet file

bool WriteKicauanConfig(const char* path) {
    SaveFile s;
    if (!startWrite(path, &s))
        return false;
    FILE* f = s.f;
    int n = ListKicauanData.buffer != nullptr ? ListKicauanData.neff : 0;
    putInt(f, n);
    for (int i = 1; i <= n; i++) {
        const Kicauan& k = ListKicauanData.buffer[i];
        putInt(f, i);
        putText(f, k.text);
        putInt(f, k.likes);
        putText(f, k.author);
        putDatetime(f, k.datetime);
    }
    return finishWrite(&s);
}

bool ReadKicauanConfig(const char* path) {
    if (ListKicauanData.buffer != nullptr)
        dealocateListDinKicauan(&ListKicauanData);
    ConfigLines in(path);
    if (!CreateListDinKicauan(&ListKicauanData, TWEET_LIST_START))
        return in.refuseMemory();
    CURRENT_ID_KICAUAN = 0;
    int n;
    if (!in.count(&n))
        return false;
    presizeTweetList(path, n);
    for (int k = 1; k <= n; k++) {
        int id, likes;
        Word text, author;
        DATETIME datetime;
        // Ids are positions: the id line must be a number, its value is not used.
        if (!in.number(&id))
            return false;
        if (!in.text(&text))
            return false;
        if (!in.count(&likes))
            return false;
        if (!in.author(&author))
            return false;
        if (!in.datetime(&datetime))
            return false;
        Kicauan tweet;
        CreateKicauan(&tweet, likes, author, datetime, text);
        if (!insertLastKicau(&ListKicauanData, tweet))
            return in.refuseMemory();
    }
    return in.finish();
}

// ==================================================================== reply file

bool WriteBalasanConfig(const char* path) {
    SaveFile s;
    if (!startWrite(path, &s))
        return false;
    FILE* f = s.f;
    int last = 0;
    if (ListBalasanData.buffer != nullptr && ListKicauanData.buffer != nullptr) {
        last = ListKicauanData.neff;
        if (last > ListBalasanData.capacity - 1)
            last = ListBalasanData.capacity - 1;
    }
    // The count is what is written, not a counter kept elsewhere, so the file always agrees.
    int blocks = 0;
    for (int t = 1; t <= last; t++)
        if (ListBalasanData.buffer[t] != nullptr)
            blocks++;
    putInt(f, blocks);
    std::vector<Tree> pending;
    for (int t = 1; t <= last; t++) {
        Tree tree = ListBalasanData.buffer[t];
        if (tree == nullptr)
            continue;
        putInt(f, t);
        putInt(f, countNodes(tree));
        writeReplies(tree, f, &pending);
    }
    return finishWrite(&s);
}

void WriteBalasanToFile(Tree t, FILE* f) {
    std::vector<Tree> pending;
    writeReplies(t, f, &pending);
}

bool parseId(int* parentId, int* id, const char* line, int length) {
    int both[2];
    if (!parseIntegerRow(line, length, both, 2))
        return false;
    *parentId = both[0];
    *id = both[1];
    return true;
}

bool ReadBalasanConfig(const char* path) {
    releaseReplyTable();
    ConfigLines in(path);
    if (!CreateListBalasan(&ListBalasanData, ListKicauanData.capacity))
        return in.refuseMemory();
    int k;
    if (!in.count(&k))
        return false;
    JUMLAH_KICAUAN_DENGAN_BALASAN = k;
    std::vector<char> hasBlock(static_cast<size_t>(ListKicauanData.neff) + 1, 0);
    ReplyIndex index;
    for (int b = 0; b < k; b++) {
        int t, r;
        if (!in.number(&t))
            return false;
        if (!isIdxEffKicau(ListKicauanData, t))
            return in.refuse("kicauan tidak dikenal");
        if (hasBlock[t])
            return in.refuse("blok balasan kedua untuk kicauan yang sama");
        hasBlock[t] = 1;
        if (!in.count(&r))
            return false;
        if (r == 0)
            return in.refuse("blok tanpa balasan");

        Kicauan* tweet = &ListKicauanData.buffer[t];
        index.startBlock();
        TreeNode* lastTop = nullptr;
        int maxId = 0;
        for (int j = 0; j < r; j++) {
            int parentId, id;
            if (!in.next())
                return false;
            if (!parseId(&parentId, &id, currentBaris.chars, currentBaris.length))
                return in.refuse("baris id balasan tidak sah");
            if (id <= 0)
                return in.refuse("id balasan bukan bilangan positif");
            if (index.find(id) != nullptr)
                return in.refuse("id balasan berulang");
            ReplyIndex::Entry* parent = nullptr;
            if (parentId != -1) {
                parent = index.find(parentId);
                if (parent == nullptr)
                    return in.refuse("balasan induk tidak ada sebelumnya");
            }
            Word text, author;
            DATETIME datetime;
            if (!in.text(&text) || !in.author(&author) || !in.datetime(&datetime))
                return false;

            tweet->replyCounter = id - 1;
            TreeNode* node = newTreeNode(CreateBalasan(tweet, parentId, author, datetime, text));
            if (node == nullptr)
                return in.refuseMemory();
            if (parent == nullptr) {
                if (lastTop == nullptr) {
                    ListBalasanData.buffer[t] = node;
                } else {
                    lastTop->right = node;
                }
                lastTop = node;
            } else {
                if (parent->lastChild == nullptr) {
                    parent->node->left = node;
                } else {
                    parent->lastChild->right = node;
                }
                parent->lastChild = node;
            }
            index.add(id, node);
            if (id > maxId)
                maxId = id;
        }
        // Deleted replies are not stored; the largest stored id keeps new ids from repeating any.
        tweet->replyCounter = maxId;
    }
    return in.finish();
}

// ==================================================================== draft file

bool WriteDrafConfig(const char* path) {
    SaveFile s;
    if (!startWrite(path, &s))
        return false;
    FILE* f = s.f;
    int blocks = 0;
    for (int i = 0; i < banyakPengguna; i++)
        if (!isEmptyStackDraf(dataPengguna.contents[i].draf))
            blocks++;
    putInt(f, blocks);
    for (int i = 0; i < banyakPengguna; i++) {
        const Pengguna& p = dataPengguna.contents[i];
        if (isEmptyStackDraf(p.draf))
            continue;
        char header[ENCODED_TEXT_CAP + 1 + 12];
        int n = encodeText(p.nama, header);
        header[n++] = ' ';
        n += formatInteger(lengthStackDraf(p.draf), header + n);
        putLine(f, header, n);
        // Read in place, top down: the stack is neither copied nor changed.
        for (NodeDraf* node = p.draf; node != nullptr; node = node->next) {
            putText(f, node->info.text);
            putDatetime(f, node->info.datetime);
        }
    }
    return finishWrite(&s);
}

bool ReadDrafConfig(const char* path) {
    for (int i = 0; i < banyakPengguna; i++) freeStackDraf(&dataPengguna.contents[i].draf);
    BanyakPenggunaDenganDraf = 0;
    ConfigLines in(path);
    int u;
    if (!in.count(&u))
        return false;
    bool hasBlock[MAX_PENGGUNA] = {};
    for (int b = 0; b < u; b++) {
        if (!in.next())
            return false;
        // A name may hold blanks: the count is what follows the last one.
        int blank = currentBaris.length - 1;
        while (blank >= 0 && currentBaris.chars[blank] != ' ') blank--;
        if (blank < 0)
            return in.refuse("kepala blok draf tanpa spasi");
        int d;
        if (!parseInteger(currentBaris.chars + blank + 1, currentBaris.length - blank - 1, &d))
            return in.refuse("bukan bilangan");
        if (d < 0)
            return in.refuse("jumlah negatif");
        if (d == 0)
            return in.refuse("blok tanpa draf");
        Word nama;
        if (!decodeText(currentBaris.chars, blank, &nama))
            return in.refuse("teks lebih dari 280 karakter");
        int id = findUser(nama);
        if (id < 0)
            return in.refuse("pengguna tidak dikenal");
        if (hasBlock[id])
            return in.refuse("blok draf kedua untuk pengguna yang sama");
        hasBlock[id] = true;

        // The drafts come newest first; each goes below the one before, so the newest is on top.
        StackDraf* stack = &dataPengguna.contents[id].draf;
        NodeDraf* last = nullptr;
        for (int j = 0; j < d; j++) {
            Word text;
            DATETIME datetime;
            if (!in.text(&text) || !in.datetime(&datetime))
                return false;
            NodeDraf* node = newNodeDraf(CreateDraf(text, datetime));
            if (node == nullptr)
                return in.refuseMemory();
            if (last == nullptr) {
                *stack = node;
                BanyakPenggunaDenganDraf++;
            } else {
                last->next = node;
            }
            last = node;
        }
    }
    return in.finish();
}

// ==================================================================== thread file

bool WriteUtasConfig(const char* path) {
    SaveFile s;
    if (!startWrite(path, &s))
        return false;
    FILE* f = s.f;
    int count = 0;
    int neff = lDinUtas.buffer != nullptr ? lDinUtas.neff : 0;
    for (int i = 0; i < neff; i++)
        if (lDinUtas.buffer[i] != nullptr)
            count++;
    putInt(f, count);
    std::vector<NodeKicauanUtas*> continuations;
    for (int i = 0; i < neff; i++) {
        ListUtas u = lDinUtas.buffer[i];
        if (u == nullptr)
            continue;
        putInt(f, u->info.idKicau);
        continuations.clear();
        for (NodeKicauanUtas* node = u->next; node != nullptr; node = node->next)
            continuations.push_back(node);
        putInt(f, static_cast<int>(continuations.size()));
        for (NodeKicauanUtas* node : continuations) {
            putText(f, node->info.text);
            putText(f, node->info.author);
            putDatetime(f, node->info.datetime);
        }
    }
    return finishWrite(&s);
}

bool ReadUtasConfig(const char* path) {
    releaseThreadList();
    ConfigLines in(path);
    if (!CreateListDinUtas(&lDinUtas, THREAD_LIST_START))
        return in.refuseMemory();
    IDUtas = 0;
    int t;
    if (!in.count(&t))
        return false;
    presizeThreadList(path, t);
    std::vector<char> isMain(static_cast<size_t>(ListKicauanData.neff) + 1, 0);
    for (int b = 0; b < t; b++) {
        int m, s;
        if (!in.number(&m))
            return false;
        if (!isIdxEffKicau(ListKicauanData, m))
            return in.refuse("kicauan tidak dikenal");
        if (isMain[m])
            return in.refuse("utas kedua untuk kicauan yang sama");
        isMain[m] = 1;
        IDUtas++;
        // The main tweet is rebuilt from the tweet as it stands now.
        const Kicauan& tweet = ListKicauanData.buffer[m];
        ListUtas u;
        CreateListUtas(&u);
        if (!insertFirstUtas(
                &u, createKicauanUtas(IDUtas, m, tweet.author, tweet.datetime, tweet.text)))
            return in.refuseMemory();
        if (!insertLastListDinUtas(&lDinUtas, u)) {
            freeListUtas(&u);
            return in.refuseMemory();
        }
        if (!in.count(&s))
            return false;
        NodeKicauanUtas* last = u;
        for (int j = 0; j < s; j++) {
            Word text, author;
            DATETIME datetime;
            if (!in.text(&text) || !in.author(&author) || !in.datetime(&datetime))
                return false;
            NodeKicauanUtas* node =
                newNodeKicauanUtas(createKicauanUtas(IDUtas, -1, author, datetime, text));
            if (node == nullptr)
                return in.refuseMemory();
            last->next = node;
            last = node;
        }
    }
    return in.finish();
}

// ==================================================================== folders, save and load

int isDirectoryExists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

bool createDirectory(const char* path) {
    // The folder holds password hashes: only its owner may look inside.
    if (mkdir(path, 0700) == 0)
        return true;
    fflush(stdout);
    perror("Error creating directory");
    return false;
}

bool SIMPAN(Word folder) {
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    if (!isFolderNameUsable(folder))
        return false;
    std::string dir(folder.chars, static_cast<size_t>(folder.length));

    if (isDirectoryExists(dir.c_str()) == 0) {
        fputs("Belum terdapat folder", stdout);
        printFolder(dir);
        fputs(". Akan dilakukan pembuatan folder ", stdout);
        printFolder(dir);
        puts(" terlebih dahulu.");
        puts("Mohon tunggu...");
        printCountdown();
        // Ending the program here would throw away every unsaved change; the save stops instead.
        if (!createDirectory(dir.c_str()))
            return false;
        fputs("Folder ", stdout);
        printFolder(dir);
        puts(" sudah berhasil dibuat.");
    }
    fputs("Anda akan melakukan penyimpanan di ", stdout);
    printFolder(dir);
    puts(".");
    puts("Mohon tunggu...");
    printCountdown();

    // Held to the end of the save: no other session sees or touches the files halfway.
    FolderLock lock(dir.c_str());
    // A commit that a kill interrupted is finished first, so no old mark can vouch for the
    // temporary files written below.
    if (!recoverSaveFolder(dir)) {
        refuseSave(dir);
        return false;
    }
    bool (*const writers[CONFIG_FILE_COUNT])(const char*) = {WritePenggunaConfig,
                                                             WriteKicauanConfig, WriteBalasanConfig,
                                                             WriteDrafConfig, WriteUtasConfig};
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) {
        if (!writers[i](configTempPath(dir, i).c_str())) {
            removeSaveTemps(dir);
            refuseSave(dir);
            return false;
        }
    }
    switch (commitSaveFolder(dir)) {
        case CommitResult::Done:
            puts("Penyimpanan telah berhasil dilakukan!");
            return true;
        case CommitResult::NotCommitted:
            puts("Gagal Membuat File :(");
            refuseSave(dir);
            return false;
        case CommitResult::Unfinished:
            fputs("Penyimpanan belum selesai: berkas di folder ", stdout);
            printFolder(dir);
            puts(" belum dapat diganti; pemuatan berikutnya akan menyelesaikannya.");
            return false;
        case CommitResult::Unsynced:
            fputs("Penyimpanan gagal! Folder ", stdout);
            printFolder(dir);
            puts(" tidak dapat disinkronkan ke disk; simpan sekali lagi.");
            return false;
    }
    return false;
}

bool MUAT(Word folder) {
    if (!isFolderNameUsable(folder))
        return false;
    std::string dir(folder.chars, static_cast<size_t>(folder.length));
    fputs("Anda akan melakukan pemuatan dari ", stdout);
    printFolder(dir);
    puts(".");
    puts("Mohon tunggu...");
    printCountdown();

    if (isDirectoryExists(dir.c_str()) == 0) {
        fputs("Pemuatan dibatalkan: folder ", stdout);
        printFolder(dir);
        puts(" tidak ada.");
        return false;
    }
    // Held to the end of the load: a save of another session is waited for, never undone.
    FolderLock lock(dir.c_str());
    if (!recoverSaveFolder(dir)) {
        fputs("Pemuatan dibatalkan: penyimpanan yang terputus di folder ", stdout);
        printFolder(dir);
        puts(" tidak dapat diselesaikan.");
        return false;
    }
    int present = 0;
    int firstMissing = -1;
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) {
        if (pathExists(configPath(dir, i))) {
            present++;
        } else if (firstMissing < 0) {
            firstMissing = i;
        }
    }
    if (present != 0 && present != CONFIG_FILE_COUNT) {
        fputs("Pemuatan dibatalkan: berkas ", stdout);
        printFolder(configPath(dir, firstMissing));
        puts(" tidak ada.");
        return false;
    }

    std::unique_ptr<SavedState> saved(new (std::nothrow) SavedState);
    if (!saved) {
        puts("Pemuatan dibatalkan: memori tidak cukup.");
        return false;
    }
    // The old state is moved out whole, so no reader can grow, free or reuse what it holds.
    copyStateTo(&saved->state);
    saved->current = currentPengguna;
    saved->loggedIn = isLoggedIn;
    initGlobalState();
    bool loaded;
    if (present == 0) {
        loaded = buildEmptyState();
        if (!loaded)
            puts("Pemuatan dibatalkan: memori tidak cukup.");
    } else {
        loaded = readFolder(dir);
    }
    if (loaded) {
        CreateGrafTeman(&dataTeman);
        loaded = initializeFriendRequests();
        if (!loaded)
            puts("Pemuatan dibatalkan: memori tidak cukup.");
    }
    if (loaded) {
        StateSnapshot& old = saved->state;
        releaseStateParts(&old.tweets, &old.replies, &old.users, &old.threads);
    } else {
        releaseStateParts(&ListKicauanData, &ListBalasanData, &dataPengguna, &lDinUtas);
        copyStateFrom(saved->state);
    }
    currentPengguna = saved->current;
    isLoggedIn = saved->loggedIn;
    return loaded;
}
