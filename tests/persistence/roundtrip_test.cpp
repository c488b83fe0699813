// Save, load and save again: the same state and the same bytes, for states with every feature.
#include "persist_support.hpp"

namespace {

// The fixture adds nothing of its own to StateTest; it groups the tests that work on the global
// state. They fill it through the helpers, write it with saveFolder, replace it with loadFolder,
// and compare either the globals or the bytes of a second save.
class RoundTripTest : public StateTest {};

// Used with 280 line feeds or backslashes. In a file each of these line feeds takes two
// characters, so such a text grows to 560.
std::string textOfAll(char c, int n) {
    return std::string(static_cast<size_t>(n), c);
}

// Users with private accounts, profiles, friends and pending requests; more than 100 tweets with
// texts that hold line ends, backslashes and a NUL byte; nested and deleted replies; several
// drafts; threads, one left with its main tweet only.
void buildRichState() {
    // The order of these calls fixes the users' indices: "citra dewi" comes third, so her request
    // queue is queues[2]. The name "eko\\nx" holds a backslash followed by the letter n, which
    // must not come back as a line feed.
    addTestUser("alice");
    addTestUser("budi", 1);
    addTestUser("citra dewi", 1);
    addTestUser("dodi");
    addTestUser("eko\\nx");
    setProfile("alice", "Suka\nkopi \\ teh", "0812345", "Kliwon");
    // A row needs ten characters, one per cell, because setPictureRow takes cells 0 to 9 from the
    // string.
    setPictureRow("budi", 2, "G#B&R*G+B=");
    // Typed with CR LF line ends, a cell can start with a carriage return.
    setPictureRow("dodi", 4, "R\rB\nG*R*R*");
    makeFriends("alice", "budi");
    makeFriends("citra dewi", "dodi");
    addRequest("dodi", "alice", 2);
    addRequest("eko\\nx", "budi", 1);
    addRequest("alice", "citra dewi", 2);
    addRequest("budi", "citra dewi", 2);

    const char* authors[] = {"alice", "budi", "citra dewi", "dodi", "eko\\nx"};
    // The remainders keep every date valid: days run from 1 to 28, which every month has. For k =
    // 130 this gives alice, 19/11/2030 10:10:10 and 4 likes. Going past 100 tweets also takes the
    // list beyond the capacity of 100 that it has after loading an empty folder.
    for (int k = 1; k <= 130; k++) {
        addTweet(authors[k % 5], "kicauan ke-" + std::to_string(k),
                 at(1 + k % 28, 1 + k % 12, 2020 + k % 12, k % 24, k % 60, (k * 7) % 60), k % 7);
    }
    ListKicauanData.buffer[1].text = W("Halo\ndunia\r\n");
    // In memory this is C:\new\dir\\, so the backslash and n of "\new" must stay two characters
    // after a load.
    ListKicauanData.buffer[2].text = W("C:\\new\\dir\\\\");
    ListKicauanData.buffer[3].text = W("\xC2\xAF\\_(\xE3\x83\x84)_/\xC2\xAF");
    ListKicauanData.buffer[4].text = W(textOfAll('\n', 280));
    // The length 13 is given because the string would otherwise stop at the NUL byte and hold just
    // "nul".
    ListKicauanData.buffer[5].text = W(std::string("nul\0di tengah", 13));
    ListKicauanData.buffer[6].text = W("");

    // Parents are named by literal ids, so the order of these replies matters: the n-th reply
    // added to tweet 1 is the one labelled rn. Deleting reply 3 does not free its number, and the
    // next two replies are r7 and r8.
    addReply(1, -1, "alice", "r1", at(2, 1, 2024, 1, 0, 0));
    addReply(1, 1, "budi", "r2 balas r1", at(2, 1, 2024, 1, 1, 0));
    addReply(1, -1, "citra dewi", "r3", at(2, 1, 2024, 1, 2, 0));
    addReply(1, 3, "dodi", "r4 balas r3", at(2, 1, 2024, 1, 3, 0));
    addReply(1, 2, "alice", "r5\nbalas r2", at(2, 1, 2024, 1, 4, 0));
    addReply(1, 5, "eko\\nx", "r6", at(2, 1, 2024, 1, 5, 0));
    deleteReply(1, 3);
    addReply(1, -1, "budi", "r7", at(2, 1, 2024, 1, 6, 0));
    addReply(1, 2, "budi", "r8 balas r2", at(2, 1, 2024, 1, 7, 0));
    addReply(125, -1, "alice", "di atas seratus", at(3, 1, 2024, 0, 0, 0));
    addReply(125, 1, "budi", "anak", at(3, 1, 2024, 0, 0, 1));
    // Its single reply is deleted again, so the slot is null and deleteReply lowers the count of
    // tweets with replies. Tweets 1 and 125 remain, hence the 2 expected after the load.
    addReply(130, -1, "dodi", "hapus", at(3, 1, 2024, 0, 0, 2));
    deleteReply(130, 1);

    // Drafts go onto a stack, so the one added last is on top. The test reads "draf baru \\n" from
    // there after the load, which shows that the order survived.
    addDraft("alice", "draf lama", at(1, 2, 2024, 8, 0, 0));
    addDraft("alice", "draf\ntengah", at(2, 2, 2024, 8, 0, 0));
    addDraft("alice", "draf baru \\n", at(3, 2, 2024, 8, 0, 0));
    addDraft("citra dewi", "punya citra", at(4, 2, 2024, 8, 0, 0));
    addDraft("eko\\nx", textOfAll('\\', 280), at(5, 2, 2024, 8, 0, 0));

    addThread(10, {{"lanjut 1", at(1, 3, 2024, 0, 0, 0)}, {"lanjut\n2", at(1, 3, 2024, 0, 1, 0)}});
    addThread(11, {{"satu-satunya", at(1, 3, 2024, 0, 2, 0)}});
    KicauanUtas removed;
    // Position 0 is the main tweet, so position 1 is the one continuation of the second thread, at
    // buffer[1]. The thread stays in the list with length 1.
    deleteAtUtas(&lDinUtas.buffer[1], 1, &removed);
    addThread(120, {{"a", at(1, 3, 2024, 0, 3, 0)},
                    {"b", at(1, 3, 2024, 0, 4, 0)},
                    {"c", at(1, 3, 2024, 0, 5, 0)}});
}

TEST_F(RoundTripTest, EveryFeatureSurvivesAndTheSecondSaveWritesTheSameBytes) {
    buildRichState();
    // Taken before the first save, so that it describes the state as it was built and not as a
    // load rebuilt it.
    std::string before = stateFingerprint();
    TempDir first, second;
    bool ok;
    std::string out = saveFolder(first.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out, saveAnnouncement(first.path()) + "Penyimpanan telah berhasil dilakukan!\n");
    EXPECT_EQ(folderEntries(first.path()), savedFolderEntries());

    EXPECT_EQ(loadFolder(first.path(), &ok), loadAnnouncement(first.path()));
    ASSERT_TRUE(ok);
    saveFolder(second.path(), &ok);
    ASSERT_TRUE(ok);
    for (const ConfigFileEntry& c : CONFIG_FILES) {
        EXPECT_EQ(readFile(configPath(second.path(), c.file)),
                  readFile(configPath(first.path(), c.file)))
            << c.name;
    }

    // What the files do not hold is rebuilt: the reply counters from the largest stored id, the
    // carriage return of a picture cell as a blank. Everything else is as it was.
    std::string after = stateFingerprint();
    EXPECT_NE(after.find("kicauan ke-130"), std::string::npos);
    EXPECT_EQ(ListKicauanData.buffer[1].replyCounter, 8);
    // No reply of tweet 130 is stored, so its counter restarts at 0.
    EXPECT_EQ(ListKicauanData.buffer[130].replyCounter, 0);
    EXPECT_EQ(S(getPengguna(W("dodi"))->fotoProfil.contents[4][1]), " ");
    // Cell 3 of this row held a line feed, and it comes back as a blank just like the carriage
    // return in cell 1.
    EXPECT_EQ(S(getPengguna(W("dodi"))->fotoProfil.contents[4][3]), " ");
    EXPECT_EQ(S(getPengguna(W("alice"))->bio), "Suka\nkopi \\ teh");
    EXPECT_EQ(S(ListKicauanData.buffer[1].text), "Halo\ndunia\r\n");
    EXPECT_EQ(S(ListKicauanData.buffer[2].text), "C:\\new\\dir\\\\");
    EXPECT_EQ(S(ListKicauanData.buffer[4].text), textOfAll('\n', 280));
    EXPECT_EQ(S(ListKicauanData.buffer[5].text), std::string("nul\0di tengah", 13));
    EXPECT_EQ(S(getPengguna(W("eko\\nx"))->draf->info.text), textOfAll('\\', 280));
    EXPECT_EQ(S(getPengguna(W("alice"))->draf->info.text), "draf baru \\n");
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 2);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 3);
    EXPECT_EQ(IDUtas, 3);
    EXPECT_EQ(lengthListUtas(lDinUtas.buffer[1]), 1);
    EXPECT_TRUE(isBerteman(W("alice"), W("budi")));
    EXPECT_TRUE(isBerteman(W("dodi"), W("citra dewi")));
    EXPECT_FALSE(isBerteman(W("alice"), W("dodi")));
    // The two requests waiting for "citra dewi" come from alice and budi and have the same
    // priority.
    EXPECT_EQ(lengthFriendReq(&dataFriendRequest.queues[2]), 2);
    // Cuts a fingerprint at STATE_MARK and keeps the file part. The description after the mark may
    // differ, since it shows values that a load rebuilds, such as the reply counters.
    auto files = [](const std::string& f) { return f.substr(0, f.find(STATE_MARK)); };
    EXPECT_EQ(files(after), files(before));
    EXPECT_EQ(ListKicauanData.neff, 130);
    // Capacities follow from the loaded counts: 130 tweets give 150 here, and 230 give 250 in the
    // large-folder test. Three threads stay within the starting 100.
    EXPECT_EQ(ListKicauanData.capacity, 150);
    EXPECT_EQ(CURRENT_ID_KICAUAN, 130);
    EXPECT_EQ(ListBalasanData.capacity, 150);
    EXPECT_EQ(lDinUtas.neff, 3);
    EXPECT_EQ(lDinUtas.capacity, 100);
    EXPECT_EQ(banyakPengguna, 5);
    EXPECT_EQ(dataPengguna.nEff, 5);
    EXPECT_EQ(dataTeman.nPengguna, 5);
    EXPECT_EQ(dataTeman.nEdge, 7);
    EXPECT_EQ(dataFriendRequest.nQueue, 5);
    EXPECT_FALSE(isLoggedIn);
}

