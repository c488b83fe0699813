#include "friends/FriendRequest.hpp"

void MakeEmptyFriendReq(FriendReqQueue* q) {
    q->idxHead = -1;
    q->idxTail = -1;
}
