/*
 * Empties, frees and copies the globals of the saved state as one unit. The reset overwrites
 * buffer pointers without freeing them, so releaseGlobalState frees first and resets afterwards.
 * The two snapshot copies mirror each other field by field: a global added to the state needs a
 * line in both, and one in the reset.
 */
#include "shell/state.hpp"

#include <cstdlib>

#include "friends/FriendRequest.hpp"
#include "replies/treebalasan.hpp"
#include "shell/globalvar.hpp"

void initGlobalState() {
    ListKicauanData = ListDinKicauan{nullptr, 0, 0};
    CURRENT_ID_KICAUAN = 0;
    ListBalasanData = ListBalasan{nullptr, 0};

    banyakPengguna = 0;
    CreateListStatik(&dataPengguna);
    isLoggedIn = false;
    currentPengguna.nama.length = 0;
    // Dropped without a free: draft stacks are released through the records of the user table
    // only.
    currentPengguna.draf = nullptr;

    for (FriendReqQueue& q : dataFriendRequest.queues) MakeEmptyFriendReq(&q);
    dataFriendRequest.nQueue = 0;
    dataTeman.nPengguna = 0;
    dataTeman.nEdge = 0;
    createMatrix(0, 0, &matrixPertemanan);
    createMatrix(0, 3, &matrixPermintaan);

    JUMLAH_KICAUAN_DENGAN_BALASAN = 0;
    BanyakPenggunaDenganDraf = 0;
    lDinUtas = ListDinUtas{nullptr, 0, 0};
    IDUtas = 0;
}

// Works on the tables passed in, so it can also release a state that is not in the globals. The
// user table keeps its nEff and records, unlike the other three, which end empty.
void releaseStateParts(ListDinKicauan* tweets, ListBalasan* replies, ListStatik* users,
                       ListDinUtas* threads) {
    if (replies->buffer != nullptr) {
        // Runs to capacity, as the table has no count of used slots: with capacity 8, all 8 go to
        // freeTree, so even unused slots must be initialised.
        for (int i = 0; i < replies->capacity; i++) freeTree(&replies->buffer[i]);
        free(replies->buffer);
    }
    *replies = ListBalasan{nullptr, 0};

    free(tweets->buffer);
    *tweets = ListDinKicauan{nullptr, 0, 0};

    for (int i = 0; i < users->nEff; i++) freeStackDraf(&users->contents[i].draf);

    if (threads->buffer != nullptr) {
        for (int i = 0; i < threads->neff; i++) freeListUtas(&threads->buffer[i]);
        free(threads->buffer);
    }
    *threads = ListDinUtas{nullptr, 0, 0};
}

void releaseGlobalState() {
    releaseStateParts(&ListKicauanData, &ListBalasanData, &dataPengguna, &lDinUtas);
    initGlobalState();
}

void copyStateTo(StateSnapshot* s) {
    s->tweets = ListKicauanData;
    s->currentIdKicauan = CURRENT_ID_KICAUAN;
    s->replies = ListBalasanData;
    s->users = dataPengguna;
    s->banyakPengguna = banyakPengguna;
    s->requests = dataFriendRequest;
    s->graf = dataTeman;
    s->mTeman = matrixPertemanan;
    s->mPermintaan = matrixPermintaan;
    s->jumlahKicauanDenganBalasan = JUMLAH_KICAUAN_DENGAN_BALASAN;
    s->banyakPenggunaDenganDraf = BanyakPenggunaDenganDraf;
    s->threads = lDinUtas;
    s->idUtas = IDUtas;
}

// Overwrites the globals without freeing what they held: release that, or keep it in another
// snapshot, first.
void copyStateFrom(const StateSnapshot& s) {
    ListKicauanData = s.tweets;
    CURRENT_ID_KICAUAN = s.currentIdKicauan;
    ListBalasanData = s.replies;
    dataPengguna = s.users;
    banyakPengguna = s.banyakPengguna;
    dataFriendRequest = s.requests;
    dataTeman = s.graf;
    matrixPertemanan = s.mTeman;
    matrixPermintaan = s.mPermintaan;
    JUMLAH_KICAUAN_DENGAN_BALASAN = s.jumlahKicauanDenganBalasan;
    BanyakPenggunaDenganDraf = s.banyakPenggunaDenganDraf;
    lDinUtas = s.threads;
    IDUtas = s.idUtas;
}
