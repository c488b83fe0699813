// The five file formats, byte for byte, and what each gives back when it is read.
#include "persist_support.hpp"

namespace {

// Checks the stored text of the user, tweet, reply, draft and thread files in both directions. One
// kind of test fills the global tables through helpers, calls a writer and compares the file byte
// for byte; the other loads a folder, written by hand or saved from the current state, and
// inspects the tables it leaves behind. The tables are process-wide, so a load in the middle of a
// test replaces what its later lines see. Where the user writer is called directly, the friendship
// and request matrices are refreshed first.
class FormatTest : public StateTest {};

const std::string kHash = kRahasiaHash;
// Ten cells separated by single blanks: cell c stands at character 2c, so the last one, c = 9, is
// at position 18.
const std::string kDefaultRow = "R * R * R * R * R *\n";

// A smaller row count completes a picture whose first rows a test spells out itself: one custom
// row plus defaultPicture(4) gives the five rows of a profile.
std::string defaultPicture(int rows = 5) {
    std::string s;
    for (int i = 0; i < rows; i++) s += kDefaultRow;
    return s;
}

// A folder of the given user file; every other file holds nothing.
void writeUserFolder(const std::string& dir, const std::string& users) {
    // The list is indexed by the config file constants, so only the user file's slot is replaced
    // and the folder still has its other files.
    std::vector<std::string> files = emptyFolderFiles();
    files[PENGGUNA_CONFIG] = users;
    writeFolder(dir, files);
}

TEST_F(FormatTest, UserFileHoldsProfilesPicturesMatrixAndRequests) {
    addTestUser("budi");
    addTestUser("ani", 1);
    addTestUser("caca");
    setProfile("budi", "Suka kopi", "0812", "Pon");
    setPictureRow("budi", 0, "G#B&R*G+B=");
    makeFriends("budi", "ani");
    addRequest("caca", "budi", 1);
    // The writer takes no tables as arguments, so the matrices are brought into step with the
    // friendship and the request just added before it runs.
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    TempDir d;
    std::string path = configPath(d.path(), PENGGUNA_CONFIG);
    ASSERT_TRUE(WritePenggunaConfig(path.c_str()));
    // Users appear in the order they were added, which gives budi, ani and caca the indices 0, 1
    // and 2. Empty profile fields keep their lines, hence the run of newlines after the hash. The
    // matrix is symmetric with ones on its diagonal. After it comes the number of requests, then
    // receiver, sender and priority: "0 2 1" is caca asking budi with priority 1.
    EXPECT_EQ(readFile(path), "3\nbudi\n" + kHash + "\nSuka kopi\n0812\nPon\nPublik\n" +
                                  "G # B & R * G + B =\n" + defaultPicture(4) + "ani\n" + kHash +
                                  "\n\n\n\nPrivat\n" + defaultPicture() + "caca\n" + kHash +
                                  "\n\n\n\nPublik\n" + defaultPicture() +
                                  "1 1 0\n1 1 0\n0 0 1\n1\n0 2 1\n");
}

TEST_F(FormatTest, EmptyTableAndTwoDigitIds) {
    TempDir d;
    std::string path = configPath(d.path(), PENGGUNA_CONFIG);
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    ASSERT_TRUE(WritePenggunaConfig(path.c_str()));
    // With no users the matrix has no lines at all, so only the user count and the request count
    // remain.
    EXPECT_EQ(readFile(path), "0\n0\n");

    for (int i = 0; i < 12; i++) addTestUser("u" + std::to_string(i));
    addRequest("u11", "u10", 3);
    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    ASSERT_TRUE(WritePenggunaConfig(path.c_str()));
    std::string file = readFile(path);
    // The 11 characters are a newline, "1", a newline, the seven of "10 11 3" and a final newline.
    // The leading newline proves that the request count is a line of its own and not the end of a
    // longer one.
    EXPECT_EQ(file.substr(file.size() - 11), "\n1\n10 11 3\n");
}

TEST_F(FormatTest, UserFileReadsBack) {
    TempDir d;
    writeUserFolder(d.path(), "3\nbudi\n" + kHash + "\nSuka kopi\n0812\nPon\nPublik\n" +
                                  "G # B & R * G + B =\n" + defaultPicture(4) + "ani\n" + kHash +
                                  "\n\n\n\npublik\n" + defaultPicture() + "caca\n" + kHash +
                                  "\n\n\n\nPublik \n" + defaultPicture() +
                                  "1 1 0\n1 1 0\n0 0 1\n1\n0 2 1\n");
    bool ok;
    // Equality with the bare announcement shows that the load printed no extra message, even for
    // the odd account words of ani and caca.
    EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()));
    ASSERT_TRUE(ok);
    ASSERT_EQ(banyakPengguna, 3);
    const Pengguna& budi = dataPengguna.contents[0];
    EXPECT_EQ(S(budi.nama), "budi");
    EXPECT_EQ(S(budi.kataSandi), kHash);
    EXPECT_EQ(S(budi.bio), "Suka kopi");
    EXPECT_EQ(S(budi.noHP), "0812");
    EXPECT_EQ(S(budi.weton), "Pon");
    EXPECT_EQ(budi.jenisAkun, 0);
    const char cells[] = "G#B&R*G+B=";
    for (int c = 0; c < PROFIL_COLS; c++) {
        EXPECT_EQ(S(budi.fotoProfil.contents[0][c]), std::string(1, cells[c]));
        // Row 4 comes from the default picture, where even columns hold R and odd ones the star;
        // checking first and last row catches rows that are shifted or dropped.
        EXPECT_EQ(S(budi.fotoProfil.contents[4][c]), c % 2 == 0 ? "R" : "*");
    }
    // Only the exact word Publik is a public account.
    EXPECT_EQ(dataPengguna.contents[1].jenisAkun, 1);
    EXPECT_EQ(dataPengguna.contents[2].jenisAkun, 1);
    EXPECT_EQ(S(dataPengguna.contents[1].bio), "");
    EXPECT_TRUE(isBerteman(W("budi"), W("ani")));
    EXPECT_FALSE(isBerteman(W("budi"), W("caca")));
    EXPECT_EQ(dataTeman.nPengguna, 3);
    // Queues are indexed by the receiver, so the line "0 2 1" must put user 2, caca, into queue 0.
    FriendReqQueue* q = &dataFriendRequest.queues[0];
    ASSERT_EQ(lengthFriendReq(q), 1);
    EXPECT_EQ(S(q->buffer[q->idxHead].pengguna.nama), "caca");
    EXPECT_EQ(q->buffer[q->idxHead].prioritas, 1);
    EXPECT_TRUE(isEmptyStackDraf(budi.draf));
}

