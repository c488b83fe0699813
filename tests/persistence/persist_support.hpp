// Helpers of the persistence tests: scratch folders, whole-file reads and writes, a state builder
// that goes through the system's own operations, and a fingerprint of the whole state. Header
// only: every file of this folder that ends in _test.cpp becomes part of the test program.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drafts/StackDraf.hpp"
#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "persistence/atomicsave.hpp"
#include "persistence/folderlock.hpp"
#include "persistence/load.hpp"
#include "replies/ADT_Balasan.hpp"
#include "replies/treebalasan.hpp"
#include "shell/globalvar.hpp"
#include "support/test_support.hpp"
#include "threads/listdinutas.hpp"
#include "threads/utas.hpp"
#include "time/datetime.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/utils.hpp"

// A scratch folder, removed with everything in it when the case ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline TempDir::TempDir() {
    char t[] = "/tmp/ciprik_simpan_XXXXXX";
    char* made = mkdtemp(t);
    EXPECT_NE(made, nullptr);
    path_ = made != nullptr ? made : "/nonexistent";
}

inline TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

inline std::string readFile(const std::string& path) {
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr)
        return "<missing>";
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

inline void writeFile(const std::string& path, const std::string& content) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
}

inline bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The names of the entries of a folder, sorted.
inline std::vector<std::string> folderEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return names;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The lock file is the folder's own and stays; the tests look at what a save changes.
        if (name != "." && name != ".." && name != FOLDER_LOCK_NAME)
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The five configuration files of a folder, one after the other with their names.
inline std::string configFiles(const std::string& dir) {
    std::string out;
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) {
        out += "== ";
        out += CONFIG_FILE_NAMES[i];
        out += "\n";
        out += readFile(configPath(dir, i));
    }
    return out;
}

inline DATETIME at(int day, int month, int year, int hour, int minute, int second) {
    DATETIME d;
    CreateDATETIME(&d, day, month, year, hour, minute, second);
    return d;
}

// Appends a tweet the way KICAU does; returns its id.
inline int addTweet(const std::string& author, const std::string& text, DATETIME when,
                    int likes = 0) {
    Kicauan k;
    CreateKicauan(&k, likes, W(author), when, W(text));
    EXPECT_TRUE(insertLastKicau(&ListKicauanData, k));
    return ListKicauanData.neff;
}

// Adds a reply the way BALAS does; returns its id.
inline int addReply(int tweet, int parentId, const std::string& author, const std::string& text,
                    DATETIME when) {
    Balasan b = CreateBalasan(&ListKicauanData.buffer[tweet], parentId, W(author), when, W(text));
    Tree* slot = &ListBalasanData.buffer[tweet];
    if (parentId == -1) {
        if (*slot == nullptr)
            JUMLAH_KICAUAN_DENGAN_BALASAN++;
        EXPECT_TRUE(insertSiblingLast(slot, b));
    } else {
        Tree parent = searchTree(*slot, parentId);
        EXPECT_NE(parent, nullptr);
        EXPECT_TRUE(insertChild(&parent, b));
    }
    return b.id;
}

// Deletes a reply the way HAPUS_BALASAN does.
inline void deleteReply(int tweet, int id) {
    Tree* slot = &ListBalasanData.buffer[tweet];
    deleteTree(slot, id);
    if (*slot == nullptr)
        JUMLAH_KICAUAN_DENGAN_BALASAN--;
}

inline void addDraft(const std::string& user, const std::string& text, DATETIME when) {
    Pengguna* p = getPengguna(W(user));
    ASSERT_NE(p, nullptr) << user;
    ASSERT_TRUE(SimpanDraf(&p->draf, CreateDraf(W(text), when)));
}

// Makes a thread on a tweet, by the tweet's author, with the given continuations.
inline int addThread(int tweet,
                     const std::vector<std::pair<std::string, DATETIME>>& continuations) {
    const Kicauan& k = ListKicauanData.buffer[tweet];
    int id = IDUtas + 1;
    ListUtas u;
    CreateListUtas(&u);
    EXPECT_TRUE(insertFirstUtas(&u, createKicauanUtas(id, tweet, k.author, k.datetime, k.text)));
    int position = 1;
    for (const auto& [text, when] : continuations) {
        EXPECT_TRUE(
            insertAtUtas(&u, position++, createKicauanUtas(id, -1, k.author, when, W(text))));
    }
    EXPECT_TRUE(insertLastListDinUtas(&lDinUtas, u));
    IDUtas = id;
    return id;
}

