/*
 * Keeps the friend graph as a flat edge list and runs the friend commands for currentPengguna on
 * the shared dataTeman and dataFriendRequest. Edges are matched by user name, while request queues
 * are indexed by user id, so getIdPengguna links the two. A request waits in the receiver's queue
 * until it is answered; accepting it turns it into an edge, and the commands report changes
 * through noteStateChange. After a load CreateGrafTeman rebuilds the graph from matrixPertemanan,
 * and UpdateMatrixPertemanan writes graph and queues back into matrix form.
 */
#include "friends/graf_teman.hpp"

#include <cstdio>
#include <cstdlib>

#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/wordoperations.hpp"
#include "users/liststatikpengguna.hpp"

// Must not exceed the length of the pengguna array in GrafTeman, which is written as a plain 20
// there.
constexpr int MAX_VERTEX = 20;

void CreateEdge(Edge* e, const Pengguna& a, const Pengguna& b) {
    e->pengguna1 = a;
    e->pengguna2 = b;
}

// Adds the vertex together with its self-edge, which is why isTeman answers true for a user and
// himself. A full graph is left unchanged without a message.
void TambahPenggunaGraf(GrafTeman* g, const Pengguna& p) {
    if (g->nPengguna < 0 || g->nPengguna >= MAX_VERTEX)
        return;
    g->pengguna[g->nPengguna] = p;
    g->nPengguna++;
    TambahPertemanan(g, p, p);
}

// Does not look for an existing edge, so callers joining two different users ask isTeman first.
// Without doubles the list cannot fill up: 20 self-edges and 20 * 19 / 2 = 190 pairs make 210 of
// the 400 places.
void TambahPertemanan(GrafTeman* g, const Pengguna& a, const Pengguna& b) {
    if (g->nEdge < 0 || g->nEdge >= MAX_EDGE)
        return;
    CreateEdge(&g->edges[g->nEdge], a, b);
    g->nEdge++;
}

// Edges have no direction: a pair matches whichever of the two was stored as pengguna1.
static bool joins(const Edge& e, const Word& a, const Word& b) {
    return (isSameWord(e.pengguna1.nama, a) && isSameWord(e.pengguna2.nama, b)) ||
           (isSameWord(e.pengguna1.nama, b) && isSameWord(e.pengguna2.nama, a));
}

// Removes the first matching edge only, so it relies on a pair being stored once. A pair without
// an edge changes nothing.
void HapusPertemanan(GrafTeman* g, const Pengguna& a, const Pengguna& b) {
    int k = 0;
    while (k < g->nEdge && !joins(g->edges[k], a.nama, b.nama)) k++;
    if (k >= g->nEdge)
        return;
    // Closes the gap and keeps the order: with 5 edges and k = 2, edge 3 moves to 2 and edge 4 to
    // 3, leaving nEdge at 4.
    for (int j = k; j + 1 < g->nEdge; j++) g->edges[j] = g->edges[j + 1];
    g->nEdge--;
}

bool isTeman(GrafTeman* g, const Pengguna& a, const Pengguna& b) {
    // Names are unique among registered users, so comparing the names of an edge is comparing
    // ids; a name that no user has is nobody's friend.
    if (getIdPengguna(a.nama) < 0 || getIdPengguna(b.nama) < 0)
        return false;
    for (int k = 0; k < g->nEdge; k++) {
        if (joins(g->edges[k], a.nama, b.nama))
            return true;
    }
    return false;
}

// Counts vertices rather than edges, and skips p himself because his self-edge would otherwise
// count as a friend.
int BanyakTeman(GrafTeman* g, const Pengguna& p) {
    int n = 0;
    for (int v = 0; v < g->nPengguna; v++) {
        const Pengguna& u = g->pengguna[v];
        if (!isSameWord(u.nama, p.nama) && isTeman(g, u, p))
            n++;
    }
    return n;
}