// A password line that is not in stored form is replaced by a hash during the load. The test
// checks properties of the result instead of a fixed string: it has stored form, differs from the
// clear text, accepts the right password and refuses a wrong one.
TEST_F(FormatTest, ClearTextPasswordIsHashedOnLoad) {
    TempDir d;
    writeUserFolder(d.path(), "1\nlama\nrahasia\n\n\n\nPublik\n" + defaultPicture() + "1\n0\n");
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    Word stored = dataPengguna.contents[0].kataSandi;
    EXPECT_TRUE(isStoredPassword(stored));
    EXPECT_NE(S(stored), "rahasia");
    EXPECT_TRUE(checkPassword(W("rahasia"), stored));
    EXPECT_FALSE(checkPassword(W("salah"), stored));
}

TEST_F(FormatTest, AHashOfAnotherCryptMethodIsKeptOnLoad) {
    const std::string sha512 =
        "$6$rounds=1000$saltsaltsaltsalt$5irJaqtYD9LDV6SZdYkj4UJVAgyf/"
        "O0BEMtmmupES2DtMbguJFYR7eMOWK8L6EfJff6ykA1wkqk1ycSBeW1vN0";
    TempDir d;
    writeFolder(d.path(), {"1\nlama\n" + sha512 + "\n\n\n\nPublik\n" + defaultPicture() + "1\n0\n",
                           "0\n", "0\n", "0\n", "0\n"});
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    // The hash has to survive unchanged. Hashing it a second time would turn the hash text itself
    // into the password, and "rahasia" would no longer match.
    EXPECT_EQ(S(dataPengguna.contents[0].kataSandi), sha512);
    EXPECT_TRUE(checkPassword(W("rahasia"), dataPengguna.contents[0].kataSandi));
}

