// Damaged folders: each is refused with one line naming the file and the line, and the state
// from before the load stays exactly as it was.
#include "persist_support.hpp"

namespace {

const std::string kRow = "R * R * R * R * R *\n";
const std::string kPicture = kRow + kRow + kRow + kRow + kRow;

// Three users (budi and ani friends, caca waiting for budi), three tweets, one reply tree, two
// drafts and one thread. The line numbers of the table below refer to these files.
std::vector<std::string> baseFolder() {
    std::string hash = kRahasiaHash;
    return {
        "3\n"  // 1
        "budi\n" +
            hash + "\nHalo\n0812\nPon\nPublik\n" + kPicture +  // 2-12
            "ani\n" + hash + "\n\n\n\nPrivat\n" + kPicture +   // 13-23
            "caca\n" + hash + "\n\n\n\nPublik\n" + kPicture +  // 24-34
            "1 1 0\n1 1 0\n0 0 1\n"                            // 35-37
            "1\n0 2 1\n",                                      // 38-39
        "3\n"
        "1\nHalo dunia\n0\nbudi\n05/03/2024 09:07:03\n"  // 2-6
        "2\nkedua\n5\nani\n06/03/2024 10:00:00\n"        // 7-11
        "3\nketiga\n1\ncaca\n07/03/2024 11:00:00\n",     // 12-16
        "1\n1\n4\n"                                      // 1-3
        "-1 1\nsatu\nani\n05/03/2024 10:00:00\n"         // 4-7
        "-1 3\ntiga\nbudi\n05/03/2024 10:02:00\n"        // 8-11
        "3 4\nempat\nani\n05/03/2024 10:03:00\n"         // 12-15
        "1 2\ndua\nbudi\n05/03/2024 10:01:00\n",         // 16-19
        "1\nbudi 2\nkedua\n06/03/2024 10:00:00\npertama\n05/03/2024 08:30:00\n",
        "1\n1\n2\nlanjut\nbudi\n05/03/2024 09:10:00\nselesai\nbudi\n05/03/2024 09:12:30\n",
    };
}

std::vector<std::string> splitLines(const std::string& file) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < file.size()) {
        size_t end = file.find('\n', from);
        lines.push_back(file.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

enum Edit { Replace, Remove, Append, Raw };

struct Damage {
    int file;
    Edit edit;
    int line;          // 1-based
    std::string text;  // may hold several lines for Append; the whole file for Raw
    int refusedLine;
    std::string reason;
};

std::string damaged(const std::string& file, const Damage& d) {
    if (d.edit == Raw)
        return d.text;
    std::vector<std::string> lines = splitLines(file);
    std::vector<std::string> added = splitLines(d.text + "\n");
    switch (d.edit) {
        case Replace:
            lines[d.line - 1] = d.text;
            break;
        case Remove:
            lines.erase(lines.begin() + d.line - 1);
            break;
        case Append:
            lines.insert(lines.end(), added.begin(), added.end());
            break;
        case Raw:
            break;
    }
    return joinLines(lines);
}

const std::string kLong(281, 'a');

const Damage kDamages[] = {
    // pengguna.config
    {0, Replace, 1, "tiga", 1, "bukan bilangan"},
    {0, Replace, 1, "-1", 1, "jumlah negatif"},
    {0, Replace, 1, "21", 1, "lebih dari 20 pengguna"},
    {0, Replace, 1, "99999999999", 1, "bukan bilangan"},
    {0, Replace, 13, "budi", 13, "nama pengguna berulang"},
    {0, Replace, 4, kLong, 4, "teks lebih dari 280 karakter"},
    {0, Replace, 4, std::string(601, 'b'), 4, "baris terlalu panjang"},
    {0, Replace, 8, "R * R * R", 8, "baris foto profil tidak sah"},
    {0, Replace, 35, "1 1", 35, "baris matriks pertemanan tidak sah"},
    {0, Replace, 35, "1 1 0 ", 35, "baris matriks pertemanan tidak sah"},
    {0, Replace, 36, "1 x 0", 36, "baris matriks pertemanan tidak sah"},
    {0, Replace, 38, "7", 38, "jumlah permintaan pertemanan terlalu besar"},
    {0, Replace, 39, "0 3 1", 39, "id pengguna di luar daftar pengguna"},
    {0, Replace, 39, "-1 2 1", 39, "id pengguna di luar daftar pengguna"},
    {0, Replace, 39, "2 2 1", 39, "permintaan pertemanan kepada diri sendiri"},
    {0, Replace, 39, "0 1 1", 39, "permintaan pertemanan antara dua teman"},
    {0, Replace, 39, "0 2", 39, "baris permintaan pertemanan tidak sah"},
    {0, Replace, 38, "2", 40, "berkas berakhir sebelum semua data terbaca"},
    {0, Replace, 38, "2", 40, "permintaan pertemanan berulang"},
    {0, Remove, 39, "", 39, "berkas berakhir sebelum semua data terbaca"},
    {0, Append, 0, "0 2 1", 40, "ada baris setelah data terakhir"},
    {0, Append, 0, "", 40, "ada baris setelah data terakhir"},
    {0, Raw, 0, "", 1, "berkas berakhir sebelum semua data terbaca"},
    // kicauan.config
    {1, Replace, 1, "3 kicauan", 1, "bukan bilangan"},
    {1, Replace, 2, "satu", 2, "bukan bilangan"},
    {1, Replace, 3, kLong, 3, "teks lebih dari 280 karakter"},
    {1, Replace, 4, "-3", 4, "jumlah negatif"},
    {1, Replace, 5, "zaki", 5, "pengguna tidak dikenal"},
    {1, Replace, 5, "Budi", 5, "pengguna tidak dikenal"},
    {1, Replace, 6, "31/02/2024 09:07:03", 6, "tanggal dan waktu tidak sah"},
    {1, Replace, 6, "29/02/2023 09:07:03", 6, "tanggal dan waktu tidak sah"},
    {1, Replace, 6, "5/03/2024 09:07:03", 6, "tanggal dan waktu tidak sah"},
    {1, Replace, 6, "05/03/2024 24:07:03", 6, "tanggal dan waktu tidak sah"},
    {1, Replace, 11, "06/03/2024 10:00:60", 11, "tanggal dan waktu tidak sah"},
    {1, Replace, 1, "4", 17, "berkas berakhir sebelum semua data terbaca"},
    {1, Replace, 1, "2", 12, "ada baris setelah data terakhir"},
    // balasan.config
    {2, Replace, 2, "4", 2, "kicauan tidak dikenal"},
    {2, Replace, 2, "0", 2, "kicauan tidak dikenal"},
    {2, Replace, 3, "0", 3, "blok tanpa balasan"},
    {2, Replace, 3, "-4", 3, "jumlah negatif"},
    {2, Replace, 4, "-1 0", 4, "id balasan bukan bilangan positif"},
    {2, Replace, 8, "-1 1", 8, "id balasan berulang"},
    {2, Replace, 12, "2 4", 12, "balasan induk tidak ada sebelumnya"},
    {2, Replace, 4, "1 1", 4, "balasan induk tidak ada sebelumnya"},
    {2, Replace, 4, "-11", 4, "baris id balasan tidak sah"},
    {2, Replace, 4, "-1  1", 4, "baris id balasan tidak sah"},
    {2, Replace, 6, "zaki", 6, "pengguna tidak dikenal"},
    {2, Replace, 7, "05/03/2024", 7, "tanggal dan waktu tidak sah"},
    {2, Replace, 1, "2", 20, "berkas berakhir sebelum semua data terbaca"},
    {2, Replace, 1, "0", 2, "ada baris setelah data terakhir"},
    {2, Replace, 1, "2", 20, "blok balasan kedua untuk kicauan yang sama"},
    // draf.config
    {3, Replace, 2, "budi2", 2, "kepala blok draf tanpa spasi"},
    {3, Replace, 2, "zaki 2", 2, "pengguna tidak dikenal"},
    {3, Replace, 2, "budi 0", 2, "blok tanpa draf"},
    {3, Replace, 2, "budi dua", 2, "bukan bilangan"},
    {3, Replace, 2, "budi ", 2, "bukan bilangan"},
    {3, Replace, 2, "budi -2", 2, "jumlah negatif"},
    {3, Replace, 4, "06/03/2024 10:00", 4, "tanggal dan waktu tidak sah"},
    {3, Replace, 1, "2", 7, "berkas berakhir sebelum semua data terbaca"},
    {3, Replace, 1, "2", 7, "blok draf kedua untuk pengguna yang sama"},
    // utas.config
    {4, Replace, 2, "4", 2, "kicauan tidak dikenal"},
    {4, Replace, 3, "-1", 3, "jumlah negatif"},
    {4, Replace, 5, "zaki", 5, "pengguna tidak dikenal"},
    {4, Replace, 6, "32/03/2024 09:10:00", 6, "tanggal dan waktu tidak sah"},
    {4, Replace, 1, "2", 10, "utas kedua untuk kicauan yang sama"},
    {4, Replace, 1, "0", 2, "ada baris setelah data terakhir"},
    {4, Replace, 3, "3", 10, "berkas berakhir sebelum semua data terbaca"},
};

// Cases that need a block added as well as the count changed.
std::string extraBlock(const Damage& d) {
    if (d.reason == "blok balasan kedua untuk kicauan yang sama")
        return "1\n1\n-1 5\nlima\nani\n05/03/2024 10:05:00";
    if (d.reason == "blok draf kedua untuk pengguna yang sama")
        return "budi 1\nketiga\n07/03/2024 08:30:00";
    if (d.reason == "utas kedua untuk kicauan yang sama")
        return "1\n0";
    if (d.reason == "permintaan pertemanan berulang")
        return "0 2 1";
    return "";
}

std::string escapedLineFeeds(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "\\n";
    return s;
}

class DamageTest : public StateTest {
  protected:
    // A loaded state with something added since, so that it matches no file.
    void SetUp() override {
        StateTest::SetUp();
        std::vector<std::string> files = baseFolder();
        for (int i = 0; i < CONFIG_FILE_COUNT; i++) writeFile(configPath(good.path(), i), files[i]);
        bool ok;
        loadFolder(good.path(), &ok);
        ASSERT_TRUE(ok);
        addTweet("ani", "sesudah pemuatan", at(1, 4, 2024, 0, 0, 0));
        addReply(4, -1, "budi", "balasan baru", at(1, 4, 2024, 0, 0, 1));
        addDraft("ani", "draf baru", at(1, 4, 2024, 0, 0, 2));
        loginAs("ani");
    }
    TempDir good;
};

TEST_F(DamageTest, TheBaseFolderLoads) {
    EXPECT_EQ(banyakPengguna, 3);
    EXPECT_EQ(ListKicauanData.neff, 4);
    EXPECT_EQ(lDinUtas.neff, 1);
}

TEST_F(DamageTest, EachDamageIsRefusedAndTheStateStaysAsItWas) {
    std::string before = stateFingerprint();
    Kicauan* tweets = ListKicauanData.buffer;
    Tree replies = ListBalasanData.buffer[1];
    ListUtas thread = lDinUtas.buffer[0];
    StackDraf drafts = dataPengguna.contents[0].draf;
    for (const Damage& d : kDamages) {
        TempDir bad;
        std::vector<std::string> files = baseFolder();
        files[d.file] = damaged(files[d.file], d);
        std::string extra = extraBlock(d);
        if (!extra.empty())
            files[d.file] = damaged(files[d.file], Damage{d.file, Append, 0, extra, 0, ""});
        for (int i = 0; i < CONFIG_FILE_COUNT; i++) writeFile(configPath(bad.path(), i), files[i]);

        bool ok = true;
        std::string out = loadFolder(bad.path(), &ok);
        std::string where =
            configPath(bad.path(), d.file) + " baris " + std::to_string(d.refusedLine);
        EXPECT_FALSE(ok) << where << ": " << d.reason;
        EXPECT_EQ(out, loadAnnouncement(bad.path()) + "Pemuatan dibatalkan: " + where + ": " +
                           d.reason + ".\n");
        EXPECT_EQ(ListKicauanData.buffer, tweets);
        EXPECT_EQ(ListBalasanData.buffer[1], replies);
        EXPECT_EQ(lDinUtas.buffer[0], thread);
        EXPECT_EQ(dataPengguna.contents[0].draf, drafts);
        ASSERT_EQ(stateFingerprint(), before) << where;
    }
}

TEST_F(DamageTest, MissingFilesAndFoldersAreRefusedBeforeAnythingIsRead) {
    std::string before = stateFingerprint();
    TempDir partial;
    std::vector<std::string> files = baseFolder();
    for (int i : {0, 1, 3}) writeFile(configPath(partial.path(), i), files[i]);
    bool ok = true;
    EXPECT_EQ(loadFolder(partial.path(), &ok), loadAnnouncement(partial.path()) +
                                                   "Pemuatan dibatalkan: berkas " +
                                                   configPath(partial.path(), 2) + " tidak ada.\n");
    EXPECT_FALSE(ok);

    std::string missing = partial.file("tidak-ada");
    EXPECT_EQ(loadFolder(missing, &ok), loadAnnouncement(missing) + "Pemuatan dibatalkan: folder " +
                                            missing + " tidak ada.\n");
    EXPECT_FALSE(ok);

    // A configuration file that is a folder cannot be read.
    TempDir odd;
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) writeFile(configPath(odd.path(), i), files[i]);
    std::filesystem::remove(configPath(odd.path(), 4));
    std::filesystem::create_directory(configPath(odd.path(), 4));
    EXPECT_EQ(loadFolder(odd.path(), &ok), loadAnnouncement(odd.path()) +
                                               "Pemuatan dibatalkan: " + configPath(odd.path(), 4) +
                                               " baris 1: berkas tidak dapat dibaca.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(stateFingerprint(), before);
}

TEST_F(DamageTest, FolderNamesThatNoPathCouldHoldAreRefused) {
    std::string before = stateFingerprint();
    bool ok = true;
    std::string longName(265, 'd');
    EXPECT_EQ(loadFolder(longName, &ok),
              "Nama folder terlalu panjang: paling banyak 264 karakter.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(saveFolder(longName, &ok),
              "Nama folder terlalu panjang: paling banyak 264 karakter.\n");
    EXPECT_FALSE(ok);
    std::string nul = good.path() + std::string("\0x", 2);
    EXPECT_EQ(saveFolder(nul, &ok), "Nama folder tidak boleh memuat karakter NUL.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(loadFolder(nul, &ok), "Nama folder tidak boleh memuat karakter NUL.\n");
    EXPECT_EQ(stateFingerprint(), before);
}

TEST_F(DamageTest, EdgesOfTheFormatThatStillLoad) {
    struct Case {
        int file, line;
        std::string text;
    } cases[] = {
        {1, 6, "29/02/2024 00:00:00"},  // a leap day
        {1, 6, "31/12/2031 23:59:59"},  // past the window of IsDATETIMEValid
        {1, 2, "-7"},                   // the id line's value is not used
        {1, 4, "007"},
        {0, 18, "publik"},              // not the word Publik: a private account
        {0, 37, "0 0 5"},               // non-zero means friends
        {0, 4, escapedLineFeeds(280)},  // 560 characters, 280 once decoded
    };
    for (const Case& c : cases) {
        TempDir d;
        std::vector<std::string> files = baseFolder();
        files[c.file] = damaged(files[c.file], Damage{c.file, Replace, c.line, c.text, 0, ""});
        for (int i = 0; i < CONFIG_FILE_COUNT; i++) writeFile(configPath(d.path(), i), files[i]);
        bool ok = false;
        std::string out = loadFolder(d.path(), &ok);
        EXPECT_TRUE(ok) << out;
    }
    EXPECT_EQ(S(dataPengguna.contents[0].bio), std::string(280, '\n'));
}

TEST_F(DamageTest, FilesWithoutAFinalLineEndOrWithCrLfStillLoad) {
    TempDir d;
    std::vector<std::string> files = baseFolder();
    files[1].pop_back();
    std::string crlf;
    for (char c : files[4]) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    files[4] = crlf;
    for (int i = 0; i < CONFIG_FILE_COUNT; i++) writeFile(configPath(d.path(), i), files[i]);
    bool ok = false;
    std::string out = loadFolder(d.path(), &ok);
    EXPECT_TRUE(ok) << out;
    EXPECT_EQ(ListKicauanData.neff, 3);
    EXPECT_EQ(lengthListUtas(lDinUtas.buffer[0]), 3);
}

}  // namespace
