// The friend graph, the friend commands with their exact messages, and the conversion between
// graph and queues and the saved matrices.
#include "friends/graf_teman.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/globalvar.hpp"
#include "support/test_support.hpp"
#include "users/utils.hpp"

namespace {

// Checks a graph of users joined by friendship edges, the request queue that belongs to each user,
// and the interactive commands that read and change both. Helpers turn edges and queues into plain
// names, so a whole state can be compared at once. Command tests log a user in, feed scripted
// input ending in semicolons, compare the complete printed output and then look at the shared
// global state. The last tests write graph and queues into two matrices and build them again from
// there.
Pengguna& user(const std::string& nama) {
    return *getPengguna(W(nama));
}

using Edges = std::vector<std::pair<std::string, std::string>>;

// Keeps both the storage order of the edges and the direction of each pair, so a stored
// carol-alice is not equal to alice-carol in a comparison.
Edges edgeNames() {
    Edges out;
    for (int k = 0; k < dataTeman.nEdge; k++)
        out.push_back({S(dataTeman.edges[k].pengguna1.nama), S(dataTeman.edges[k].pengguna2.nama)});
    return out;
}

// The self-edges of the four users of the fixture, in id order, then the given pairs.
Edges selfEdgesThen(const Edges& pairs) {
    // Ids follow the order in which the fixture adds the users: alice 0, bob 1, carol 2, dave 3.
    Edges out = {{"alice", "alice"}, {"bob", "bob"}, {"carol", "carol"}, {"dave", "dave"}};
    out.insert(out.end(), pairs.begin(), pairs.end());
    return out;
}

// A request from `from` waiting in the queue of `to`, put there directly.
void sendRaw(const std::string& from, const std::string& to, int prioritas) {
    // This path skips the checks of TAMBAH_TEMAN, so a test can queue duplicates or a request
    // between friends. The request is freed right after the send, so the queue has to hold its own
    // copy.
    Request* r = static_cast<Request*>(malloc(sizeof(Request)));
    newRequest(r, prioritas, user(from));
    SendFriendRequest(dataFriendRequest.queues, getIdPengguna(W(to)), *r);
    free(r);
}

std::vector<std::pair<std::string, int>> queueOf(const std::string& nama) {
    // Reads the circular buffer from its head without taking anything out. The modulo wraps the
    // index: with the head in the last slot, k = 1 reads slot 0. An empty queue has length 0 and
    // gives an empty vector.
    FriendReqQueue* q = &dataFriendRequest.queues[getIdPengguna(W(nama))];
    std::vector<std::pair<std::string, int>> out;
    for (int k = 0; k < lengthFriendReq(q); k++) {
        const Request& r = q->buffer[(q->idxHead + k) % FRIEND_REQ_CAP];
        out.push_back({S(r.pengguna.nama), r.prioritas});
    }
    return out;
}

class GrafTest : public StateTest {
  protected:
    // The order of these names matters, because tests use the resulting ids directly as queue
    // indexes and matrix rows.
    void SetUp() override {
        StateTest::SetUp();
        for (const char* n : {"alice", "bob", "carol", "dave"}) addTestUser(n);
    }
};

TEST_F(GrafTest, EveryUserHasASelfEdgeAndFriendshipIsSymmetric) {
    EXPECT_EQ(dataTeman.nPengguna, 4);
    // The four edges are the self-edges alone. They make isTeman true for a user and himself,
    // while BanyakTeman leaves them out of its count.
    EXPECT_EQ(dataTeman.nEdge, 4);
    for (const char* n : {"alice", "bob", "carol", "dave"}) {
        EXPECT_TRUE(isTeman(&dataTeman, user(n), user(n))) << n;
        EXPECT_EQ(BanyakTeman(&dataTeman, user(n)), 0) << n;
    }
    // The pair is given with carol first, and the question must have the same answer in both
    // directions.
    makeFriends("carol", "alice");
    EXPECT_TRUE(isTeman(&dataTeman, user("alice"), user("carol")));
    EXPECT_TRUE(isTeman(&dataTeman, user("carol"), user("alice")));
    EXPECT_FALSE(isTeman(&dataTeman, user("alice"), user("bob")));
    EXPECT_EQ(BanyakTeman(&dataTeman, user("alice")), 1);
    EXPECT_EQ(BanyakTeman(&dataTeman, user("carol")), 1);

    // A record whose name nobody has is nobody's friend.
    Pengguna* ghost = static_cast<Pengguna*>(malloc(sizeof(Pengguna)));
    *ghost = user("alice");
    // Only the name differs from alice's record, so the lookup must go by name. Even the question
    // whether ghost is his own friend is false, since no self-edge carries that name.
    ghost->nama = W("ghost");
    EXPECT_FALSE(isTeman(&dataTeman, *ghost, *ghost));
    EXPECT_FALSE(isTeman(&dataTeman, *ghost, user("alice")));
    free(ghost);
}

TEST_F(GrafTest, RemovalTakesTheFirstJoiningEdgeAndKeepsTheOrder) {
    makeFriends("alice", "bob");
    makeFriends("carol", "alice");
    makeFriends("dave", "bob");
    HapusPertemanan(&dataTeman, user("alice"), user("carol"));  // stored the other way round
    EXPECT_EQ(edgeNames(), selfEdgesThen({{"alice", "bob"}, {"dave", "bob"}}));
    EXPECT_FALSE(isTeman(&dataTeman, user("carol"), user("alice")));
    // Removing a pair must not take the self-edge of either user.
    EXPECT_TRUE(isTeman(&dataTeman, user("carol"), user("carol")));
}

TEST_F(GrafTest, TheGraphNeverOverflows) {
    // Adds ids 4 to 19, which brings the graph to its limit of twenty users.
    for (int i = 4; i < 20; i++) addTestUser("u" + std::to_string(i));
    EXPECT_EQ(dataTeman.nPengguna, 20);
    // One more user on a full graph must change neither the user count nor the edges.
    TambahPenggunaGraf(&dataTeman, user("alice"));
    EXPECT_EQ(dataTeman.nPengguna, 20);
    EXPECT_EQ(dataTeman.nEdge, 20);
    while (dataTeman.nEdge < MAX_EDGE) TambahPertemanan(&dataTeman, user("alice"), user("bob"));
    // The loop above stores the same pair again and again, which TambahPertemanan allows; without
    // that it would not end. Once MAX_EDGE is reached, a new pair is dropped.
    TambahPertemanan(&dataTeman, user("carol"), user("dave"));
    EXPECT_EQ(dataTeman.nEdge, MAX_EDGE);
    EXPECT_FALSE(isTeman(&dataTeman, user("carol"), user("dave")));
}

// ---------------------------------------------------------------------------------------------
// Friend commands

TEST_F(GrafTest, DaftarTeman) {
    loginAs("alice");
    EXPECT_EQ(runWithInput("", [] { DAFTAR_TEMAN(); }), "alice belum mempunyai teman.\n");
    makeFriends("dave", "alice");
    makeFriends("alice", "bob");
    // The edge with dave was stored first, yet bob is listed first, so the listing does not follow
    // edge order.
    EXPECT_EQ(runWithInput("", [] { DAFTAR_TEMAN(); }),
              "alice memiliki 2 teman.\nDaftar teman alice\n| bob\n| dave\n\n");
    loginAs("bob");
    EXPECT_EQ(runWithInput("", [] { DAFTAR_TEMAN(); }),
              "bob memiliki 1 teman.\nDaftar teman bob\n| alice\n\n");
}

TEST_F(GrafTest, HapusTeman) {
    const std::string prompt = "Masukkan nama pengguna: ";
    const std::string ask =
        "Apakah anda yakin ingin menghapus bob dari daftar teman anda?(YA/TIDAK): ";
    const std::string retry =
        "Input tidak dikenali. Perhatikan lagi instruksi input yang diberikan\n\n";
    const std::string done = "bob telah berhasil dihapus dari daftar pertemanan Anda.\n";

    loginAs("carol");
    // Carol has no friends, so the command ends before the prompt and the name in the input goes
    // unused.
    EXPECT_EQ(runWithInput("bob;", [] { HAPUS_TEMAN(); }), "Anda belum berteman!\n");

    // stillFriends is always about alice and bob, whichever name the case types in.
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
        bool stillFriends;
    };
    const Case cases[] = {
        {"own name", "alice;",
         prompt + "Anda tidak bisa menghapus diri sendiri... Silakan masukkan pengguna lain.\n",
         true},
        {"unknown", "zed;", prompt + "Tidak ditemukan pengguna dengan nama zed", true},
        {"not a friend", "carol;", prompt + "carol bukan teman Anda\n", true},
        {"TIDAK", "bob;\nTIDAK;", prompt + ask + "Penghapusan teman dibatalkan.\n", true},
        {"input ends at the question", "bob;\nya;", prompt + ask + retry + ask, true},
        {"ya, then YA", "bob;\nya;\nYA;", prompt + ask + retry + ask + done, false},
        // The whole answer is the name; line ends around it are no part of it.
        {"answer in the same input", "bob YA;",
         prompt + "Tidak ditemukan pengguna dengan nama bob YA", true},
        {"name and answer on lines of their own", "\nbob\n;\nYA\n;", prompt + ask + done, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that answers YA ends the friendship, so it is restored for the next one. Adding
        // it only when missing matters: a second edge for the pair would survive one removal, and
        // the two would still count as friends.
        if (!isTeman(&dataTeman, user("alice"), user("bob")))
            makeFriends("alice", "bob");
        loginAs("alice");
        EXPECT_EQ(runWithInput(c.input, [] { HAPUS_TEMAN(); }), c.expected);
        EXPECT_EQ(isBerteman(W("alice"), W("bob")), c.stillFriends);
        // The self-edge must survive each case, above all the one where alice enters her own name.
        EXPECT_TRUE(isBerteman(W("alice"), W("alice")));
    }
}

TEST_F(GrafTest, TambahTemanOutcomes) {
    const std::string prompt = "Masukkan nama pengguna: ";
    makeFriends("alice", "bob");
    loginAs("alice");
    struct Case {
        const char* name;
        std::string input;
        std::string expected;
    };
    const Case refusals[] = {
        {"unknown", "zed;", prompt + "Pengguna bernama zed tidak ditemukan."},
        {"own name", "alice;",
         prompt + "Anda tidak bisa berteman dengan diri sendiri... Silakan cari teman yang "
                  "merupakan pengguna lain.\n."},
        {"friends already", "bob;", prompt + "Anda sudah berteman dengan bob"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runWithInput(c.input, [] { TAMBAH_TEMAN(); }), c.expected);
        // Queue 2 is carol's. It must still be empty here, because the first request below expects
        // the output for an empty queue.
        EXPECT_TRUE(isEmptyFriendReq(&dataFriendRequest.queues[2]));
    }

    // In the outputs below, the three lines after "Woi ah apesi!" are the priority, the sender and
    // the id of the receiver. The priority is the sender's number of friends: 1 for alice and bob,
    // 0 for dave.
    const std::string sent =
        " telah dikirim. Tunggu beberapa saat hingga permintaan Anda disetujui.";
    // An empty queue: "Yay!", then the diagnostic lines of the send.
    EXPECT_EQ(
        runWithInput("carol;", [] { TAMBAH_TEMAN(); }),
        prompt + "Yay!\nWoi ah apesi!\n1\nalice\n2\nPermintaan pertemanan kepada carol" + sent);
    // Asking again: found as the last (and only) request of the queue.
    EXPECT_EQ(runWithInput("carol;", [] { TAMBAH_TEMAN(); }),
              prompt +
                  "id = 2\ni = 0\nAnda sudah mengirimkan permintaan pertemanan kepada carol. "
                  "Silakan tunggu hingga permintaan Anda disetujui.\n");
    // One request of somebody else waiting: the id and i lines, no index digits.
    loginAs("dave");
    EXPECT_EQ(runWithInput("carol;", [] { TAMBAH_TEMAN(); }),
              prompt +
                  "id = 2\ni = 0\nWoi ah apesi!\n0\ndave\n2\nPermintaan pertemanan kepada carol" +
                  sent);
    // Two waiting: the walk prints the index it moves to.
    loginAs("bob");
    // The queue holds alice and dave, so the walk moves once and prints index 1 without a line
    // end. The 1 after "Woi ah apesi!" is bob's priority, not an index.
    EXPECT_EQ(runWithInput("carol;", [] { TAMBAH_TEMAN(); }),
              prompt +
                  "id = 2\ni = 0\n1Woi ah apesi!\n1\nbob\n2\nPermintaan pertemanan kepada carol" +
                  sent);
    using Q = std::vector<std::pair<std::string, int>>;
    // Bob asked last but stands before dave, because priority 1 beats 0. He stays behind alice,
    // since equal priorities keep their order of arrival.
    EXPECT_EQ(queueOf("carol"), (Q{{"alice", 1}, {"bob", 1}, {"dave", 0}}));
    // The earlier request from dave is found in the last slot.
    loginAs("dave");
    // The walk passes alice at 0 and bob at 1 before it finds dave at 2, hence the digits 1 and 2.
    EXPECT_EQ(runWithInput("carol;", [] { TAMBAH_TEMAN(); }),
              prompt +
                  "id = 2\ni = 0\n12Anda sudah mengirimkan permintaan pertemanan kepada carol. "
                  "Silakan tunggu hingga permintaan Anda disetujui.\n");

    // Somebody with a request waiting cannot send one; no name is asked.
    loginAs("carol");
    EXPECT_EQ(runWithInput("dave;", [] { TAMBAH_TEMAN(); }),
              "Terdapat permintaan pertemanan yang belum Anda setujui. Silakan kosongkan daftar "
              "permintaan pertemanan untuk Anda terlebih dahulu.");
    // The refusal touches neither side: dave, id 3, receives nothing, and carol keeps her three
    // requests.
    EXPECT_TRUE(isEmptyFriendReq(&dataFriendRequest.queues[3]));
    EXPECT_EQ(queueOf("carol").size(), 3u);
}

TEST_F(GrafTest, TambahTemanToAFullQueueDoesNotClaimSuccess) {
    // Only a damaged file can fill a queue; the full-queue line replaces the success text.
    for (int k = 0; k < 20; k++) sendRaw("bob", "carol", 0);
    loginAs("alice");
    // None of the twenty requests is from alice, so the walk prints the indexes 1 to 19 and finds
    // no match. The send prints its diagnostic lines before it reports the full queue, so they
    // appear here too.
    EXPECT_EQ(runWithInput("carol;", [] { TAMBAH_TEMAN(); }),
              "Masukkan nama pengguna: id = 2\ni = 0\n12345678910111213141516171819"
              "Woi ah apesi!\n0\nalice\n2\n"
              "Loh loh loh kok pq nya full ya...? Coba configsnya dicek lagi :)\n");
    EXPECT_EQ(lengthFriendReq(&dataFriendRequest.queues[2]), 20);
}

TEST_F(GrafTest, DaftarPermintaanAndSetujui) {
    const std::string ask = "Apakah Anda ingin menyetujui permintaan pertemanan ini? (YA/TIDAK) ";
    loginAs("carol");
    EXPECT_EQ(runWithInput("", [] { DAFTAR_PERMINTAAN_PERTEMANAN(); }),
              "Tidak ada permintaan pertemanan untuk Anda.\n");
    // The leading 0 is the number of waiting requests, printed without a line end. The same place
    // shows 3, 2 and 1 further down as the queue shrinks.
    EXPECT_EQ(runWithInput("YA;", [] { SETUJUI_PERTEMANAN(); }),
              "0Tidak ada permintaan pertemanan untuk Anda.");

    makeFriends("alice", "bob");
    // Sent as dave, alice, bob, but listed as alice, bob, dave, because dave's priority is lower.
    sendRaw("dave", "carol", 0);
    sendRaw("alice", "carol", 1);
    sendRaw("bob", "carol", 1);
    EXPECT_EQ(runWithInput("", [] { DAFTAR_PERMINTAAN_PERTEMANAN(); }),
              "Terdapat 3 permintaan pertemanan untuk Anda.\n| alice\n| Jumlah teman: 1\n| bob\n"
              "| Jumlah teman: 1\n| dave\n| Jumlah teman: 0\n");
    // Listing must only read the queue, so all three requests are still there to be answered.
    EXPECT_EQ(queueOf("carol").size(), 3u);

    // The answer is case-sensitive: "ya" is rejected and the question comes again, then "YA"
    // accepts the request at the head.
    EXPECT_EQ(runWithInput("ya;\nYA;", [] { SETUJUI_PERTEMANAN(); }),
              "3Permintaan pertemanan teratas dari alice\n| alice\n| Jumlah teman: 1\n" + ask +
                  "Input tidak dikenali.\n\n" + ask +
                  "Permintaan pertemanan dari alice telah disetujui. Selamat! Anda telah berteman "
                  "dengan alice");
    EXPECT_TRUE(isBerteman(W("carol"), W("alice")));
    // Alice now has bob and carol, while carol has alice alone; one acceptance counts for both
    // users.
    EXPECT_EQ(BanyakTeman(&dataTeman, user("alice")), 2);
    EXPECT_EQ(BanyakTeman(&dataTeman, user("carol")), 1);
    EXPECT_EQ(runWithInput("", [] { DAFTAR_TEMAN(); }),
              "carol memiliki 1 teman.\nDaftar teman carol\n| alice\n\n");
    loginAs("alice");
    EXPECT_EQ(runWithInput("", [] { DAFTAR_TEMAN(); }),
              "alice memiliki 2 teman.\nDaftar teman alice\n| bob\n| carol\n\n");

    loginAs("carol");
    // Taken after alice was accepted, so the check below shows that a refusal neither adds nor
    // removes an edge.
    int edges = dataTeman.nEdge;
    EXPECT_EQ(runWithInput("TIDAK;", [] { SETUJUI_PERTEMANAN(); }),
              "2Permintaan pertemanan teratas dari bob\n| bob\n| Jumlah teman: 1\n" + ask +
                  "Permintaan pertemanan dari bob telah ditolak.");
    EXPECT_FALSE(isBerteman(W("carol"), W("bob")));
    EXPECT_EQ(dataTeman.nEdge, edges);
    using Q = std::vector<std::pair<std::string, int>>;
    // An accepted request and a refused one both leave the queue, so dave's is the only one left.
    EXPECT_EQ(queueOf("carol"), (Q{{"dave", 0}}));

    // The input ends at the question: the request stays.
    EXPECT_EQ(runWithInput("", [] { SETUJUI_PERTEMANAN(); }),
              "1Permintaan pertemanan teratas dari dave\n| dave\n| Jumlah teman: 0\n" + ask);
    EXPECT_EQ(queueOf("carol"), (Q{{"dave", 0}}));
}

TEST_F(GrafTest, ARequestBetweenFriendsNeitherDoublesNorUndoesTheFriendship) {
    makeFriends("alice", "bob");
    // TAMBAH_TEMAN refuses somebody who is already a friend, so both requests are put in directly.
    // The first is answered with YA and the second with TIDAK.
    sendRaw("bob", "alice", 1);
    sendRaw("bob", "alice", 1);
    loginAs("alice");
    int edges = dataTeman.nEdge;
    runWithInput("YA;", [] { SETUJUI_PERTEMANAN(); });
    // Accepting must not store a second edge for the pair, or one later removal would not end the
    // friendship.
    EXPECT_EQ(dataTeman.nEdge, edges);
    runWithInput("TIDAK;", [] { SETUJUI_PERTEMANAN(); });
    EXPECT_EQ(dataTeman.nEdge, edges);
    EXPECT_TRUE(isBerteman(W("alice"), W("bob")));
    // Both requests are used up, even though neither answer changed the graph.
    EXPECT_TRUE(isEmptyFriendReq(&dataFriendRequest.queues[0]));
}

// ---------------------------------------------------------------------------------------------
// Friendship matrices

TEST_F(GrafTest, GraphFromASymmetricMatrixHasOneEdgePerPair) {
    createMatrix(4, 4, &matrixPertemanan);
    // Row and column are user ids, and the diagonal holds the self-edges. Cells [0][1] and [1][0]
    // describe one friendship between alice and bob, so together they must give a single edge.
    const int cells[4][4] = {{1, 1, 0, 1}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) matrixPertemanan.contents[i][j] = cells[i][j];
    for (int round = 0; round < 2; round++) {  // a second build starts afresh
        CreateGrafTeman(&dataTeman);
        EXPECT_EQ(dataTeman.nPengguna, 4);
        // Self-edges come first, then the pairs: ten cells are set, four of them on the diagonal,
        // and the other six... give two friendships through [0][1] and [0][3] with their mirror
        // cells.
        EXPECT_EQ(edgeNames(), selfEdgesThen({{"alice", "bob"}, {"alice", "dave"}}));
    }
}

TEST_F(GrafTest, MatricesFromGraphAndQueues) {
    makeFriends("alice", "bob");
    makeFriends("dave", "carol");
    makeFriends("dave", "alice");
    // Stored as dave-alice and removed as alice-dave; both of its cells, [0][3] and [3][0], must
    // come out as 0.
    HapusPertemanan(&dataTeman, user("alice"), user("dave"));
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    EXPECT_EQ(matrixPertemanan.rowEff, 4);
    EXPECT_EQ(matrixPertemanan.colEff, 4);
    const int expected[4][4] = {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            EXPECT_EQ(matrixPertemanan.contents[i][j], expected[i][j]) << i << j;
    // With no request waiting the matrix has no rows but keeps its three columns.
    EXPECT_EQ(matrixPermintaan.rowEff, 0);
    EXPECT_EQ(matrixPermintaan.colEff, 3);

    sendRaw("carol", "bob", 1);
    sendRaw("alice", "bob", 2);
    sendRaw("bob", "dave", 0);
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    ASSERT_EQ(matrixPermintaan.rowEff, 3);
    // A row holds receiver id, sender id and priority. Rows are grouped by receiver and follow the
    // queue within a group: alice's request to bob has priority 2, so {1, 0, 2} stands before
    // carol's earlier {1, 2, 1}.
    const int rows[3][3] = {{1, 0, 2}, {1, 2, 1}, {3, 1, 0}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(matrixPermintaan.contents[r][c], rows[r][c]);
    // The queues stay as they were.
    EXPECT_EQ(queueOf("bob").size(), 2u);
}

TEST_F(GrafTest, SaveAndRebuildGivesEveryQueueBackWith190Waiting) {
    for (int i = 4; i < 20; i++) addTestUser("u" + std::to_string(i));
    std::vector<std::string> names;
    for (int i = 0; i < 20; i++) names.push_back(S(dataPengguna.contents[i].nama));
    // Through the command: user k asks users 0 to k-1 before anybody asks him.
    for (int k = 1; k < 20; k++) {
        loginAs(names[static_cast<size_t>(k)]);
        for (int j = 0; j < k; j++)
            runWithInput(names[static_cast<size_t>(j)] + ";", [] { TAMBAH_TEMAN(); });
    }
    // Mixed priorities too, in a queue of its own order.
    makeFriends("alice", "bob");
    // A snapshot of each queue in order, to compare with the rebuilt ones.
    std::vector<std::vector<std::pair<std::string, int>>> before;
    int total = 0;
    for (const std::string& n : names) {
        before.push_back(queueOf(n));
        total += static_cast<int>(before.back().size());
    }
    // User k sends k requests, and 1 + 2 + ... + 19 = 190. User 0 is asked by all the others, so
    // his queue has 19.
    ASSERT_EQ(total, 190);
    EXPECT_EQ(before[0].size(), 19u);

    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    EXPECT_EQ(matrixPermintaan.rowEff, 190);
    EXPECT_EQ(matrixPermintaan.colEff, 3);
    // The last row is the request from user 19 to user 18, because nobody asked user 19 and his
    // queue adds no row.
    EXPECT_EQ(matrixPermintaan.contents[189][0], 18);
    EXPECT_EQ(matrixPermintaan.contents[189][1], 19);

    // Rebuilding must print nothing, unlike a send through the command with its diagnostic lines.
    std::string out = runWithInput("", [] {
        CreateGrafTeman(&dataTeman);
        EXPECT_TRUE(initializeFriendRequests());
    });
    EXPECT_EQ(out, "");
    EXPECT_EQ(dataFriendRequest.nQueue, 20);
    // Priorities must come from the matrix and not be counted again: bob sent his request with 0
    // friends and has one by now, yet it has to return with priority 0.
    for (size_t i = 0; i < names.size(); i++) EXPECT_EQ(queueOf(names[i]), before[i]) << names[i];
    EXPECT_TRUE(isBerteman(W("alice"), W("bob")));
    // Twenty self-edges and the one between alice and bob.
    EXPECT_EQ(dataTeman.nEdge, 21);
}

TEST_F(GrafTest, QueuesFromAFullRequestMatrixAndDamagedRows) {
    for (int i = 4; i < 20; i++) addTestUser("u" + std::to_string(i));
    // 20 queues of 19 requests, as a loaded file can hold, then rows that name nobody.
    int row = 0;
    for (int to = 0; to < 20; to++) {
        for (int from = 0; from < 20; from++) {
            // Nobody asks himself, which leaves 19 senders for each of 20 receivers, 380 rows in
            // all.
            if (from == to)
                continue;
            matrixPermintaan.contents[row][0] = to;
            matrixPermintaan.contents[row][1] = from;
            matrixPermintaan.contents[row][2] = from % 3;
            row++;
        }
    }
    ASSERT_EQ(row, 380);
    // Ids run from 0 to 19, so these rows have a receiver or a sender outside the range, on either
    // side. They must be skipped while the load still succeeds without output.
    const int bad[][3] = {{-1, 0, 0}, {20, 0, 0}, {0, -1, 0}, {0, 20, 0}, {0, 99, 0}};
    for (const auto& b : bad) {
        for (int c = 0; c < 3; c++) matrixPermintaan.contents[row][c] = b[c];
        row++;
    }
    // The size, 385 rows, is set after the cells are filled, so this relies on createMatrix
    // leaving the contents alone.
    createMatrix(row, 3, &matrixPermintaan);
    std::string out = runWithInput("", [] { EXPECT_TRUE(initializeFriendRequests()); });
    EXPECT_EQ(out, "");
    for (int i = 0; i < 20; i++) EXPECT_EQ(lengthFriendReq(&dataFriendRequest.queues[i]), 19) << i;
    // Priority order: senders with priority 2 first, in arrival order.
    auto q0 = queueOf("alice");
    // Alice's senders are ids 1 to 19 with priority id % 3. The first with priority 2 is id 2,
    // carol, and the last with priority 0 is id 18.
    EXPECT_EQ(q0.front(), std::make_pair(std::string("carol"), 2));
    EXPECT_EQ(q0.back(), std::make_pair(std::string("u18"), 0));

    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    // The five bad rows left no trace in the queues, so 380 rows are written back, not 385.
    EXPECT_EQ(matrixPermintaan.rowEff, 380);
}

}  // namespace
