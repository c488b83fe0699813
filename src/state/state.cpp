/*
 * Moves, empties and releases the saved state part by part. Each walk of the whole state expands
 * SAVED_STATE_PARTS into one call per row, and the row's type picks the overload. A move is a
 * shallow copy followed by emptyPart on the source, so ownership of the heap parts passes over; a
 * release frees them and then empties the part. Neither a move nor emptyPart frees what its target
 * held, so a target that still owns something must be released first.
 */
#include "state/state.hpp"

#include <cstdlib>

#include "drafts/StackDraf.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "threads/utas.hpp"

namespace {

// The one place where a part changes owner: the copy takes the heap parts, the source is left
// empty so that nothing is owned twice.
template <typename Part>
void movePart(Part* to, Part* from) {
    copyPartInUse(to, *from);
    emptyPart(from);
}

// Keeps a damaged count inside its array: with cap 10, -3 gives 0, 12 gives 10 and 7 stays 7. It
// only bounds the loops; the count itself is copied unchanged.
int inUse(int n, int cap) {
    return n < 0 ? 0 : n > cap ? cap : n;
}

// A queue's requests stay at their places in the ring, from its head to its tail.
void copyQueue(FriendReqQueue* to, const FriendReqQueue& from) {
    to->idxHead = from.idxHead;
    to->idxTail = from.idxTail;
    // A tail outside the ring would never be met, so the loop below would not end; such indexes
    // are copied, but no request is.
    if (from.idxHead < 0 || from.idxHead >= FRIEND_REQ_CAP || from.idxTail < 0 ||
        from.idxTail >= FRIEND_REQ_CAP)
        return;
    // The tail is the last request, not the slot after it, so the test follows the copy: head
    // equal to tail copies one, and head FRIEND_REQ_CAP - 1 with tail 1 copies the last slot, then
    // 0 and 1.
    for (int i = from.idxHead;; i = (i + 1) % FRIEND_REQ_CAP) {
        to->buffer[i] = from.buffer[i];
        if (i == from.idxTail)
            break;
    }
}

}  // namespace

void copyPartInUse(ListDinKicauan* to, const ListDinKicauan& from) {
    *to = from;
}

void copyPartInUse(ListBalasan* to, const ListBalasan& from) {
    *to = from;
}

void copyPartInUse(Matrix* to, const Matrix& from) {
    *to = from;
}

void copyPartInUse(RequestMatrix* to, const RequestMatrix& from) {
    *to = from;
}

void copyPartInUse(ListDinUtas* to, const ListDinUtas& from) {
    *to = from;
}

void copyPartInUse(int* to, const int& from) {
    *to = from;
}

void copyPartInUse(ListStatik* to, const ListStatik& from) {
    int n = inUse(from.nEff, MAX_PENGGUNA);
    for (int i = 0; i < n; i++) to->contents[i] = from.contents[i];
    to->nEff = from.nEff;
}

void copyPartInUse(FriendRequestList* to, const FriendRequestList& from) {
    for (int q = 0; q < FRIEND_REQ_CAP; q++) copyQueue(&to->queues[q], from.queues[q]);
    to->nQueue = from.nQueue;
}

void copyPartInUse(GrafTeman* to, const GrafTeman& from) {
    int users = inUse(from.nPengguna, MAX_PENGGUNA);
    for (int i = 0; i < users; i++) to->pengguna[i] = from.pengguna[i];
    int edges = inUse(from.nEdge, MAX_EDGE);
    for (int k = 0; k < edges; k++) to->edges[k] = from.edges[k];
    to->nPengguna = from.nPengguna;
    to->nEdge = from.nEdge;
}

void emptyPart(ListDinKicauan* tweets) {
    *tweets = ListDinKicauan{nullptr, 0, 0};
}

void emptyPart(ListBalasan* replies) {
    *replies = ListBalasan{nullptr, 0};
}

void emptyPart(ListStatik* users) {
    CreateListStatik(users);
}

void emptyPart(FriendRequestList* requests) {
    for (FriendReqQueue& q : requests->queues) MakeEmptyFriendReq(&q);
    requests->nQueue = 0;
}