TEST_F(FormatTest, PictureRowsAreReadByTheirCellPositions) {
    TempDir d;
    // A trailing blank of a hand edit, dots between the cells, and more after position 18.
    writeFolder(d.path(), {"1\nbudi\n" + kHash + "\n\n\n\nPublik\n" + "G # B & R * G + B = \n" +
                               "R.*.R.*.R.*.R.*.R.*\n" + "B @ B @ B @ B @ B @ lagi\n" +
                               defaultPicture(2) + "1\n0\n",
                           "0\n", "0\n", "0\n", "0\n"});
    bool ok;
    EXPECT_EQ(loadFolder(d.path(), &ok), loadAnnouncement(d.path()));
    ASSERT_TRUE(ok);
    const FotoProfil& foto = dataPengguna.contents[0].fotoProfil;
    // Expected cells without separators. In the third row the word after position 18 must leave no
    // trace, and in the second the dots must not be taken for cells.
    const char* rows[] = {"G#B&R*G+B=", "R*R*R*R*R*", "B@B@B@B@B@", "R*R*R*R*R*", "R*R*R*R*R*"};
    for (int r = 0; r < PROFIL_ROWS; r++)
        for (int c = 0; c < PROFIL_COLS; c++)
            EXPECT_EQ(S(foto.contents[r][c]), std::string(1, rows[r][c])) << r << " " << c;
}

TEST_F(FormatTest, TweetFileAndPositionalIds) {
    addTestUser("budi");
    addTestUser("ani");
    addTweet("budi", "Halo dunia", at(5, 3, 2024, 9, 7, 3));
    addTweet("ani", "kedua", at(6, 3, 2024, 10, 0, 0), 5);
    TempDir d;
    std::string path = configPath(d.path(), KICAUAN_CONFIG);
    ASSERT_TRUE(WriteKicauanConfig(path.c_str()));
    // A record is id, text, likes, author and time, one per line, after the count of tweets. Day,
    // month and time parts are padded to two digits.
    EXPECT_EQ(
        readFile(path),
        "2\n1\nHalo dunia\n0\nbudi\n05/03/2024 09:07:03\n2\nkedua\n5\nani\n06/03/2024 10:00:00\n");

    UpdateMatrixPertemanan(&dataTeman, dataFriendRequest.queues, &matrixPertemanan,
                           &matrixPermintaan);
    // The user file is written from the current state so that the authors budi and ani exist when
    // the handmade tweet file is loaded.
    ASSERT_TRUE(WritePenggunaConfig(configPath(d.path(), PENGGUNA_CONFIG).c_str()));
    writeFile(path,
              "3\n7\nsatu\n1\nbudi\n01/01/2024 00:00:00\n8\ndua\n2\nani\n02/01/2024 00:00:00\n"
              "9\ntiga\n3\nbudi\n03/01/2024 00:00:00\n");
    for (ConfigFile f : {BALASAN_CONFIG, DRAF_CONFIG, UTAS_CONFIG})
        writeFile(configPath(d.path(), f), "0\n");
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(ListKicauanData.neff, 3);
    // The stored ids 7, 8 and 9 are not kept: a tweet's id is its position in the file, so they
    // become 1, 2 and 3, and the id counter ends at 3.
    EXPECT_EQ(CURRENT_ID_KICAUAN, 3);
    EXPECT_EQ(ListKicauanData.capacity, 100);
    // Tweets are stored from index 1, so the index equals the id.
    EXPECT_EQ(S(ListKicauanData.buffer[1].text), "satu");
    EXPECT_EQ(S(ListKicauanData.buffer[3].text), "tiga");
    EXPECT_EQ(ListKicauanData.buffer[2].likes, 2);
    EXPECT_EQ(ListKicauanData.buffer[2].replyCounter, 0);
}

