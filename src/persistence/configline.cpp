/*
 * Turns the lines of a file into checked fields, and fields back into lines. The first next()
 * opens the file in the scanner; later lines are taken from the scanner's block where they lie
 * whole, and nextOutOfRun moves the scanner itself for the others. A field reader moves to a new
 * line, then parses it, and a failure closes the file and returns false. The scanner's state is
 * global, so one reader works at a time. Writing runs from startConfigWrite through the put
 * functions to finishConfigWrite.
 */
#include "persistence/configline.hpp"

#include <sys/stat.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "friends/matrix.hpp"
#include "persistence/MBarisFile.hpp"
#include "persistence/MKarFile.hpp"
#include "persistence/fieldcodec.hpp"
#include "persistence/folderdir.hpp"
#include "state/globalvar.hpp"
#include "text/cancel.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/liststatikpengguna.hpp"

namespace {
// Shared by all readers, so a caller that sets it must clear it again, or later refusals stay
// silent too.
bool refusalsQuiet = false;
}  // namespace

void setConfigRefusalsQuiet(bool quiet) {
    refusalsQuiet = quiet;
}

ConfigLines::~ConfigLines() {
    stop();
}

// Runs again in the destructor after a refusal, and also for a file never opened, so STOPBaris has
// to bear both. With the run cleared, nextInRun finds nothing.
void ConfigLines::stop() {
    STOPBaris();
    run_.from = run_.end = nullptr;
}

bool ConfigLines::refuseAt(int line, const char* reason) {
    stop();
    if (refusalsQuiet)
        return false;
    fputs("Pemuatan dibatalkan: ", stdout);
    printVisibleText(stdout, path_, strlen(path_));
    printf(" baris %d: %s.\n", line, reason);
    return false;
}

bool ConfigLines::refuseMemory() {
    stop();
    if (refusalsQuiet)
        return false;
    fputs("Pemuatan dibatalkan: memori tidak cukup untuk membaca ", stdout);
    printVisibleText(stdout, path_, strlen(path_));
    puts(".");
    return false;
}

bool ConfigLines::refuseCancel() {
    stop();
    if (refusalsQuiet)
        return false;
    // After the ^C the terminal shows, on a line of its own.
    puts("\nPemuatan dibatalkan: dihentikan dengan Ctrl-C.");
    return false;
}

bool ConfigLines::nextOutOfRun() {
    // Ctrl-C at a terminal during a long load: the load stops between two lines and is refused
    // like a damaged one, so the state in memory stays as it was.
    if (cancelRequested())
        return refuseCancel();
    if (nextInRun())
        return true;
    // nextInRun moves run_.from past the lines it took but leaves the scanner behind, so without
    // the move ADVBaris would return them again. It stops short of run_.end, so from == end means
    // nothing was taken.
    if (run_.from != nullptr) {
        // The file scanner takes over where the lines found in place end.
        if (run_.from < run_.end)
            moveMKarFileTo(run_.from);
        run_.from = run_.end = nullptr;
    }
    if (lineNo_ == 0) {
        STARTBaris(path_);
    } else {
        ADVBaris();
    }
    if (EndBaris) {
        // A link, a FIFO, a device or a folder in place of the file is never read at all.
        const char* reason = getMKarFileFailure() == MKarFileFailure::NotRegular
                                 ? "bukan berkas biasa"
                             : isMKarFileFailed() ? "berkas tidak dapat dibaca"
                                                  : "berkas berakhir sebelum semua data terbaca";
        return refuseAt(lineNo_ + 1, reason);
    }
    lineNo_++;
    if (isMKarFileFailed())
        return refuse("berkas tidak dapat dibaca");
    if (isBarisTooLong())
        return refuse("baris terlalu panjang");
    line_ = currentBaris.chars;
    length_ = currentBaris.length;
    readable_ = BARIS_CAP;
    // The lines after this one are looked for in the block where they lie.
    if (!runOfMKarFile(&run_))
        run_.from = run_.end = nullptr;
    return true;
}

