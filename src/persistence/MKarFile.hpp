// Character level of the configuration file scanner: one character of an open file at a time.
#pragma once

#include <cstdint>

// Opens path for reading and reads its first character. A file that cannot be opened, and a
// path that is a link or anything but a regular file, reads as an empty file that failed. A
// file still open from an earlier file is closed first.
void startMKarFile(const char* path);
// Reads the next character into currentCharFile; at the end of the file sets EOPFile and closes
// the file. Once the file has ended, nothing more is read.
void advMKarFile();
// The line level's fast path: copies currentCharFile and the characters after it into out, up
// to a line end, the end of the file or `room` characters, and returns how many; afterwards
// currentCharFile is the first character not copied, as if advMKarFile had been called after
// each one.
int copyMKarFileLine(char* out, int room);
// The block read last as it lies, for a reader that finds its lines there itself: base is the
// block, [from, end) its characters from currentCharFile on, cr the first carriage return at or
// after from (end when none), and bit b of lineFeeds[w] is set where base[64 * w + b] is a line
// feed. Valid until the file moves on by any other call.
struct MKarFileRun {
    const char* base;
    const char* from;
    const char* end;
    const char* cr;
    const uint64_t* lineFeeds;
};
// False (and nothing is set) when the file has ended or currentCharFile is a carriage return.
bool runOfMKarFile(MKarFileRun* run);
// Moves the file to `at`, a place in [run.from, run.end) of the run got last: currentCharFile is
// then *at, as if advMKarFile had been called up to there.
void moveMKarFileTo(const char* at);
// How many bytes past the end of a line of the run may be read (not used): a reader may look at
// it sixteen bytes at a time.
constexpr int MKAR_FILE_LINE_SLACK = 16;
// Closes the file before its end (a reader that refuses a damaged file stops there).
void stopMKarFile();

enum class MKarFileFailure {
    None,
    Unreadable,  // could not be opened, or a read failed before the end
    NotRegular,  // a link, a FIFO, a device or a folder in place of the file
};
// True when the file read last was not read to its end: an unreadable file, not a short one.
bool isMKarFileFailed();
MKarFileFailure getMKarFileFailure();
