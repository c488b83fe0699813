// Friend request queues: one priority queue (a circular buffer of 20) per user, highest
// priority first, equal priorities in arrival order.
#pragma once

#include "users/liststatikpengguna.hpp"

constexpr int FRIEND_REQ_CAP = 20;

struct Request {
    Pengguna pengguna;  // the sender; only its nama is read later
    int prioritas;
};

struct FriendReqQueue {
    Request buffer[FRIEND_REQ_CAP];
    int idxHead;  // -1 when empty
    int idxTail;  // -1 when empty
};

struct FriendRequestList {
    FriendReqQueue queues[FRIEND_REQ_CAP];  // queue i holds the requests addressed to user i
    int nQueue;
};

void newRequest(Request* r, int prioritas, const Pengguna& p);
void MakeEmptyFriendReq(FriendReqQueue* q);
bool isEmptyFriendReq(FriendReqQueue* q);
bool isFullFriendReq(FriendReqQueue* q);
int lengthFriendReq(FriendReqQueue* q);
void enqueueFriendReq(FriendReqQueue* q, const Request& r);
// Copies the head into *out (unless out is null) and removes it; an empty queue stays as it is.
void dequeueFriendReq(FriendReqQueue* q, Request* out);

// Builds every queue of dataFriendRequest from matrixPermintaan after a load; rows whose
// receiver or sender is not a registered user are left out. False (every queue empty) when
// there is no memory for the work record.
bool initializeFriendRequests();
