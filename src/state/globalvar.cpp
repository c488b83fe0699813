/*
 * Defines the globals once, without initialisers: static storage starts numbers at 0, flags at
 * false and pointers at null, before initGlobalState sets up the empty state.
 */
#include "state/globalvar.hpp"

char currentChar;
bool EOP;
Word currentWord;
bool EndWord;

ListDinKicauan ListKicauanData;
int CURRENT_ID_KICAUAN;
ListBalasan ListBalasanData;

ListStatik dataPengguna;
int banyakPengguna;
Pengguna currentPengguna;
bool isLoggedIn;

FriendRequestList dataFriendRequest;
GrafTeman dataTeman;
Matrix matrixPertemanan;
RequestMatrix matrixPermintaan;

int JUMLAH_KICAUAN_DENGAN_BALASAN;
int BanyakPenggunaDenganDraf;
ListDinUtas lDinUtas;
int IDUtas;

char currentCharFile;
bool EOPFile;
Baris currentBaris;
bool EndBaris;

Word KeyWords[KEYWORD_SLOTS];
