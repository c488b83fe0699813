// The life of the whole state: the one list of the globals that a folder saves, the empty state
// the program starts with, moving the state out of the globals and back, and the release of
// every heap part (list buffers, reply trees, draft stacks, threads).
#pragma once

#include "friends/FriendRequest.hpp"
#include "friends/graf_teman.hpp"
#include "friends/matrix.hpp"
#include "threads/listdinutas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"

// Every global of the saved state, one row each: X(type, member of StateSnapshot, global). The
// logged-in user is not part of it: a load leaves it to its caller. Everything that walks the
// whole state (moving it, releasing it, describing it) is written from this list, so a new
// global of the saved state is one row here and, when it owns heap parts, one releasePart.
#define SAVED_STATE_PARTS(X)                                          \
    X(ListDinKicauan, tweets, ListKicauanData)                        \
    X(int, currentIdKicauan, CURRENT_ID_KICAUAN)                      \
    X(ListBalasan, replies, ListBalasanData)                          \
    X(ListStatik, users, dataPengguna)                                \
    X(int, banyakPengguna, banyakPengguna)                            \
    X(FriendRequestList, requests, dataFriendRequest)                 \
    X(GrafTeman, graf, dataTeman)                                     \
    X(Matrix, mTeman, matrixPertemanan)                               \
    X(RequestMatrix, mPermintaan, matrixPermintaan)                   \
    X(int, jumlahKicauanDenganBalasan, JUMLAH_KICAUAN_DENGAN_BALASAN) \
    X(int, banyakPenggunaDenganDraf, BanyakPenggunaDenganDraf)        \
    X(ListDinUtas, threads, lDinUtas)                                 \
    X(int, idUtas, IDUtas)

// The saved state as one record. It is large (the graph and the queues hold whole user
// records): keep it on the heap.
struct StateSnapshot {
#define SAVED_STATE_MEMBER(type, member, global) type member;
    SAVED_STATE_PARTS(SAVED_STATE_MEMBER)
#undef SAVED_STATE_MEMBER
};

// The slots a loaded tweet list (and the reply table beside it) and a loaded thread list start
// with, whatever the folder holds.
constexpr int LOADED_TWEET_SLOTS = 100;
constexpr int LOADED_THREAD_SLOTS = 100;

// Moves the saved state out of the globals into s, which then owns its heap parts; the globals
// are left empty, as the program starts. The logged-in user stays.
void moveStateOut(StateSnapshot* s);
// Moves s back into the globals, which must hold nothing (released or moved out); s is left
// empty.
void moveStateIn(StateSnapshot* s);
// Releases every heap part of s and leaves it empty. Counters of the globals are not touched
// (a released snapshot is not the live state).
void releaseState(StateSnapshot* s);

// Sets every global of the saved state to the state the program starts with: no users, no
// buffers (the tweet, reply and thread tables exist only after a load), counters 0, every request
// queue empty; and nobody logged in. Owns nothing, so call it only on released state.
void initGlobalState();
// Releases the heap parts of the saved state in the globals and leaves it empty; the logged-in
// user stays (a refused load puts the old state back under the same user).
void releaseSavedGlobals();
// Releases the heap parts of the global state, then initGlobalState().
void releaseGlobalState();
// Makes the released global state the state of a freshly loaded empty folder: no users, a tweet
// list and a reply table of LOADED_TWEET_SLOTS slots, a thread list of LOADED_THREAD_SLOTS. False
// when memory runs out; the lists made by then are released again.
bool buildEmptyLoadedState();

// One part of the state: releasePart frees its heap parts (buffers, trees, stacks, threads) and
// leaves it empty; emptyPart makes it empty without freeing anything. A reader that rebuilds a
// part releases what it held first through these.
void emptyPart(ListDinKicauan* tweets);
void emptyPart(ListBalasan* replies);
void emptyPart(ListStatik* users);
void emptyPart(FriendRequestList* requests);
void emptyPart(GrafTeman* graf);
void emptyPart(Matrix* m);
void emptyPart(RequestMatrix* m);
void emptyPart(ListDinUtas* threads);
void emptyPart(int* counter);

// One overload for each part, so that a part added to the list without them does not compile.
// The parts without heap parts of their own are only emptied.
void releasePart(ListDinKicauan* tweets);
void releasePart(ListBalasan* replies);
void releasePart(ListStatik* users);
void releasePart(FriendRequestList* requests);
void releasePart(GrafTeman* graf);
void releasePart(Matrix* m);
void releasePart(RequestMatrix* m);
void releasePart(ListDinUtas* threads);
void releasePart(int* counter);

// Copies one part as it is, heap parts shared, not copied. The user table, the request queues and
// the friend graph are fixed arrays of whole user records, 19 MB together and nearly all unused:
// of those only the entries in use are copied, so moving the state costs what it holds, not what
// the arrays could hold.
void copyPartInUse(ListDinKicauan* to, const ListDinKicauan& from);
void copyPartInUse(ListBalasan* to, const ListBalasan& from);
void copyPartInUse(ListStatik* to, const ListStatik& from);
void copyPartInUse(FriendRequestList* to, const FriendRequestList& from);
void copyPartInUse(GrafTeman* to, const GrafTeman& from);
void copyPartInUse(Matrix* to, const Matrix& from);
void copyPartInUse(RequestMatrix* to, const RequestMatrix& from);
void copyPartInUse(ListDinUtas* to, const ListDinUtas& from);
void copyPartInUse(int* to, const int& from);

// Frees every user's draft stack and leaves it empty; the users stay.
void releaseDraftStacks(ListStatik* users);