// A pending friend request from one user to another, with the given priority.
inline void addRequest(const std::string& from, const std::string& to, int priority) {
    Pengguna* p = getPengguna(W(from));
    ASSERT_NE(p, nullptr) << from;
    auto r = std::make_unique<Request>();
    newRequest(r.get(), priority, *p);
    SendFriendRequest(dataFriendRequest.queues, getIdPengguna(W(to)), *r);
}

// Sets one row of a user's picture from ten cell characters.
inline void setPictureRow(const std::string& user, int row, const std::string& cells) {
    Pengguna* p = getPengguna(W(user));
    ASSERT_NE(p, nullptr) << user;
    for (int c = 0; c < PROFIL_COLS; c++) p->fotoProfil.contents[row][c] = W(cells.substr(c, 1));
}

// SIMPAN and MUAT with their output captured.
inline std::string saveFolder(const std::string& dir, bool* ok = nullptr) {
    bool result = false;
    std::string out = runWithInput("", [&] { result = SIMPAN(W(dir)); });
    if (ok != nullptr)
        *ok = result;
    return out;
}

inline std::string loadFolder(const std::string& dir, bool* ok = nullptr) {
    bool result = false;
    std::string out = runWithInput("", [&] { result = MUAT(W(dir)); });
    if (ok != nullptr)
        *ok = result;
    return out;
}

// The five lines a load, or a save into an existing folder, begins with.
inline std::string loadAnnouncement(const std::string& dir) {
    return "Anda akan melakukan pemuatan dari " + dir + ".\nMohon tunggu...\n1...\n2...\n3...\n";
}

inline std::string saveAnnouncement(const std::string& dir) {
    return "Anda akan melakukan penyimpanan di " + dir + ".\nMohon tunggu...\n1...\n2...\n3...\n";
}

// Everything the state holds, as text: the five files its writers give, every counter and
// capacity, the reply counters, the graph, the queues and the logged-in user.
inline std::string stateFingerprint() {
    TempDir d;
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    std::string out;
    runWithInput("", [&] {
        EXPECT_TRUE(WritePenggunaConfig(configPath(d.path(), 0).c_str()));
        EXPECT_TRUE(WriteKicauanConfig(configPath(d.path(), 1).c_str()));
        EXPECT_TRUE(WriteBalasanConfig(configPath(d.path(), 2).c_str()));
        EXPECT_TRUE(WriteDrafConfig(configPath(d.path(), 3).c_str()));
        EXPECT_TRUE(WriteUtasConfig(configPath(d.path(), 4).c_str()));
    });
    out = configFiles(d.path());
    char buf[256];
    snprintf(buf, sizeof buf,
             "tweets %d/%d id %d replies %d/%d drafts %d threads %d/%d id %d users %d/%d "
             "graph %d/%d queues %d logged %d\n",
             ListKicauanData.neff, ListKicauanData.capacity, CURRENT_ID_KICAUAN,
             JUMLAH_KICAUAN_DENGAN_BALASAN, ListBalasanData.capacity, BanyakPenggunaDenganDraf,
             lDinUtas.neff, lDinUtas.capacity, IDUtas, banyakPengguna, dataPengguna.nEff,
             dataTeman.nPengguna, dataTeman.nEdge, dataFriendRequest.nQueue, isLoggedIn ? 1 : 0);
    out += buf;
    out += "current " + S(currentPengguna.nama) + "\n";
    for (int i = 1; i <= ListKicauanData.neff; i++) {
        out += std::to_string(ListKicauanData.buffer[i].replyCounter) + " ";
    }
    out += "\nqueues";
    for (FriendReqQueue& q : dataFriendRequest.queues) {
        out += " " + std::to_string(lengthFriendReq(&q));
    }
    out += "\n";
    return out;
}