TEST_F(RoundTripTest, TextsAreWrittenUnchangedUnlessTheyHoldAnEscape) {
    addTestUser("budi");
    // The backslash stands before an underscore, which makes no escape, so the text is written as
    // it is. In the next tweet the line feed becomes a backslash and n, and the backslash already
    // standing before an n is doubled to keep the two apart.
    addTweet("budi", "\xC2\xAF\\_(\xE3\x83\x84)_/\xC2\xAF", at(1, 1, 2024, 0, 0, 0));
    addTweet("budi", "baris\nbaru dan \\n", at(1, 1, 2024, 0, 0, 0));
    TempDir d;
    saveFolder(d.path());
    EXPECT_EQ(readFile(configPath(d.path(), KICAUAN_CONFIG)),
              "2\n1\n\xC2\xAF\\_(\xE3\x83\x84)_/\xC2\xAF\n0\nbudi\n01/01/2024 00:00:00\n"
              "2\nbaris\\nbaru dan \\\\n\n0\nbudi\n01/01/2024 00:00:00\n");
}

TEST_F(RoundTripTest, NamesOfEveryLengthAndCharacterComeBack) {
    // The longest encoded name makes the longest line: a draft header of 560 + 1 + digits.
    addTestUser(textOfAll('\n', 280));
    // A blank at the end of a name must not be trimmed or taken for part of what follows the name
    // on a draft header line.
    addTestUser("spasi di akhir ");
    addTestUser("\\");
    for (int i = 0; i < 3; i++) {
        addDraft(textOfAll('\n', 280), "x" + std::to_string(i), at(1, 1, 2024, 0, 0, i));
        addDraft("spasi di akhir ", "y", at(1, 1, 2024, 0, 0, i));
        addDraft("\\", "z", at(1, 1, 2024, 0, 0, i));
    }
    addTweet(textOfAll('\n', 280), "t", at(1, 1, 2024, 0, 0, 0));
    TempDir first, second;
    saveFolder(first.path());
    bool ok;
    loadFolder(first.path(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(banyakPengguna, 3);
    EXPECT_EQ(S(dataPengguna.contents[0].nama), textOfAll('\n', 280));
    EXPECT_EQ(S(dataPengguna.contents[1].nama), "spasi di akhir ");
    EXPECT_EQ(lengthStackDraf(dataPengguna.contents[1].draf), 3);
    EXPECT_EQ(lengthStackDraf(dataPengguna.contents[2].draf), 3);
    saveFolder(second.path());
    // Comparing the bytes also covers what is not checked one by one, such as the name "\\", the
    // draft texts and the tweet's author.
    EXPECT_EQ(configFiles(second.path()), configFiles(first.path()));
}

TEST_F(RoundTripTest, NineteenPendingRequestsInTheFullestQueue) {
    // 20 users, each asking every user after it: 190 pending requests, 19 waiting for the last.
    for (int i = 0; i < 20; i++) addTestUser("u" + std::to_string(i));
    for (int i = 0; i < 20; i++) {
        // Starting at i + 1 asks each pair once: 19 + 18 + ... + 0 = 190. User j therefore
        // receives j requests, 19 for the last and none for the first, with priorities 0, 1 and 2
        // mixed.
        for (int j = i + 1; j < 20; j++)
            addRequest("u" + std::to_string(i), "u" + std::to_string(j), i % 3);
    }
    TempDir first, second;
    bool ok;
    saveFolder(first.path(), &ok);
    ASSERT_TRUE(ok);
    // Read after the save, because saving is what brings the request matrix up to date with the
    // queues.
    ASSERT_EQ(matrixPermintaan.rowEff, 190);
    std::string rowsBefore = readFile(configPath(first.path(), PENGGUNA_CONFIG));
    loadFolder(first.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(lengthFriendReq(&dataFriendRequest.queues[19]), 19);
    EXPECT_EQ(lengthFriendReq(&dataFriendRequest.queues[0]), 0);
    saveFolder(second.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(readFile(configPath(second.path(), PENGGUNA_CONFIG)), rowsBefore);
    EXPECT_EQ(configFiles(second.path()), configFiles(first.path()));
}

TEST_F(RoundTripTest, AnEmptyFolderLoadsAsTheStartOfANewUser) {
    // The state is filled first so that the checks below prove the load cleared it; on a fresh
    // state they could pass without any clearing.
    buildRichState();
    TempDir empty;
    bool ok;
    EXPECT_EQ(loadFolder(empty.path(), &ok), loadAnnouncement(empty.path()));
    ASSERT_TRUE(ok);
    EXPECT_EQ(banyakPengguna, 0);
    EXPECT_EQ(ListKicauanData.neff, 0);
    EXPECT_EQ(ListKicauanData.capacity, 100);
    EXPECT_EQ(ListBalasanData.capacity, 100);
    EXPECT_EQ(lDinUtas.capacity, 100);
    EXPECT_EQ(lDinUtas.neff, 0);
    EXPECT_EQ(CURRENT_ID_KICAUAN, 0);
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 0);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 0);
    EXPECT_EQ(IDUtas, 0);
    EXPECT_EQ(dataTeman.nPengguna, 0);
    for (FriendReqQueue& q : dataFriendRequest.queues) EXPECT_TRUE(isEmptyFriendReq(&q));
    // Loading creates no configuration files in the folder. folderEntries leaves out the lock
    // file, so that one may be there.
    EXPECT_TRUE(folderEntries(empty.path()).empty());

    // The first user, tweet and thread find their lists.
    addTestUser("baru");
    addTweet("baru", "pertama", at(1, 1, 2024, 0, 0, 0));
    addThread(1, {{"lanjut", at(1, 1, 2024, 0, 0, 1)}});
    saveFolder(empty.path(), &ok);
    EXPECT_TRUE(ok);
    // The main tweet's text "pertama" is absent: the thread file holds the text, author and time
    // of the continuation.
    EXPECT_EQ(readFile(configPath(empty.path(), UTAS_CONFIG)),
              "1\n1\n1\nlanjut\nbaru\n01/01/2024 00:00:01\n");
}

TEST_F(RoundTripTest, ASecondLoadOfALargeFolderReleasesTheFirst) {
    addTestUser("budi");
    addTestUser("ani");
    for (int k = 1; k <= 230; k++)
        addTweet(k % 2 ? "budi" : "ani", "t" + std::to_string(k), at(1, 1, 2024, 0, 0, 0));
    for (int k = 1; k <= 230; k += 3) {
        // The returned id is passed on as the parent, so each of these tweets gets a reply with a
        // nested reply under it.
        int r = addReply(k, -1, "ani", "r", at(1, 1, 2024, 0, 0, 1));
        addReply(k, r, "budi", "rr", at(1, 1, 2024, 0, 0, 2));
    }
    // More than 100 threads: the thread list grows past its first capacity.
    for (int k = 1; k <= 130; k++) addThread(k, {{"u", at(1, 1, 2024, 0, 0, 3)}});
    addDraft("ani", "d", at(1, 1, 2024, 0, 0, 4));
    TempDir d;
    bool ok;
    saveFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    std::string files = configFiles(d.path());
    // The first round replaces the state built above, the second one a state that was itself
    // loaded. A load that appended would show 460 tweets, and capacities must not grow from round
    // to round.
    for (int round = 0; round < 2; round++) {
        loadFolder(d.path(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ListKicauanData.neff, 230);
        EXPECT_EQ(ListKicauanData.capacity, 250);
        EXPECT_EQ(lDinUtas.neff, 130);
        EXPECT_EQ(lDinUtas.capacity, 200);
        EXPECT_EQ(IDUtas, 130);
    }
    TempDir again;
    saveFolder(again.path(), &ok);
    EXPECT_EQ(configFiles(again.path()), files);
}

TEST_F(RoundTripTest, ALoadLeavesTheLoggedInUserToTheCaller) {
    addTestUser("budi");
    TempDir d;
    saveFolder(d.path());
    // The login comes after the save and before the load, so the checks show that MUAT leaves
    // isLoggedIn and currentPengguna as they were. A caller that wants nobody logged in after a
    // load has to see to it itself.
    loginAs("budi");
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(isLoggedIn);
    EXPECT_EQ(S(currentPengguna.nama), "budi");
}

}  // namespace
