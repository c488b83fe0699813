// The life of the whole state: the empty state the program starts with, and the release of
// every heap part (list buffers, reply trees, draft stacks, threads).
#pragma once

#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "friends/matrix.hpp"
#include "threads/listdinutas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"

// Every global of the saved state as one record (the logged-in user is not part of it). It is
// large (the graph and the queues hold whole user records): keep it on the heap.
struct StateSnapshot {
    ListDinKicauan tweets;
    int currentIdKicauan;
    ListBalasan replies;
    ListStatik users;
    int banyakPengguna;
    FriendRequestList requests;
    GrafTeman graf;
    Matrix mTeman;
    RequestMatrix mPermintaan;
    int jumlahKicauanDenganBalasan;
    int banyakPenggunaDenganDraf;
    ListDinUtas threads;
    int idUtas;
};

// Copies the globals of the saved state into s, sharing their heap parts: whoever keeps s as
// the owner must set the globals anew (initGlobalState) before they are used again.
void copyStateTo(StateSnapshot* s);
// Copies s into the globals, which then share (or take over) its heap parts.
void copyStateFrom(const StateSnapshot& s);

// Sets every global of the saved state to the state the program starts with: no users, no
// buffers (the tweet, reply and thread tables exist only after a load), counters 0, nobody
// logged in, every request queue empty. Owns nothing, so call it only on released state.
void initGlobalState();

// Releases the heap parts of one state: the tweet buffer, every reply tree and the reply table,
// every user's draft stack, every thread and the thread table. Counters are not touched.
void releaseStateParts(ListDinKicauan* tweets, ListBalasan* replies, ListStatik* users,
                       ListDinUtas* threads);

// Releases the heap parts of the global state, then initGlobalState().
void releaseGlobalState();