// Works although the scanner may lag behind: nextInRun declines a line whose line feed is the last
// byte of the run, so the file's last line comes through the scanner, which then stands at the
// end.
bool ConfigLines::finish() {
    if (!EOPFile)
        return refuseAt(lineNo_ + 1, "ada baris setelah data terakhir");
    return true;
}

bool ConfigLines::number(int* out) {
    if (!next())
        return false;
    if (!parseInteger(line_, length_, out))
        return refuse("bukan bilangan");
    return true;
}

bool ConfigLines::count(int* out) {
    if (!number(out))
        return false;
    if (*out < 0)
        return refuse("jumlah negatif");
    return true;
}

bool ConfigLines::tweet(int* out) {
    if (!number(out))
        return false;
    if (!isIdxEffKicau(ListKicauanData, *out))
        return refuse("kicauan tidak dikenal");
    return true;
}

bool ConfigLines::text(Word* out) {
    if (!next())
        return false;
    if (!decodeText(line_, length_, readable_, out))
        return refuse("teks lebih dari 280 karakter");
    return true;
}

// Must give the same value for a stored name and for the raw bytes of a line. For "ab" it is 2*13
// + 97*7 + 98*33 = 3939, and 3939 % 64 starts the search at slot 35. The unsigned char casts keep
// bytes above 127 from going negative.
unsigned ConfigLines::authorSlot(const char* s, int n) {
    if (n <= 0)
        return 0;
    unsigned first = static_cast<unsigned char>(s[0]);
    unsigned last = static_cast<unsigned char>(s[n - 1]);
    return static_cast<unsigned>(n) * 13u + first * 7u + last * 33u;
}

// Takes a snapshot of the user table, so the users must be loaded before the first author is read.
// A search for an absent name ends only at an empty slot, so MAX_PENGGUNA must stay below
// AUTHOR_SLOTS.
void ConfigLines::indexAuthors() {
    authorsIndexed_ = true;
    int n = banyakPengguna < MAX_PENGGUNA ? banyakPengguna : MAX_PENGGUNA;
    for (int id = 0; id < n; id++) {
        const Word& nama = dataPengguna.contents[id].nama;
        int length = nama.length > 0 ? nama.length : 0;
        // A name that the user file repeats stays its first user's, as getIdPengguna finds it.
        if (findAuthor(nama.chars, length) >= 0)
            continue;
        authorLength_[id] = length;
        authorEscaped_[id] = memchr(nama.chars, '\\', static_cast<size_t>(length)) != nullptr;
        memcpy(authorHead_[id], nama.chars,
               static_cast<size_t>(length < AUTHOR_HEAD ? length : AUTHOR_HEAD));
        unsigned h = authorSlot(nama.chars, length);
        while (authorSlots_[h % AUTHOR_SLOTS] != 0) h++;
        authorSlots_[h % AUTHOR_SLOTS] = static_cast<unsigned char>(id + 1);
    }
}

int ConfigLines::findAuthor(const char* s, int n) const {
    for (unsigned h = authorSlot(s, n);; h++) {
        int slot = authorSlots_[h % AUTHOR_SLOTS];
        if (slot == 0)
            return -1;
        int id = slot - 1;
        if (authorLength_[id] != n)
            continue;
        if (n <= AUTHOR_HEAD) {
#if defined(__SSE2__)
            // Sixteen bytes are compared whatever n is, and the mask drops those past the name: n
            // = 3 gives want = 7, the lowest three bits. So s needs sixteen readable bytes even
            // for a short name, and authorHead_ its alignment for the aligned load.
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(authorHead_[id]));
            unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
            unsigned want = n == 16 ? 0xFFFFu : (1u << n) - 1;
            if ((same & want) == want)
                return id;
#else
            if (memcmp(s, authorHead_[id], static_cast<size_t>(n)) == 0)
                return id;
#endif
        } else if (memcmp(s, dataPengguna.contents[id].nama.chars, static_cast<size_t>(n)) == 0) {
            return id;
        }
    }
}