void emptyPart(GrafTeman* graf) {
    graf->nPengguna = 0;
    graf->nEdge = 0;
}

void emptyPart(Matrix* m) {
    createMatrix(0, 0, m);
}

void emptyPart(RequestMatrix* m) {
    createMatrix(0, REQUEST_COLS, m);
}

void emptyPart(ListDinUtas* threads) {
    *threads = ListDinUtas{nullptr, 0, 0};
}

void emptyPart(int* counter) {
    *counter = 0;
}

void releasePart(ListDinKicauan* tweets) {
    dealocateListDinKicauan(tweets);
    emptyPart(tweets);
}

void releasePart(ListBalasan* replies) {
    if (replies->buffer != nullptr) {
        // The table has no count of used slots, so its whole capacity is walked, and before the
        // table goes, since the roots are in it.
        for (int i = 0; i < replies->capacity; i++) freeTree(&replies->buffer[i]);
        releaseListBalasan(replies);
    }
    emptyPart(replies);
}

void releaseDraftStacks(ListStatik* users) {
    for (int i = 0; i < users->nEff; i++) freeStackDraf(&users->contents[i].draf);
}

void releasePart(ListStatik* users) {
    releaseDraftStacks(users);
    emptyPart(users);
}

void releasePart(FriendRequestList* requests) {
    emptyPart(requests);
}

void releasePart(GrafTeman* graf) {
    emptyPart(graf);
}

void releasePart(Matrix* m) {
    emptyPart(m);
}

void releasePart(RequestMatrix* m) {
    emptyPart(m);
}

void releasePart(int* counter) {
    emptyPart(counter);
}

void releasePart(ListDinUtas* threads) {
    if (threads->buffer != nullptr) {
        for (int i = 0; i < threads->neff; i++) freeListUtas(&threads->buffer[i]);
        // Plain free(), so this table must come from malloc and not from takeSlots, whose large
        // buffers are mappings.
        free(threads->buffer);
    }
    emptyPart(threads);
}

void moveStateOut(StateSnapshot* s) {
#define MOVE_OUT(type, member, global) movePart(&s->member, &global);
    SAVED_STATE_PARTS(MOVE_OUT)
#undef MOVE_OUT
}

void moveStateIn(StateSnapshot* s) {
#define MOVE_IN(type, member, global) movePart(&global, &s->member);
    SAVED_STATE_PARTS(MOVE_IN)
#undef MOVE_IN
}

void releaseState(StateSnapshot* s) {
#define RELEASE(type, member, global) releasePart(&s->member);
    SAVED_STATE_PARTS(RELEASE)
#undef RELEASE
}

void initGlobalState() {
#define EMPTY(type, member, global) emptyPart(&global);
    SAVED_STATE_PARTS(EMPTY)
#undef EMPTY
    isLoggedIn = false;
    currentPengguna.nama.length = 0;
    currentPengguna.draf = nullptr;
}

void releaseSavedGlobals() {
#define RELEASE(type, member, global) releasePart(&global);
    SAVED_STATE_PARTS(RELEASE)
#undef RELEASE
}

void releaseGlobalState() {
    releaseSavedGlobals();
    // The saved parts are empty already; this call is here for the login, which
    // releaseSavedGlobals leaves alone.
    initGlobalState();
}

bool buildEmptyLoadedState() {
    // The order matters: the reply table takes its size from the capacity the tweet list got, and
    // && stops at the first failure.
    if (CreateListDinKicauan(&ListKicauanData, LOADED_TWEET_SLOTS) &&
        CreateListBalasan(&ListBalasanData, ListKicauanData.capacity) &&
        CreateListDinUtas(&lDinUtas, LOADED_THREAD_SLOTS))
        return true;
    // If the reply table fails, the thread list was never tried and still has the null buffer of
    // the released state, so its releasePart frees nothing.
    releasePart(&ListKicauanData);
    releasePart(&ListBalasanData);
    releasePart(&lDinUtas);
    return false;
}
