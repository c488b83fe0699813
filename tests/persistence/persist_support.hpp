// Helpers of the persistence tests: whole-file reads and writes, a state builder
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
#include "persistence/configfiles.hpp"
#include "persistence/draftsfile.hpp"
#include "persistence/folderdir.hpp"
#include "persistence/folderlock.hpp"
#include "persistence/load.hpp"
#include "persistence/overwritecheck.hpp"
#include "persistence/repliesfile.hpp"
#include "persistence/savefile.hpp"
#include "persistence/threadsfile.hpp"
#include "persistence/tweetsfile.hpp"
#include "persistence/usersfile.hpp"
#include "replies/ADT_Balasan.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "state/statedigest.hpp"
#include "support/test_support.hpp"
#include "threads/listdinutas.hpp"
#include "threads/utas.hpp"
#include "time/datetime.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/utils.hpp"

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

// The configuration files of a folder, one after the other with their names.
inline std::string configFiles(const std::string& dir) {
    std::string out;
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        out += "== ";
        out += c.name;
        out += "\n";
        out += readFile(configPath(dir, c.file));
    }
    return out;
}

// The sorted entries of a saved folder: its configuration files, and the extra names given.
inline std::vector<std::string> savedFolderEntries(std::vector<std::string> extra = {}) {
    for (const ConfigFileEntry& c : CONFIG_FILES) extra.push_back(c.name);
    std::sort(extra.begin(), extra.end());
    return extra;
}

// The files of a folder that holds nothing: no users or requests, tweets, replies, drafts or
// threads.
inline std::vector<std::string> emptyFolderFiles() {
    std::vector<std::string> files(CONFIG_FILE_COUNT, "0\n");
    files[PENGGUNA_CONFIG] = "0\n0\n";
    return files;
}

// Writes a folder from its file contents, indexed by ConfigFile.
inline void writeFolder(const std::string& dir, const std::vector<std::string>& files) {
    for (const ConfigFileEntry& c : CONFIG_FILES) writeFile(configPath(dir, c.file), files[c.file]);
}

// Writes every file of the current state with its writer, at the path that pathOf gives
// (configPath for the files, configTempPath for the temporary files of a save), after bringing
// the friendship matrices up to date as a save does.
inline void writeStateFiles(const std::string& dir,
                            std::string (*pathOf)(const std::string&, ConfigFile)) {
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    for (const ConfigFileEntry& c : CONFIG_FILES)
        EXPECT_TRUE(c.write(pathOf(dir, c.file).c_str())) << c.name;
}

// The steps of a save that tests take one at a time, each through the folder opened as a save
// opens it.
inline bool writeCommitMarkIn(const std::string& dir) {
    FolderDir f;
    return f.open(dir) && writeCommitMark(f.fd());
}

inline CommitResult commitSaveFolderIn(const std::string& dir) {
    FolderDir f;
    EXPECT_TRUE(f.open(dir)) << dir;
    return commitSaveFolder(f.fd());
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

// Sets the texts of a user's profile.
inline void setProfile(const std::string& user, const std::string& bio, const std::string& noHP,
                       const std::string& weton) {
    Pengguna* p = getPengguna(W(user));
    ASSERT_NE(p, nullptr) << user;
    p->bio = W(bio);
    p->noHP = W(noHP);
    p->weton = W(weton);
}

// Sets one row of a user's picture from ten cell characters.
inline void setPictureRow(const std::string& user, int row, const std::string& cells) {
    Pengguna* p = getPengguna(W(user));
    ASSERT_NE(p, nullptr) << user;
    for (int c = 0; c < PROFIL_COLS; c++) p->fotoProfil.contents[row][c] = W(cells.substr(c, 1));
}

// Where the files end and the description of the state begins in a stateFingerprint.
inline const std::string STATE_MARK = "== state\n";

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

// Everything the state holds, as text: the files its writers give, then the description of the
// whole state (every list, counter and capacity, the graph, the queues, the logged-in user).
inline std::string stateFingerprint() {
    TempDir d;
    runWithInput("", [&] { writeStateFiles(d.path(), configPath); });
    return configFiles(d.path()) + STATE_MARK + describeState();
}