void DisplayTeman(GrafTeman* g, const Pengguna& p) {
    PrintWord(p.nama);
    printf(" memiliki %d teman.\n", BanyakTeman(g, p));
    printf("Daftar teman ");
    PrintWord(p.nama);
    printf("\n");
    // The same test as in BanyakTeman, so the number of names listed agrees with the count printed
    // above.
    for (int v = 0; v < g->nPengguna; v++) {
        const Pengguna& u = g->pengguna[v];
        if (!isSameWord(u.nama, p.nama) && isTeman(g, u, p)) {
            printf("| ");
            PrintWord(u.nama);
            printf("\n");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Requests between queues and graph

void SendFriendRequest(FriendReqQueue* queues, int id, const Request& r) {
    if (id < 0 || id >= FRIEND_REQ_CAP)
        return;
    enqueueFriendReq(&queues[id], r);
}

// Takes the head request out of queue id and, where both users are registered and not yet friends,
// adds their edge. The request is gone even when no edge is added.
void AcceptFriendRequest(FriendReqQueue* queues, int id, GrafTeman* g) {
    if (id < 0 || id >= FRIEND_REQ_CAP || isEmptyFriendReq(&queues[id]))
        return;
    FriendReqQueue* q = &queues[id];
    // Dequeuing moves only the indexes, so the head slot still holds the request afterwards.
    const Request& head = q->buffer[q->idxHead];
    // No copy is asked for, since head still refers to the slot; it must be read before anything
    // new is enqueued there.
    dequeueFriendReq(q, nullptr);
    if (id >= banyakPengguna)
        return;
    const Pengguna& penerima = dataPengguna.contents[id];
    // A request between friends can only come from a damaged file; it must not double an edge.
    if (getIdPengguna(head.pengguna.nama) >= 0 && !isTeman(g, penerima, head.pengguna)) {
        TambahPertemanan(g, penerima, head.pengguna);
    }
}

int amountOfFriendRquests(FriendReqQueue* queues, const Pengguna& p) {
    int id = getIdPengguna(p.nama);
    if (id < 0 || id >= FRIEND_REQ_CAP)
        return 0;
    return lengthFriendReq(&queues[id]);
}

// ---------------------------------------------------------------------------------------------
// Friend commands

void DAFTAR_TEMAN() {
    if (BanyakTeman(&dataTeman, currentPengguna) == 0) {
        PrintWord(currentPengguna.nama);
        printf(" belum mempunyai teman.\n");
        return;
    }
    DisplayTeman(&dataTeman, currentPengguna);
    printf("\n");
}

void HAPUS_TEMAN() {
    if (BanyakTeman(&dataTeman, currentPengguna) == 0) {
        puts("Anda belum berteman!");
        return;
    }
    printf("Masukkan nama pengguna: ");
    Word nama = readValueName();
    // Must come before the isTeman test: the self-edge would pass it, and the user could then
    // delete his own self-edge.
    if (isSameWord(nama, currentPengguna.nama)) {
        printf("Anda tidak bisa menghapus diri sendiri... Silakan masukkan pengguna lain.\n");
        return;
    }
    Pengguna* target = getPengguna(nama);
    if (target == nullptr) {
        // The system's message ends with the name, without a line end.
        printf("Tidak ditemukan pengguna dengan nama ");
        PrintWord(nama);
        return;
    }
    if (!isTeman(&dataTeman, currentPengguna, *target)) {
        PrintWord(nama);
        printf(" bukan teman Anda\n");
        return;
    }
    auto ask = [&nama]() {
        printf("Apakah anda yakin ingin menghapus ");
        PrintWord(nama);
        printf(" dari daftar teman anda?(YA/TIDAK): ");
    };
    ask();
    JawabanYaTidak jawab = tanyaYaTidak(
        BACA_KATA, "Input tidak dikenali. Perhatikan lagi instruksi input yang diberikan\n\n", ask);
    // When the answer is neither YA nor TIDAK, as with JAWAB_BERAKHIR, both branches are skipped
    // and the friendship stays.
    if (jawab == JAWAB_YA) {
        HapusPertemanan(&dataTeman, currentPengguna, *target);
        noteStateChange();
        PrintWord(nama);
        puts(" telah berhasil dihapus dari daftar pertemanan Anda.");
    } else if (jawab == JAWAB_TIDAK) {
        puts("Penghapusan teman dibatalkan.");
    }
}

void TAMBAH_TEMAN() {
    if (amountOfFriendRquests(dataFriendRequest.queues, currentPengguna) != 0) {
        printf(
            "Terdapat permintaan pertemanan yang belum Anda setujui. Silakan kosongkan daftar "
            "permintaan pertemanan untuk Anda terlebih dahulu.");
        return;
    }
    // Allocated before the name is asked for, so a failure ends the command before any input is
    // read. From here on there is no early return, and each branch reaches the free at the end.
    Request* r = static_cast<Request*>(malloc(sizeof(Request)));
    if (r == nullptr) {
        puts("Maaf, permintaan pertemanan tidak dapat diproses.");
        return;
    }
    printf("Masukkan nama pengguna: ");
    Word nama = readValueName();
    // The priority is the sender's friend count at this moment: a user with 3 friends sends with
    // priority 3. DAFTAR_PERMINTAAN_PERTEMANAN later shows this stored number as the friend count.
    newRequest(r, BanyakTeman(&dataTeman, currentPengguna), currentPengguna);

    int idTarget = getIdPengguna(nama);
    int idSaya = getIdPengguna(currentPengguna.nama);
    // The order of these tests matters: an unknown name must be caught before idTarget is used as
    // an index, and the user's own name before isTeman, which the self-edge would make true.
    if (idTarget == -1) {
        printf("Pengguna bernama ");
        PrintWord(nama);
        printf(" tidak ditemukan.");
    } else if (isSameWord(nama, currentPengguna.nama)) {
        printf(
            "Anda tidak bisa berteman dengan diri sendiri... Silakan cari teman yang merupakan "
            "pengguna lain.\n.");  // the full stop after the line end is the system's
    } else if (isTeman(&dataTeman, currentPengguna, dataPengguna.contents[idTarget])) {
        printf("Anda sudah berteman dengan ");
        PrintWord(nama);
    } else {
        FriendReqQueue* q = &dataFriendRequest.queues[idTarget];
        int i = q->idxHead;
        if (i == -1) {
            puts("Yay!");
        } else {
            // A trace of the queue walk, but the system's own output: the transcript shows it.
            printf("id = %d\n", idTarget);
            printf("i = %d\n", i);
        }
        bool found = false;
        // Looks for an earlier request from this user, stopping before the tail slot. With head 18
        // and tail 1 it checks slots 18, 19 and 0 and prints 19, 0 and 1 run together. In an empty
        // queue both indexes are -1, so nothing is visited.
        while (!found && i != q->idxTail) {
            if (getIdPengguna(q->buffer[i].pengguna.nama) == idSaya) {
                found = true;
            } else {
                i = (i + 1) % FRIEND_REQ_CAP;
                printf("%d", i);  // the walked index, printed by the system as it goes
            }
        }
        // The loop leaves the tail unchecked, which is also the only slot when the queue holds one
        // request. The empty test keeps -1 from being used as an index.
        if (!found && !isEmptyFriendReq(q)) {
            found = getIdPengguna(q->buffer[q->idxTail].pengguna.nama) == idSaya;
        }
        if (found) {
            printf("Anda sudah mengirimkan permintaan pertemanan kepada ");
            PrintWord(nama);
            printf(". Silakan tunggu hingga permintaan Anda disetujui.\n");
        } else {
            // "Woi ah apesi!" and the priority, sender and target lines read like leftovers, but
            // they are what the system prints before every request it sends.
            puts("Woi ah apesi!");
            printf("%d\n", r->prioritas);
            PrintWord(r->pengguna.nama);
            printf("\n%d\n", idTarget);
            // SendFriendRequest returns nothing, so a grown length is the sign that the request
            // was stored.
            int before = lengthFriendReq(q);
            SendFriendRequest(dataFriendRequest.queues, idTarget, *r);
            // A full queue has said so itself and dropped the request.
            if (lengthFriendReq(q) > before) {
                noteStateChange();
                printf("Permintaan pertemanan kepada ");
                PrintWord(nama);
                printf(" telah dikirim. Tunggu beberapa saat hingga permintaan Anda disetujui.");
            }
        }
    }
    free(r);
}

void DAFTAR_PERMINTAAN_PERTEMANAN() {
    int id = getIdPengguna(currentPengguna.nama);
    // A user without a valid id gets a null queue, which is treated like an empty one below.
    FriendReqQueue* q = id < 0 ? nullptr : &dataFriendRequest.queues[id];
    if (q == nullptr || isEmptyFriendReq(q)) {
        puts("Tidak ada permintaan pertemanan untuk Anda.");
        return;
    }
    int n = lengthFriendReq(q);
    printf("Terdapat %d permintaan pertemanan untuk Anda.\n", n);
    for (int k = 0; k < n; k++) {
        // Walks from the head around the end of the buffer, so the highest priority comes first:
        // with head 18 and n = 4 the slots are 18, 19, 0 and 1.
        const Request& r = q->buffer[(q->idxHead + k) % FRIEND_REQ_CAP];
        printf("| ");
        PrintWord(r.pengguna.nama);
        printf("\n| Jumlah teman: %d\n", r.prioritas);
    }
}

void SETUJUI_PERTEMANAN() {
    int id = getIdPengguna(currentPengguna.nama);
    FriendReqQueue* q = id < 0 ? nullptr : &dataFriendRequest.queues[id];
    // The bare length, no line end, is the system's own first output here.
    printf("%d", q == nullptr ? 0 : lengthFriendReq(q));
    if (q == nullptr || isEmptyFriendReq(q)) {
        printf("Tidak ada permintaan pertemanan untuk Anda.");
        return;
    }
    const Request& head = q->buffer[q->idxHead];
    // Taken before the request is dequeued, because the messages after the answer still need the
    // name.
    Word pengirim = head.pengguna.nama;
    int prioritas = head.prioritas;
    printf("Permintaan pertemanan teratas dari ");
    PrintWord(pengirim);
    printf("\n| ");
    PrintWord(pengirim);
    printf("\n| Jumlah teman: %d\n", prioritas);

    auto ask = []() {
        printf("Apakah Anda ingin menyetujui permintaan pertemanan ini? (YA/TIDAK) ");
    };
    ask();
    JawabanYaTidak jawab = tanyaYaTidak(BACA_KATA, "Input tidak dikenali.\n\n", ask);
    // Input ended without an answer: the request stays at the head and no change is noted.
    if (jawab == JAWAB_BERAKHIR)
        return;

    Pengguna* sender = getPengguna(pengirim);
    // Refusing must never undo a friendship that was there before the request.
    bool sudahTeman = sender != nullptr && isTeman(&dataTeman, currentPengguna, *sender);
    // Refused or accepted, the request leaves the queue.
    AcceptFriendRequest(dataFriendRequest.queues, id, &dataTeman);
    // Noted for a refusal too, since the queue has lost its head either way.
    noteStateChange();
    if (jawab == JAWAB_YA) {
        printf("Permintaan pertemanan dari ");
        PrintWord(pengirim);
        printf(" telah disetujui. Selamat! Anda telah berteman dengan ");
        PrintWord(pengirim);
    } else {
        // A refusal also went through AcceptFriendRequest, so the edge just added is taken out
        // again. A sender who is no longer registered got no edge, and there is nothing to undo.
        if (sender != nullptr && !sudahTeman)
            HapusPertemanan(&dataTeman, currentPengguna, *sender);
        printf("Permintaan pertemanan dari ");
        PrintWord(pengirim);
        printf(" telah ditolak.");
    }
}

// ---------------------------------------------------------------------------------------------
// Friendship matrices

void CreateGrafTeman(GrafTeman* g) {
    g->nPengguna = 0;
    g->nEdge = 0;
    int n = banyakPengguna < MAX_VERTEX ? banyakPengguna : MAX_VERTEX;
    // Vertices go in by user id, and their self-edges come first, so the matrix diagonal adds
    // nothing more below.
    for (int i = 0; i < n; i++) TambahPenggunaGraf(g, dataPengguna.contents[i]);
    // Only the effective part of the matrix holds loaded cells.
    int rows = matrixPertemanan.rowEff < n ? matrixPertemanan.rowEff : n;
    int cols = matrixPertemanan.colEff < n ? matrixPertemanan.colEff : n;
    for (int i = 0; i < rows; i++) {
        for (int j = 0; j < cols; j++) {
            // One nonzero cell of a pair is enough. If [1][4] and [4][1] are both set, the first
            // adds the edge and the second finds it already there.
            if (matrixPertemanan.contents[i][j] != 0 &&
                !isTeman(g, dataPengguna.contents[i], dataPengguna.contents[j])) {
                TambahPertemanan(g, dataPengguna.contents[i], dataPengguna.contents[j]);
            }
        }
    }
}

void UpdateMatrixPertemanan(GrafTeman* g, FriendReqQueue* queues, Matrix* mTeman,
                            RequestMatrix* mPermintaan) {
    int n = g->nPengguna;
    if (n < 0)
        n = 0;
    if (n > MAX_VERTEX)
        n = MAX_VERTEX;
    createMatrix(n, n, mTeman);
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) mTeman->contents[i][j] = 0;
    }
    // Each edge sets both mirrored cells, which keeps the matrix symmetric; a self-edge sets a
    // diagonal cell to 1. Edges naming a user outside the n vertices are passed over.
    for (int k = 0; k < g->nEdge; k++) {
        int a = getIdPengguna(g->edges[k].pengguna1.nama);
        int b = getIdPengguna(g->edges[k].pengguna2.nama);
        if (a < 0 || b < 0 || a >= n || b >= n)
            continue;
        mTeman->contents[a][b] = 1;
        mTeman->contents[b][a] = 1;
    }

    // Each waiting request becomes a row of receiver id, sender id and priority: sender 7 with
    // priority 2 in queue 3 gives 3, 7, 2. Twenty full queues of 20 fill exactly the 400 rows.
    int row = 0;
    for (int i = 0; i < FRIEND_REQ_CAP; i++) {
        FriendReqQueue* q = &queues[i];
        int len = lengthFriendReq(q);
        for (int k = 0; k < len && row < REQUEST_ROWS_CAP; k++) {
            const Request& r = q->buffer[(q->idxHead + k) % FRIEND_REQ_CAP];
            mPermintaan->contents[row][0] = i;
            mPermintaan->contents[row][1] = getIdPengguna(r.pengguna.nama);
            mPermintaan->contents[row][2] = r.prioritas;
            row++;
        }
    }
    // The effective size is set last because the row count is known only after all queues have
    // been walked.
    createMatrix(row, REQUEST_COLS, mPermintaan);
}
