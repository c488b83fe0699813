// Every global of the program: the whole state lives here, alive for the whole run.
#pragma once

#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "friends/matrix.hpp"
#include "persistence/MBarisFile.hpp"
#include "text/wordmachine.hpp"
#include "threads/listdinutas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"

// Console scanner.
extern char currentChar;
extern bool EOP;
extern Word currentWord;
extern bool EndWord;

// Tweets and the reply table.
extern ListDinKicauan ListKicauanData;
extern int CURRENT_ID_KICAUAN;
extern ListBalasan ListBalasanData;

// Users.
extern ListStatik dataPengguna;
extern int banyakPengguna;
extern Pengguna currentPengguna;
extern bool isLoggedIn;

// Friendship.
extern FriendRequestList dataFriendRequest;
extern GrafTeman dataTeman;
extern Matrix matrixPertemanan;
extern RequestMatrix matrixPermintaan;

// Replies, drafts, threads.
extern int JUMLAH_KICAUAN_DENGAN_BALASAN;
extern int BanyakPenggunaDenganDraf;
extern ListDinUtas lDinUtas;
extern int IDUtas;

// Configuration file scanner.
extern char currentCharFile;
extern bool EOPFile;
extern Baris currentBaris;
extern bool EndBaris;

// Command keywords: the command table's keywords, then the filler.
constexpr int KEYWORD_SLOTS = 100;
extern Word KeyWords[KEYWORD_SLOTS];
