#include "friends/FriendRequest.hpp"

#include <cstdio>
#include <cstdlib>

#include "state/globalvar.hpp"

void newRequest(Request* r, int prioritas, const Pengguna& p) {
    r->pengguna = p;
    r->prioritas = prioritas;
}

void MakeEmptyFriendReq(FriendReqQueue* q) {
    q->idxHead = -1;
    q->idxTail = -1;
}

bool isEmptyFriendReq(FriendReqQueue* q) {
    return q->idxTail == -1;
}

bool isFullFriendReq(FriendReqQueue* q) {
    return (q->idxTail + 1) % FRIEND_REQ_CAP == q->idxHead;
}

int lengthFriendReq(FriendReqQueue* q) {
    if (isEmptyFriendReq(q))
        return 0;
    return ((q->idxTail - q->idxHead + 2 * FRIEND_REQ_CAP) % FRIEND_REQ_CAP) + 1;
}

void enqueueFriendReq(FriendReqQueue* q, const Request& r) {
    if (isFullFriendReq(q)) {
        // The system's own words for a full queue, casual as they are.
        puts("Loh loh loh kok pq nya full ya...? Coba configsnya dicek lagi :)");
        return;
    }
    if (isEmptyFriendReq(q)) {
        q->buffer[0] = r;
        q->idxHead = 0;
        q->idxTail = 0;
        return;
    }
    // Walk from the tail towards the head, moving every lower priority one slot back, so that
    // the new request lands behind all requests of higher or equal priority.
    int i = q->idxTail;
    while (i != q->idxHead && q->buffer[i].prioritas < r.prioritas) {
        q->buffer[(i + 1) % FRIEND_REQ_CAP] = q->buffer[i];
        i = (i - 1 + FRIEND_REQ_CAP) % FRIEND_REQ_CAP;
    }
    if (q->buffer[i].prioritas < r.prioritas) {
        q->buffer[(i + 1) % FRIEND_REQ_CAP] = q->buffer[i];
        q->buffer[i] = r;
    } else {
        q->buffer[(i + 1) % FRIEND_REQ_CAP] = r;
    }
    q->idxTail = (q->idxTail + 1) % FRIEND_REQ_CAP;
}

void dequeueFriendReq(FriendReqQueue* q, Request* out) {
    if (isEmptyFriendReq(q))
        return;
    if (out != nullptr)
        *out = q->buffer[q->idxHead];
    if (q->idxHead == q->idxTail) {
        MakeEmptyFriendReq(q);
    } else {
        q->idxHead = (q->idxHead + 1) % FRIEND_REQ_CAP;
    }
}

bool initializeFriendRequests() {
    dataFriendRequest.nQueue = banyakPengguna;
    for (FriendReqQueue& q : dataFriendRequest.queues) MakeEmptyFriendReq(&q);

    Request* r = static_cast<Request*>(malloc(sizeof(Request)));
    if (r == nullptr)
        return false;
    int rows = matrixPermintaan.rowEff;
    if (rows > REQUEST_ROWS_CAP)
        rows = REQUEST_ROWS_CAP;
    for (int row = 0; row < rows; row++) {
        int penerima = matrixPermintaan.contents[row][0];
        int pengirim = matrixPermintaan.contents[row][1];
        // Ids that name nobody come only from a damaged file; such rows are left out.
        if (penerima < 0 || penerima >= banyakPengguna || pengirim < 0 ||
            pengirim >= banyakPengguna) {
            continue;
        }
        newRequest(r, matrixPermintaan.contents[row][2], dataPengguna.contents[pengirim]);
        enqueueFriendReq(&dataFriendRequest.queues[penerima], *r);
    }
    free(r);
    return true;
}
