// The lines of a configuration file: the layer under the file formats. Reading, ConfigLines
// takes one line at a time from the file scanner and turns it into a field, or refuses the file
// with the line's number and the reason. Writing, each put* writes one field and its line end
// into a file opened with startConfigWrite.
//
// What holds in every file:
//   - every line ends with a line feed; a carriage return (alone, or before a line feed) is read
//     as a line end too;
//   - a line holds at most BARIS_CAP characters;
//   - a number is an optional '-' and decimal digits, within the range of int; a count is a
//     number that is not negative; a tweet is a number that is the id of a loaded tweet;
//   - a text is escaped as fieldcodec says (a line end as \n or \r) and holds at most 280
//     characters once decoded; an author is a text that names a loaded user;
//   - a date-time is DD/MM/YYYY HH:MM:SS, a real day and time of day;
//   - after the last line that its counts announce, the file ends.
// A file that breaks one of these, or a rule of its format, is refused: one line
// "Pemuatan dibatalkan: <path> baris <n>: <reason>." and the file is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "persistence/MBarisFile.hpp"
#include "persistence/MKarFile.hpp"
#include "persistence/savefile.hpp"
#include "text/cancel.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"
#include "users/liststatikpengguna.hpp"

// One configuration file read line by line, with the number of the current line for the
// refusal that names it. The current line is line(). The file is closed when the
// reader is done with it, however it ends.
class ConfigLines {
  public:
    explicit ConfigLines(const char* path) : path_(path) {}
    ~ConfigLines();
    ConfigLines(const ConfigLines&) = delete;
    ConfigLines& operator=(const ConfigLines&) = delete;

    int lineNo() const { return lineNo_; }
    // The current line, without its line end: in the file scanner's block where it lies whole in
    // it, else in currentBaris. Valid until the next line is read.
    const char* line() const { return line_; }
    int length() const { return length_; }

    // Each refusal prints its line, closes the file and returns false.
    bool refuseAt(int line, const char* reason);
    bool refuse(const char* reason) { return refuseAt(lineNo_, reason); }
    bool refuseMemory();
    // "Pemuatan dibatalkan: dihentikan dengan Ctrl-C."
    bool refuseCancel();

    // Moves to the next line; a cancel requested at the terminal refuses here. Refused: "bukan
    // berkas biasa" (a link, a FIFO, a device or a folder in place of the file), "berkas tidak
    // dapat dibaca", "berkas berakhir sebelum semua data terbaca", "baris terlalu panjang".
    bool next() {
        // Most lines lie whole in the block just read: they are found and parsed there, inline.
        if (!cancelRequested() && nextInRun())
            return true;
        return nextOutOfRun();
    }
    // After the last line the counts announce, the file must be at its end. Refused: "ada baris
    // setelah data terakhir".
    bool finish();

    // The next line as one field. Refused: "bukan bilangan"; "jumlah negatif"; "kicauan tidak
    // dikenal" (a number that is no id of a loaded tweet); "teks lebih dari 280 karakter";
    // "pengguna tidak dikenal"; "tanggal dan waktu tidak sah".
    bool number(int* out);
    bool count(int* out);
    bool tweet(int* out);
    bool text(Word* out);
    bool author(Word* out);
    bool datetime(DATETIME* out);

    // Whether the current line is exactly s.
    bool is(const char* s) const;

    // Of the count records a line announces, how many the file could hold at all, each taking
    // at least minBytes: what a reader may make room for at once, whatever the count claims.
    long long recordsThatFit(int count, long long minBytes) const;

  private:
    // The loaded users' names, made at the file's first author: an author's line is looked up as
    // it lies, by its length and its first and last bytes, and compared with a copy of the name's
    // first sixteen bytes kept here (the names in the user table lie 16 KB apart). Slot values
    // are ids + 1, 0 empty.
    static constexpr int AUTHOR_SLOTS = 64;
    static constexpr int AUTHOR_HEAD = 16;
    static unsigned authorSlot(const char* s, int n);
    void indexAuthors();
    // The id of the user named s[0, n), -1 when none; s may be read up to s + AUTHOR_HEAD.
    int findAuthor(const char* s, int n) const;

    // Closes the file.
    void stop();
    // next() for a line that is not whole in the block, or when a cancel was requested.
    bool nextOutOfRun();
    // The line after the current one found where it lies, inline: false (and the file scanner
    // not moved) when it is not whole in the block, ends in a carriage return or is too long.
    bool nextInRun() {
        const char* at = run_.from;
        if (at >= run_.end)
            return false;
        size_t from = static_cast<size_t>(at - run_.base);
        size_t w = from / 64;
        size_t words = static_cast<size_t>(run_.end - run_.base + 63) / 64;
        uint64_t m = run_.lineFeeds[w] & (~uint64_t{0} << (from % 64));
        while (m == 0) {
            if (++w >= words)
                return false;
            m = run_.lineFeeds[w];
        }
        const char* lf = run_.base + w * 64 + static_cast<size_t>(__builtin_ctzll(m));
        if (lf + 1 >= run_.end || lf > run_.cr || lf - at > BARIS_CAP)
            return false;
        line_ = at;
        length_ = static_cast<int>(lf - at);
        readable_ = length_ + MKAR_FILE_LINE_SLACK;
        run_.from = lf + 1;
        lineNo_++;
        return true;
    }

    const char* path_;
    MKarFileRun run_ = {nullptr, nullptr, nullptr, nullptr, nullptr};
    int lineNo_ = 0;
    const char* line_ = nullptr;
    int length_ = 0;
    int readable_ = 0;  // how far from line_ may be read: a line in place has the block after it
    bool authorsIndexed_ = false;
    unsigned char authorSlots_[AUTHOR_SLOTS] = {};
    // Of each indexed user: its name's length, whether it holds a backslash (its line then needs
    // decoding before it is compared), and its first bytes, the rest zero.
    int authorLength_[MAX_PENGGUNA] = {};
    bool authorEscaped_[MAX_PENGGUNA] = {};
    alignas(16) char authorHead_[MAX_PENGGUNA][AUTHOR_HEAD] = {};
};

// While quiet, a refusal prints nothing: a check that reads files only to know whether they read
// whole.
void setConfigRefusalsQuiet(bool quiet);

// Opens path for writing, replacing it; on failure prints "Gagal Membuat File :(" and returns
// false.
bool startConfigWrite(const char* path, SaveFile* s);
// Flushes, syncs and closes the file; on failure prints "Gagal Membuat File :(" and returns
// false.
bool finishConfigWrite(SaveFile* s);

// One line of n characters.
void putLine(SaveFile* f, const char* s, int n);
// A text, escaped.
void putText(SaveFile* f, const Word& w);
void putInt(SaveFile* f, int v);
void putDatetime(SaveFile* f, const DATETIME& d);
// A matrix line: the numbers separated by single blanks.
void putRow(SaveFile* f, const int* row, int count);
