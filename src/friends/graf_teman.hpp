// The friend graph (vertices are users, every user has a self-edge), the friend commands, the
// request operations that join queues and graph, and the conversion to and from the matrices
// that are saved.
#pragma once

#include "friends/FriendRequest.hpp"
#include "friends/matrix.hpp"
#include "users/liststatikpengguna.hpp"

constexpr int MAX_EDGE = 400;

struct Edge {
    Pengguna pengguna1;
    Pengguna pengguna2;
};

struct GrafTeman {
    int nPengguna;
    Pengguna pengguna[20];
    int nEdge;
    Edge edges[MAX_EDGE];
};

void CreateEdge(Edge* e, const Pengguna& a, const Pengguna& b);
void TambahPenggunaGraf(GrafTeman* g, const Pengguna& p);
void TambahPertemanan(GrafTeman* g, const Pengguna& a, const Pengguna& b);
void HapusPertemanan(GrafTeman* g, const Pengguna& a, const Pengguna& b);
bool isTeman(GrafTeman* g, const Pengguna& a, const Pengguna& b);
int BanyakTeman(GrafTeman* g, const Pengguna& p);
void DisplayTeman(GrafTeman* g, const Pengguna& p);

void SendFriendRequest(FriendReqQueue* queues, int id, const Request& r);
void AcceptFriendRequest(FriendReqQueue* queues, int id, GrafTeman* g);
int amountOfFriendRquests(FriendReqQueue* queues, const Pengguna& p);

void DAFTAR_TEMAN();
void HAPUS_TEMAN();
void TAMBAH_TEMAN();
void DAFTAR_PERMINTAAN_PERTEMANAN();
void SETUJUI_PERTEMANAN();

void CreateGrafTeman(GrafTeman* g);
void UpdateMatrixPertemanan(GrafTeman* g, FriendReqQueue* queues, Matrix* mTeman,
                            RequestMatrix* mPermintaan);
