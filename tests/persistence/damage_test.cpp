// Damaged folders: each is refused with one line naming the file and the line, and the state
// from before the load stays exactly as it was.
#include "persist_support.hpp"

namespace {

// Five pairs of a colour letter and a symbol make a row, and five rows make a picture, so a
// picture takes 5 of the 11 lines of a user's block.
const std::string kRow = "R * R * R * R * R *\n";
const std::string kPicture = kRow + kRow + kRow + kRow + kRow;

// Three users (budi and ani friends, caca waiting for budi), three tweets, one reply tree, two
// drafts and one thread. The line numbers of the table below refer to these files.
std::vector<std::string> baseFolder() {
    // Adding or removing a line in these files shifts the line numbers used by kDamages,
    // extraBlock's cases and the edge cases further down, so they have to be changed together.
    std::string hash = kRahasiaHash;
    std::vector<std::string> files(CONFIG_FILE_COUNT);
    // After the three user blocks come the friendship matrix, the number of requests and the
    // requests. In "0 2 1" the first two numbers are positions in the user list, counted from 0:
    // the request is to budi (0) from caca (2).
    files[PENGGUNA_CONFIG] =
        "3\n"  // 1
        "budi\n" +
        hash + "\nHalo\n0812\nPon\nPublik\n" + kPicture +  // 2-12
        "ani\n" + hash + "\n\n\n\nPrivat\n" + kPicture +   // 13-23
        "caca\n" + hash + "\n\n\n\nPublik\n" + kPicture +  // 24-34
        "1 1 0\n1 1 0\n0 0 1\n"                            // 35-37
        "1\n0 2 1\n";                                      // 38-39
    files[KICAUAN_CONFIG] =
        "3\n"
        "1\nHalo dunia\n0\nbudi\n05/03/2024 09:07:03\n"  // 2-6
        "2\nkedua\n5\nani\n06/03/2024 10:00:00\n"        // 7-11
        "3\nketiga\n1\ncaca\n07/03/2024 11:00:00\n";     // 12-16
    // One block for tweet 1 with four replies. The first line of a reply gives its parent and its
    // own id, with -1 for a reply to the tweet itself. A parent stands before its children: 3
    // comes before 4, and 1 before 2.
    files[BALASAN_CONFIG] =
        "1\n1\n4\n"                                // 1-3
        "-1 1\nsatu\nani\n05/03/2024 10:00:00\n"   // 4-7
        "-1 3\ntiga\nbudi\n05/03/2024 10:02:00\n"  // 8-11
        "3 4\nempat\nani\n05/03/2024 10:03:00\n"   // 12-15
        "1 2\ndua\nbudi\n05/03/2024 10:01:00\n";   // 16-19
    // The drafts are listed from the top of the stack down, so the newer "kedua" comes first and
    // is on top again after a load.
    files[DRAF_CONFIG] = "1\nbudi 2\nkedua\n06/03/2024 10:00:00\npertama\n05/03/2024 08:30:00\n";
    files[UTAS_CONFIG] =
        "1\n1\n2\nlanjut\nbudi\n05/03/2024 09:10:00\nselesai\nbudi\n05/03/2024 09:12:30\n";
    return files;
}

// The text must be empty or end in a line feed. Without the last one, find returns npos, end + 1
// wraps round to 0 and the loop starts again from the beginning. Empty lines are kept: "a\n\nb\n"
// gives "a", "" and "b", while an empty text gives no lines.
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

// Undoes splitLines: each line gets its line feed back, the last one included, so the result can
// be split again.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

enum Edit { Replace, Remove, Append, Raw };

// One edit to one file of baseFolder, with the refusal it must lead to. Append and Raw do not use
// line, and their entries set it to 0.
struct Damage {
    ConfigFile file;
    Edit edit;
    int line;          // 1-based
    std::string text;  // may hold several lines for Append; the whole file for Raw
    int refusedLine;
    // Compared with the message word for word, and also used by extraBlock to pick the entries
    // that need a block added.
    std::string reason;
};

std::string damaged(const std::string& file, const Damage& d) {
    // The text stands for the whole file here, so an empty text makes an empty file and no line
    // feed is added.
    if (d.edit == Raw)
        return d.text;
    std::vector<std::string> lines = splitLines(file);
    // The added line feed meets splitLines' need for a final one. It also turns an empty text into
    // one empty line, which lets the table append a blank line at the end of a file.
    std::vector<std::string> added = splitLines(d.text + "\n");
    switch (d.edit) {
        case Replace:
            // Table lines count from 1 and the vector from 0. The line must exist in the file, as
            // nothing checks the index.
            lines[d.line - 1] = d.text;
            break;
        case Remove:
            lines.erase(lines.begin() + d.line - 1);
            break;
        case Append:
            lines.insert(lines.end(), added.begin(), added.end());
            break;
        // Raw has already returned above; the case is here so that the switch names each value of
        // Edit.
        case Raw:
            break;
    }
    return joinLines(lines);
}

// One character over the limit of 280 for a text, yet short enough to pass as a line. The refusal
// is then about the text, while the 601 characters in the table are refused as a line. It must
// stay above kDamages, which copies it while being initialised.
const std::string kLong(281, 'a');

// The common damage: one line replaced, and the load refused at that line.
Damage replaced(ConfigFile file, int line, const std::string& text, const std::string& reason) {
    return Damage{file, Replace, line, text, line, reason};
}

const Damage kDamages[] = {
    // pengguna.config
    replaced(PENGGUNA_CONFIG, 1, "tiga", "bukan bilangan"),
    replaced(PENGGUNA_CONFIG, 1, "-1", "jumlah negatif"),
    replaced(PENGGUNA_CONFIG, 1, "21", "lebih dari 20 pengguna"),
    replaced(PENGGUNA_CONFIG, 1, "99999999999", "bukan bilangan"),
    replaced(PENGGUNA_CONFIG, 13, "budi", "nama pengguna berulang"),
    replaced(PENGGUNA_CONFIG, 4, kLong, "teks lebih dari 280 karakter"),
    replaced(PENGGUNA_CONFIG, 4, std::string(601, 'b'), "baris terlalu panjang"),
    replaced(PENGGUNA_CONFIG, 8, "R * R * R", "baris foto profil tidak sah"),
    replaced(PENGGUNA_CONFIG, 35, "1 1", "baris matriks pertemanan tidak sah"),
    replaced(PENGGUNA_CONFIG, 35, "1 1 0 ", "baris matriks pertemanan tidak sah"),
    replaced(PENGGUNA_CONFIG, 36, "1 x 0", "baris matriks pertemanan tidak sah"),
    replaced(PENGGUNA_CONFIG, 38, "7", "jumlah permintaan pertemanan terlalu besar"),
    replaced(PENGGUNA_CONFIG, 39, "0 3 1", "id pengguna di luar daftar pengguna"),
    replaced(PENGGUNA_CONFIG, 39, "-1 2 1", "id pengguna di luar daftar pengguna"),
    replaced(PENGGUNA_CONFIG, 39, "2 2 1", "permintaan pertemanan kepada diri sendiri"),
    replaced(PENGGUNA_CONFIG, 39, "0 1 1", "permintaan pertemanan antara dua teman"),
    replaced(PENGGUNA_CONFIG, 39, "0 2", "baris permintaan pertemanan tidak sah"),
    {PENGGUNA_CONFIG, Replace, 38, "2", 40, "berkas berakhir sebelum semua data terbaca"},
    {PENGGUNA_CONFIG, Replace, 38, "2", 40, "permintaan pertemanan berulang"},
    {PENGGUNA_CONFIG, Remove, 39, "", 39, "berkas berakhir sebelum semua data terbaca"},
    {PENGGUNA_CONFIG, Append, 0, "0 2 1", 40, "ada baris setelah data terakhir"},
    {PENGGUNA_CONFIG, Append, 0, "", 40, "ada baris setelah data terakhir"},
    {PENGGUNA_CONFIG, Raw, 0, "", 1, "berkas berakhir sebelum semua data terbaca"},
    // kicauan.config
    replaced(KICAUAN_CONFIG, 1, "3 kicauan", "bukan bilangan"),
    replaced(KICAUAN_CONFIG, 2, "satu", "bukan bilangan"),
    replaced(KICAUAN_CONFIG, 3, kLong, "teks lebih dari 280 karakter"),
    replaced(KICAUAN_CONFIG, 4, "-3", "jumlah negatif"),
    replaced(KICAUAN_CONFIG, 5, "zaki", "pengguna tidak dikenal"),
    replaced(KICAUAN_CONFIG, 5, "Budi", "pengguna tidak dikenal"),
    replaced(KICAUAN_CONFIG, 6, "31/02/2024 09:07:03", "tanggal dan waktu tidak sah"),
    replaced(KICAUAN_CONFIG, 6, "29/02/2023 09:07:03", "tanggal dan waktu tidak sah"),
    replaced(KICAUAN_CONFIG, 6, "5/03/2024 09:07:03", "tanggal dan waktu tidak sah"),
    replaced(KICAUAN_CONFIG, 6, "05/03/2024 24:07:03", "tanggal dan waktu tidak sah"),
    replaced(KICAUAN_CONFIG, 11, "06/03/2024 10:00:60", "tanggal dan waktu tidak sah"),
    {KICAUAN_CONFIG, Replace, 1, "4", 17, "berkas berakhir sebelum semua data terbaca"},
    {KICAUAN_CONFIG, Replace, 1, "2", 12, "ada baris setelah data terakhir"},
    // balasan.config
    replaced(BALASAN_CONFIG, 2, "4", "kicauan tidak dikenal"),
    replaced(BALASAN_CONFIG, 2, "0", "kicauan tidak dikenal"),
    replaced(BALASAN_CONFIG, 3, "0", "blok tanpa balasan"),
    replaced(BALASAN_CONFIG, 3, "-4", "jumlah negatif"),
    replaced(BALASAN_CONFIG, 4, "-1 0", "id balasan bukan bilangan positif"),
    replaced(BALASAN_CONFIG, 8, "-1 1", "id balasan berulang"),
    replaced(BALASAN_CONFIG, 12, "2 4", "balasan induk tidak ada sebelumnya"),
    replaced(BALASAN_CONFIG, 4, "1 1", "balasan induk tidak ada sebelumnya"),
    replaced(BALASAN_CONFIG, 4, "-11", "baris id balasan tidak sah"),
    replaced(BALASAN_CONFIG, 4, "-1  1", "baris id balasan tidak sah"),
    replaced(BALASAN_CONFIG, 6, "zaki", "pengguna tidak dikenal"),
    replaced(BALASAN_CONFIG, 7, "05/03/2024", "tanggal dan waktu tidak sah"),
    {BALASAN_CONFIG, Replace, 1, "2", 20, "berkas berakhir sebelum semua data terbaca"},
    {BALASAN_CONFIG, Replace, 1, "0", 2, "ada baris setelah data terakhir"},
    {BALASAN_CONFIG, Replace, 1, "2", 20, "blok balasan kedua untuk kicauan yang sama"},
    // draf.config
    replaced(DRAF_CONFIG, 2, "budi2", "kepala blok draf tanpa spasi"),
    replaced(DRAF_CONFIG, 2, "zaki 2", "pengguna tidak dikenal"),
    replaced(DRAF_CONFIG, 2, "budi 0", "blok tanpa draf"),
    replaced(DRAF_CONFIG, 2, "budi dua", "bukan bilangan"),
    replaced(DRAF_CONFIG, 2, "budi ", "bukan bilangan"),
    replaced(DRAF_CONFIG, 2, "budi -2", "jumlah negatif"),
    replaced(DRAF_CONFIG, 4, "06/03/2024 10:00", "tanggal dan waktu tidak sah"),
    {DRAF_CONFIG, Replace, 1, "2", 7, "berkas berakhir sebelum semua data terbaca"},
    {DRAF_CONFIG, Replace, 1, "2", 7, "blok draf kedua untuk pengguna yang sama"},
    // utas.config
    replaced(UTAS_CONFIG, 2, "4", "kicauan tidak dikenal"),
    replaced(UTAS_CONFIG, 3, "-1", "jumlah negatif"),
    replaced(UTAS_CONFIG, 5, "zaki", "pengguna tidak dikenal"),
    replaced(UTAS_CONFIG, 6, "32/03/2024 09:10:00", "tanggal dan waktu tidak sah"),
    {UTAS_CONFIG, Replace, 1, "2", 10, "utas kedua untuk kicauan yang sama"},
    {UTAS_CONFIG, Replace, 1, "0", 2, "ada baris setelah data terakhir"},
    {UTAS_CONFIG, Replace, 3, "3", 10, "berkas berakhir sebelum semua data terbaca"},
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
    // An empty result tells the caller to append nothing.
    return "";
}

// Adds a backslash and the letter n each time, not a line feed, so the result stays a single line
// in the file.
std::string escapedLineFeeds(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "\\n";
    return s;
}

class DamageTest : public StateTest {
  protected:
    // A loaded state with something added since, so that it matches no file.
    void SetUp() override {
        // The base fixture has to be set up first, since the load and the additions below work on
        // the state it prepares.
        StateTest::SetUp();
        std::vector<std::string> files = baseFolder();
        writeFolder(good.path(), files);
        bool ok;
        loadFolder(good.path(), &ok);
        // A failure here is fatal, so the test body does not run on a state that was never loaded.
        ASSERT_TRUE(ok);
        addTweet("ani", "sesudah pemuatan", at(1, 4, 2024, 0, 0, 0));
        // Replies to tweet 4, the one added just above after the three from the files.
        addReply(4, -1, "budi", "balasan baru", at(1, 4, 2024, 0, 0, 1));
        addDraft("ani", "draf baru", at(1, 4, 2024, 0, 0, 2));
        loginAs("ani");
    }
    // A member, so the folder lasts as long as the test; the test with the NUL name needs its path
    // to exist.
    TempDir good;
};

TEST_F(DamageTest, TheBaseFolderLoads) {
    EXPECT_EQ(banyakPengguna, 3);
    // Three tweets come from the files and the fourth from SetUp.
    EXPECT_EQ(ListKicauanData.neff, 4);
    EXPECT_EQ(lDinUtas.neff, 1);
}

TEST_F(DamageTest, EachDamageIsRefusedAndTheStateStaysAsItWas) {
    std::string before = stateFingerprint();
    // These addresses catch a load that frees the old data and rebuilds it with equal contents,
    // which a comparison by content could let through.
    Kicauan* tweets = ListKicauanData.buffer;
    Tree replies = ListBalasanData.buffer[1];
    ListUtas thread = lDinUtas.buffer[0];
    StackDraf drafts = dataPengguna.contents[0].draf;
    for (const Damage& d : kDamages) {
        TempDir bad;
        std::vector<std::string> files = baseFolder();
        files[d.file] = damaged(files[d.file], d);
        std::string extra = extraBlock(d);
        // The extra block goes onto the file that already has the changed count. Only the edit and
        // the text matter in this Damage; the remaining fields are fillers.
        if (!extra.empty())
            files[d.file] = damaged(files[d.file], Damage{d.file, Append, 0, extra, 0, ""});
        writeFolder(bad.path(), files);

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
        // Stops at the first difference, because the state is not rebuilt between rounds and the
        // later ones would be compared with a state already changed.
        ASSERT_EQ(stateFingerprint(), before) << where;
    }
}

TEST_F(DamageTest, MissingFilesAndFoldersAreRefusedBeforeAnythingIsRead) {
    std::string before = stateFingerprint();
    TempDir partial;
    std::vector<std::string> files = baseFolder();
    // Both the reply file and the thread file are left out, but the message names just the reply
    // file.
    for (ConfigFile f : {PENGGUNA_CONFIG, KICAUAN_CONFIG, DRAF_CONFIG})
        writeFile(configPath(partial.path(), f), files[f]);
    bool ok = true;
    EXPECT_EQ(loadFolder(partial.path(), &ok),
              loadAnnouncement(partial.path()) + "Pemuatan dibatalkan: berkas " +
                  configPath(partial.path(), BALASAN_CONFIG) + " tidak ada.\n");
    EXPECT_FALSE(ok);

    std::string missing = partial.file("tidak-ada");
    EXPECT_EQ(loadFolder(missing, &ok), loadAnnouncement(missing) + "Pemuatan dibatalkan: folder " +
                                            missing + " tidak ada.\n");
    EXPECT_FALSE(ok);

    // A configuration file that is a folder is not read at all.
    TempDir odd;
    writeFolder(odd.path(), files);
    std::filesystem::remove(configPath(odd.path(), UTAS_CONFIG));
    std::filesystem::create_directory(configPath(odd.path(), UTAS_CONFIG));
    EXPECT_EQ(loadFolder(odd.path(), &ok), loadAnnouncement(odd.path()) + "Pemuatan dibatalkan: " +
                                               configPath(odd.path(), UTAS_CONFIG) +
                                               " baris 1: bukan berkas biasa.\n");
    EXPECT_FALSE(ok);
    // Checked once for the three refusals above, since none of them may change the state.
    EXPECT_EQ(stateFingerprint(), before);
}

// A folder's name may hold C1 controls (as code points or as bytes of their own); every line
// that names the folder or one of its files shows them as \xHH.
TEST_F(DamageTest, TheRefusalShowsTheFolderNameVisibly) {
    TempDir parent;
    // Holds U+009B twice: as its UTF-8 bytes C2 9B and as a bare byte 9B. The literal is split
    // because a hex escape takes in as many hex digits as follow, and would swallow the 1 of "1m".
    std::string name = parent.file(
        "rusak\xc2\x9b"
        "1m\x9b");
    // The doubled backslashes make this plain visible text, with the same \x9B for both forms of
    // the control.
    std::string shown = parent.file("rusak\\x9B1m\\x9B");
    std::filesystem::create_directory(name);
    writeFolder(name, baseFolder());
    // A folder in place of the thread file gives a refusal that prints a path, so the name is
    // checked both in the announcement and inside a file's path.
    std::filesystem::remove(configPath(name, UTAS_CONFIG));
    std::filesystem::create_directory(configPath(name, UTAS_CONFIG));
    bool ok = true;
    EXPECT_EQ(loadFolder(name, &ok), loadAnnouncement(shown) +
                                         "Pemuatan dibatalkan: " + configPath(shown, UTAS_CONFIG) +
                                         " baris 1: bukan berkas biasa.\n");
    EXPECT_FALSE(ok);
}

TEST_F(DamageTest, FolderNamesThatNoPathCouldHoldAreRefused) {
    std::string before = stateFingerprint();
    bool ok = true;
    // One character over the limit of 264 that the message states.
    std::string longName(265, 'd');
    EXPECT_EQ(loadFolder(longName, &ok),
              "Nama folder terlalu panjang: paling banyak 264 karakter.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(saveFolder(longName, &ok),
              "Nama folder terlalu panjang: paling banyak 264 karakter.\n");
    EXPECT_FALSE(ok);
    // The length 2 is given because a string built from the bare literal would stop at the NUL.
    // Cut at the NUL, this name would be that of the good folder, which exists, so it must be
    // refused before it is used as a path.
    std::string nul = good.path() + std::string("\0x", 2);
    EXPECT_EQ(saveFolder(nul, &ok), "Nama folder tidak boleh memuat karakter NUL.\n");
    EXPECT_FALSE(ok);
    EXPECT_EQ(loadFolder(nul, &ok), "Nama folder tidak boleh memuat karakter NUL.\n");
    EXPECT_EQ(stateFingerprint(), before);
}

TEST_F(DamageTest, EdgesOfTheFormatThatStillLoad) {
    // The bio check after the loop looks at the state left by the last case, so the case with the
    // escaped line feeds has to stay last.
    struct Case {
        ConfigFile file;
        int line;
        std::string text;
    } cases[] = {
        {KICAUAN_CONFIG, 6, "29/02/2024 00:00:00"},  // a leap day
        {KICAUAN_CONFIG, 6, "31/12/2031 23:59:59"},  // past the window of IsDATETIMEValid
        {KICAUAN_CONFIG, 2, "-7"},                   // the id line's value is not used
        {KICAUAN_CONFIG, 4, "007"},
        {PENGGUNA_CONFIG, 18, "publik"},              // not the word Publik: a private account
        {PENGGUNA_CONFIG, 37, "0 0 5"},               // non-zero means friends
        {PENGGUNA_CONFIG, 4, escapedLineFeeds(280)},  // 560 characters, 280 once decoded
    };
    for (const Case& c : cases) {
        TempDir d;
        std::vector<std::string> files = baseFolder();
        files[c.file] = damaged(files[c.file], Damage{c.file, Replace, c.line, c.text, 0, ""});
        writeFolder(d.path(), files);
        bool ok = false;
        std::string out = loadFolder(d.path(), &ok);
        EXPECT_TRUE(ok) << out;
    }
    EXPECT_EQ(S(dataPengguna.contents[0].bio), std::string(280, '\n'));
}

TEST_F(DamageTest, FilesWithoutAFinalLineEndOrWithCrLfOrLoneCrStillLoad) {
    TempDir d;
    std::vector<std::string> files = baseFolder();
    // Drops the final line feed, so the time of the third tweet ends with the file.
    files[KICAUAN_CONFIG].pop_back();
    std::string crlf;
    // Puts a carriage return before each line feed of the thread file. The reply file keeps its
    // plain line feeds, so one load meets four ways of ending lines.
    for (char c : files[UTAS_CONFIG]) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    files[UTAS_CONFIG] = crlf;
    // As old editors write them: every line ends in a carriage return alone.
    for (int file : {PENGGUNA_CONFIG, DRAF_CONFIG})
        for (char& c : files[file])
            if (c == '\n')
                c = '\r';
    writeFolder(d.path(), files);
    bool ok = false;
    std::string out = loadFolder(d.path(), &ok);
    EXPECT_TRUE(ok) << out;
    // Three, not four: a load that succeeds replaces the state, and the tweet added in SetUp is
    // gone.
    EXPECT_EQ(ListKicauanData.neff, 3);
    // One more than the two parts that the file lists for this thread.
    EXPECT_EQ(lengthListUtas(lDinUtas.buffer[0]), 3);
    // These exact comparisons would fail if a carriage return stayed at the end of a name, a bio
    // or a draft.
    EXPECT_EQ(S(dataPengguna.contents[1].nama), "ani");
    EXPECT_EQ(S(dataPengguna.contents[0].bio), "Halo");
    EXPECT_EQ(S(dataPengguna.contents[0].draf->info.text), "kedua");
}

}  // namespace