bool ConfigLines::author(Word* out) {
    if (!next())
        return false;
    if (!authorsIndexed_)
        indexAuthors();
    // A line that is a name as it stands (no backslash in it, so no escape either) is that
    // name; any other is decoded first.
    int id = length_ <= NMax ? findAuthor(line_, length_) : -1;
    // A name with a backslash cannot be matched raw: the bytes a\nb may equal a name, yet as a
    // line they decode to a, a line feed and b. Such a line is decoded and looked up again.
    if (id < 0 || authorEscaped_[id]) {
        if (!decodeText(line_, length_, readable_, out))
            return refuse("teks lebih dari 280 karakter");
        if (findAuthor(out->chars, out->length) < 0)
            return refuse("pengguna tidak dikenal");
        return true;
    }
    if (length_ <= AUTHOR_HEAD) {
        memcpy(out->chars, authorHead_[id], AUTHOR_HEAD);
        out->length = length_;
    } else {
        copyWord(out, dataPengguna.contents[id].nama);
    }
    return true;
}

bool ConfigLines::datetime(DATETIME* out) {
    if (!next())
        return false;
    if (!parseDatetimeText(line_, length_, out))
        return refuse("tanggal dan waktu tidak sah");
    return true;
}

bool ConfigLines::is(const char* s) const {
    int n = static_cast<int>(strlen(s));
    return length_ == n && memcmp(line_, s, static_cast<size_t>(n)) == 0;
}

// A bound for reserving memory, not a check of the count. A file of 100 bytes with minBytes 20
// gives 100 / 20 + 1 = 6, so a claimed million becomes 6 while a count of 3 stays 3. minBytes must
// not be 0.
long long ConfigLines::recordsThatFit(int count, long long minBytes) const {
    struct stat st;
    if (statFolderEntry(path_, &st, true) != 0)
        return 0;
    long long fits = static_cast<long long>(st.st_size) / minBytes + 1;
    return count < fits ? count : fits;
}

bool startConfigWrite(const char* path, SaveFile* s) {
    if (openSaveFile(path, s))
        return true;
    puts("Gagal Membuat File :(");
    return false;
}

bool finishConfigWrite(SaveFile* s) {
    if (closeSaveFile(s))
        return true;
    puts("Gagal Membuat File :(");
    return false;
}

// Each field is formatted straight into the save's buffer where it has room for the longest,
// else beside it and copied in.
void putLine(SaveFile* f, const char* s, int n) {
    if (char* p = saveRoom(f, static_cast<size_t>(n) + 1)) {
        memcpy(p, s, static_cast<size_t>(n));
        p[n] = '\n';
        saveTaken(f, static_cast<size_t>(n) + 1);
        return;
    }
    saveBytes(f, s, static_cast<size_t>(n));
    saveBytes(f, "\n", 1);
}

void putText(SaveFile* f, const Word& w) {
    // Room is asked for the longest encoding, but only the bytes used are taken.
    if (char* p = saveRoom(f, ENCODED_TEXT_CAP + 1)) {
        int n = encodeText(w, p);
        p[n] = '\n';
        saveTaken(f, static_cast<size_t>(n) + 1);
        return;
    }
    char buf[ENCODED_TEXT_CAP + 1];
    int n = encodeText(w, buf);
    buf[n++] = '\n';
    saveBytes(f, buf, static_cast<size_t>(n));
}

void putInt(SaveFile* f, int v) {
    // The longest int, -2147483648, takes 11 characters, and the line end one more.
    char buf[13];
    int n = formatInteger(v, buf);
    buf[n++] = '\n';
    saveBytes(f, buf, static_cast<size_t>(n));
}

void putDatetime(SaveFile* f, const DATETIME& d) {
    char buf[DATETIME_TEXT_LENGTH + 1];
    formatDatetime(d, buf);
    buf[DATETIME_TEXT_LENGTH] = '\n';
    saveBytes(f, buf, sizeof buf);
}

void putRow(SaveFile* f, const int* row, int count) {
    // Each number needs at most 11 characters and a blank, so count must not exceed MATRIX_CAP.
    char buf[12 * MATRIX_CAP];
    int n = 0;
    for (int j = 0; j < count; j++) {
        if (j > 0)
            buf[n++] = ' ';
        n += formatInteger(row[j], buf + n);
    }
    putLine(f, buf, n);
}