TEST_F(FormatTest, TweetListAndReplyTableGrowAsAppendingWouldGrowThem) {
    addTestUser("budi");
    // Index 0 holds no tweet, so 100 tweets need 101 slots and no longer fit into 100. Capacity
    // grows in steps of 50: 100 tweets give 150, and 150 tweets, needing 151 slots, give 200.
    struct Case {
        int tweets, capacity;
    } cases[] = {{0, 100}, {99, 100}, {100, 150}, {120, 150}, {149, 150}, {150, 200}};
    for (const Case& c : cases) {
        while (ListKicauanData.neff < c.tweets) addTweet("budi", "x", at(1, 1, 2024, 0, 0, 0));
        if (ListKicauanData.neff > c.tweets)
            continue;
        TempDir d;
        saveFolder(d.path());
        bool ok;
        loadFolder(d.path(), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(ListKicauanData.neff, c.tweets);
        EXPECT_EQ(ListKicauanData.capacity, c.capacity) << c.tweets;
        // The reply table is indexed by tweet id as well and must therefore have as many slots as
        // the tweet list.
        EXPECT_EQ(ListBalasanData.capacity, c.capacity) << c.tweets;
    }
}

TEST_F(FormatTest, ReplyFileWalksSiblingsBeforeChildren) {
    addTestUser("budi");
    addTestUser("ani");
    addTweet("budi", "induk", at(5, 3, 2024, 9, 0, 0));
    addReply(1, -1, "ani", "satu", at(5, 3, 2024, 10, 0, 0));
    addReply(1, 1, "budi", "dua", at(5, 3, 2024, 10, 1, 0));
    addReply(1, -1, "budi", "tiga", at(5, 3, 2024, 10, 2, 0));
    addReply(1, 3, "ani", "empat", at(5, 3, 2024, 10, 3, 0));
    TempDir d;
    std::string path = configPath(d.path(), BALASAN_CONFIG);
    ASSERT_TRUE(WriteBalasanConfig(path.c_str()));
    // The header gives the number of tweets with replies, then the tweet id and its reply count.
    // Records start with parent and own id, -1 meaning a direct reply to the tweet. The walk takes
    // a node, then its sibling side, then its children, giving 1, 3, 4, 2; a parent thus always
    // comes before its children, and the reader can attach a reply to a node it already has.
    const std::string golden =
        "1\n1\n4\n"
        "-1 1\nsatu\nani\n05/03/2024 10:00:00\n"
        "-1 3\ntiga\nbudi\n05/03/2024 10:02:00\n"
        "3 4\nempat\nani\n05/03/2024 10:03:00\n"
        "1 2\ndua\nbudi\n05/03/2024 10:01:00\n";
    EXPECT_EQ(readFile(path), golden);

    TempDir again;
    saveFolder(again.path());
    bool ok;
    loadFolder(again.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(JUMLAH_KICAUAN_DENGAN_BALASAN, 1);
    EXPECT_EQ(ListKicauanData.buffer[1].replyCounter, 4);
    Tree root = ListBalasanData.buffer[1];
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->info.id, 1);
    // The left link leads to the first child and the right link to the next sibling: reply 2 hangs
    // below 1, reply 3 stands beside it, and 4 hangs below 3.
    ASSERT_NE(root->left, nullptr);
    EXPECT_EQ(root->left->info.id, 2);
    EXPECT_EQ(root->left->info.parentId, 1);
    ASSERT_NE(root->right, nullptr);
    EXPECT_EQ(root->right->info.id, 3);
    ASSERT_NE(root->right->left, nullptr);
    EXPECT_EQ(root->right->left->info.id, 4);
    // The counter restored by the load was 4, so the next reply gets id 5 and collides with none
    // of the loaded ones.
    EXPECT_EQ(addReply(1, -1, "ani", "lima", at(6, 3, 2024, 0, 0, 0)), 5);
    ASSERT_TRUE(WriteBalasanConfig(path.c_str()));
    EXPECT_NE(readFile(path), golden);
}

TEST_F(FormatTest, ReplyCounterComesBackAsTheLargestStoredId) {
    addTestUser("budi");
    addTweet("budi", "induk", at(5, 3, 2024, 9, 0, 0));
    addTweet("budi", "tanpa balasan", at(5, 3, 2024, 9, 0, 0));
    for (int i = 1; i <= 6; i++)
        addReply(1, -1, "budi", "r" + std::to_string(i), at(5, 3, 2024, 9, i, 0));
    // Only replies 2 and 5 remain, which makes the number of replies (2) differ from the largest
    // id (5).
    for (int id : {1, 3, 4, 6}) deleteReply(1, id);
    TempDir d;
    saveFolder(d.path());
    EXPECT_EQ(
        readFile(configPath(d.path(), BALASAN_CONFIG)),
        "1\n1\n2\n-1 2\nr2\nbudi\n05/03/2024 09:02:00\n-1 5\nr5\nbudi\n05/03/2024 09:05:00\n");
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    // Taking the count of 2 instead would hand out id 3 next and later reach 5 a second time. With
    // the largest id as counter, the next reply gets 6.
    EXPECT_EQ(ListKicauanData.buffer[1].replyCounter, 5);
    EXPECT_EQ(ListKicauanData.buffer[2].replyCounter, 0);
    EXPECT_EQ(ListBalasanData.buffer[2], nullptr);
    EXPECT_EQ(addReply(1, -1, "budi", "baru", at(6, 3, 2024, 0, 0, 0)), 6);
}

TEST_F(FormatTest, DraftFileFromTheTopOfEachStack) {
    addTestUser("budi");
    addTestUser("tanpa draf");
    addTestUser("budi santoso");
    addDraft("budi", "pertama", at(5, 3, 2024, 8, 30, 0));
    addDraft("budi", "kedua", at(6, 3, 2024, 10, 0, 0));
    for (int i = 1; i <= 12; i++)
        addDraft("budi santoso", "d" + std::to_string(i), at(i, 1, 2024, 0, 0, 0));
    TempDir d;
    std::string path = configPath(d.path(), DRAF_CONFIG);
    ASSERT_TRUE(WriteDrafConfig(path.c_str()));
    // The header counts only users who have drafts, so "tanpa draf" is missing. A user line is the
    // name, a blank and the number of drafts; in "budi santoso 12" the name itself contains a
    // blank, so only the last one separates the number.
    std::string expected =
        "2\nbudi 2\nkedua\n06/03/2024 10:00:00\npertama\n05/03/2024 08:30:00\n"
        "budi santoso 12\n";
    for (int i = 12; i >= 1; i--) {
        // Two digits and the terminating zero; i stays within 1 to 12.
        char day[3];
        snprintf(day, sizeof day, "%02d", i);
        expected += "d" + std::to_string(i) + "\n" + day + "/01/2024 00:00:00\n";
    }
    EXPECT_EQ(readFile(path), expected);
    // The writer reads the stacks in place: nothing moves and no counter changes.
    EXPECT_EQ(BanyakPenggunaDenganDraf, 2);
    EXPECT_EQ(S(getPengguna(W("budi"))->draf->info.text), "kedua");
    EXPECT_EQ(lengthStackDraf(getPengguna(W("budi santoso"))->draf), 12);

    saveFolder(d.path());
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(BanyakPenggunaDenganDraf, 2);
    StackDraf budi = getPengguna(W("budi"))->draf;
    // The file lists the newest draft first, so pushing records in file order would turn the stack
    // upside down. The checks of the top and the one below it make sure that the order survives.
    ASSERT_EQ(lengthStackDraf(budi), 2);
    EXPECT_EQ(S(budi->info.text), "kedua");
    EXPECT_EQ(S(budi->next->info.text), "pertama");
    EXPECT_TRUE(isEmptyStackDraf(getPengguna(W("tanpa draf"))->draf));
    StackDraf santoso = getPengguna(W("budi santoso"))->draf;
    ASSERT_EQ(lengthStackDraf(santoso), 12);
    EXPECT_EQ(S(santoso->info.text), "d12");
}

TEST_F(FormatTest, ThreadFileStoresContinuationsOnly) {
    addTestUser("budi");
    for (int i = 1; i <= 4; i++)
        addTweet("budi", "kicau " + std::to_string(i), at(5, 3, 2024, 9, 0, i));
    TempDir d;
    std::string path = configPath(d.path(), UTAS_CONFIG);
    ASSERT_TRUE(WriteUtasConfig(path.c_str()));
    EXPECT_EQ(readFile(path), "0\n");
    // Thread on tweet 4 with two continuations. The file names the tweet id and the count 2, then
    // text, author and time of each continuation, and leaves out the main tweet's text.
    addThread(4, {{"lanjut", at(5, 3, 2024, 9, 10, 0)}, {"selesai", at(5, 3, 2024, 9, 12, 30)}});
    ASSERT_TRUE(WriteUtasConfig(path.c_str()));
    EXPECT_EQ(readFile(path),
              "1\n4\n2\nlanjut\nbudi\n05/03/2024 09:10:00\nselesai\nbudi\n05/03/2024 09:12:30\n");

    // The main tweet is rebuilt from the tweet as it is now.
    ListKicauanData.buffer[4].text = W("diubah");
    saveFolder(d.path());
    bool ok;
    loadFolder(d.path(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(IDUtas, 1);
    EXPECT_EQ(lDinUtas.neff, 1);
    EXPECT_EQ(lDinUtas.capacity, 100);
    // Threads are stored from index 0, unlike tweets: thread id 1 is in buffer[0].
    ListUtas u = lDinUtas.buffer[0];
    // Three entries: the main tweet at position 0, rebuilt on load, and the two stored
    // continuations after it.
    ASSERT_EQ(lengthListUtas(u), 3);
    KicauanUtas main = getKicauanUtas(u, 0);
    EXPECT_EQ(main.idKicau, 4);
    EXPECT_EQ(main.idUtas, 1);
    EXPECT_EQ(S(main.text), "diubah");
    EXPECT_EQ(S(main.author), "budi");
    KicauanUtas second = getKicauanUtas(u, 2);
    // A continuation is not a tweet in its own right, so it carries -1 in place of a tweet id,
    // while the thread id is the same as in the main entry.
    EXPECT_EQ(second.idKicau, -1);
    EXPECT_EQ(second.idUtas, 1);
    EXPECT_EQ(S(second.text), "selesai");
}

}  // namespace
