#include "persistence/MKarFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "persistence/folderdir.hpp"
#include "state/globalvar.hpp"

namespace {
// The file is read a block at a time; the characters are handed out of the block.
constexpr size_t BLOCK_SIZE = 1 << 17;

int pita = -1;
int retval = 0;  // 1 when the last read delivered a character, as a "%c" read counts it
MKarFileFailure failure = MKarFileFailure::None;
// The slack after the block lets a line end be looked for sixteen bytes at a time up to its end.
constexpr size_t SLACK = 64;
char block[BLOCK_SIZE + SLACK];
size_t blockLength = 0;
size_t nextAt = 0;  // the character after currentCharFile
// The first carriage return of the block at or after nextAt (blockLength when none): files
// written by the system hold none, so the block is searched for one once, not once a line.
size_t crAt = 0;

void closePita() {
    if (pita >= 0) {
        close(pita);
        pita = -1;
    }
    blockLength = 0;
    nextAt = 0;
}

void endOfFile(MKarFileFailure why) {
    failure = why;
    retval = 0;
    EOPFile = true;
    closePita();
}

// The position of the first line feed in from[0, span), or span. Lines are short: the first
// bytes are looked at sixteen at a time in place, and only a long line goes to memchr.
size_t lineFeedIn(const char* from, size_t span) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    size_t i = 0;
    for (; i < span && i < SLACK; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if (hits != 0) {
            size_t at = i + static_cast<size_t>(__builtin_ctz(hits));
            return at < span ? at : span;
        }
    }
    if (i >= span)
        return span;
    const void* found = memchr(from + i, '\n', span - i);
#else
    const void* found = memchr(from, '\n', span);
#endif
    return found == nullptr ? span : static_cast<size_t>(static_cast<const char*>(found) - from);
}

// Copies span bytes of the block to out, which has room for `room`. Where the room allows, the
// copy goes in whole sixteen-byte pieces from the start of the line, the way a reader of the line
// then loads it, so that each of those loads finds its bytes in one store. The bytes past span
// that such a piece carries are not part of the line.
void copyRun(char* out, size_t room, const char* from, size_t span) {
#if defined(__SSE2__)
    size_t i = 0;
    for (; i < span && i + 16 <= room; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    if (i < span)
        memcpy(out + i, from + i, span - i);
#else
    (void)room;
    memcpy(out, from, span);
#endif
}

// Where the line feeds of the block are, a bit for each byte: marked once a block, so that a line
// read in place finds its end in a word or two.
uint64_t lineFeedBits[BLOCK_SIZE / 64 + 1];

void markLineFeeds() {
    size_t words = (blockLength + 63) / 64;
    for (size_t w = 0; w < words; w++) {
        const char* p = block + w * 64;
        uint64_t m = 0;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        for (int q = 0; q < 4; q++) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
            m |= static_cast<uint64_t>(
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))))
                 << (16 * q);
        }
#else
        for (int b = 0; b < 64; b++)
            if (p[b] == '\n')
                m |= uint64_t{1} << b;
#endif
        lineFeedBits[w] = m;
    }
    // The slack past the block's end holds no line feed of the file.
    if (blockLength % 64 != 0)
        lineFeedBits[words - 1] &= (uint64_t{1} << (blockLength % 64)) - 1;
}

void findCarriageReturn() {
    const void* cr = memchr(block + nextAt, '\r', blockLength - nextAt);
    crAt = cr == nullptr ? blockLength : static_cast<size_t>(static_cast<const char*>(cr) - block);
}

// False at the end of the file or on a read error (then the file has ended as well).
bool refill() {
    for (;;) {
        ssize_t n = read(pita, block, BLOCK_SIZE);
        if (n > 0) {
            blockLength = static_cast<size_t>(n);
            nextAt = 0;
            findCarriageReturn();
            markLineFeeds();
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        endOfFile(n == 0 ? MKarFileFailure::None : MKarFileFailure::Unreadable);
        return false;
    }
}
}  // namespace

void startMKarFile(const char* path) {
    closePita();
    failure = MKarFileFailure::None;
    // A configuration file is a plain file of the folder, reached through the folder open for the
    // load (folderdir.hpp), never a link: opening stops at a link
    // and never waits (a FIFO would block the open for a writer), and anything that is not a
    // regular file (a device, a FIFO, a folder) is refused before a byte is read.
    int fd = openFolderEntry(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        endOfFile(errno == ELOOP ? MKarFileFailure::NotRegular : MKarFileFailure::Unreadable);
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        endOfFile(MKarFileFailure::NotRegular);
        return;
    }
    pita = fd;
    EOPFile = false;
    advMKarFile();
}

void advMKarFile() {
    if (pita < 0) {
        EOPFile = true;
        return;
    }
    if (nextAt == blockLength && !refill())
        return;
    currentCharFile = block[nextAt++];
    retval = 1;
    EOPFile = false;
}

int copyMKarFileLine(char* out, int room) {
    int n = 0;
    while (!EOPFile && n < room && currentCharFile != '\n' && currentCharFile != '\r') {
        // currentCharFile is still in the block, just before nextAt: the line is copied from
        // there in one piece, up to the line end, the block's end or the room.
        size_t at = nextAt - 1;
        const char* from = block + at;
        size_t span = blockLength - at;
        if (span > static_cast<size_t>(room - n))
            span = static_cast<size_t>(room - n);
        if (crAt < nextAt)
            findCarriageReturn();
        if (crAt - at < span)
            span = crAt - at;
        span = lineFeedIn(from, span);
        copyRun(out + n, static_cast<size_t>(room - n), from, span);
        n += static_cast<int>(span);
        nextAt = at + span;
        // The character after the copy, from the block in place while it holds one.
        if (nextAt < blockLength) {
            currentCharFile = block[nextAt++];
            retval = 1;
        } else {
            advMKarFile();
        }
    }
    return n;
}

bool runOfMKarFile(MKarFileRun* run) {
    if (pita < 0 || EOPFile || currentCharFile == '\r')
        return false;
    if (crAt < nextAt)
        findCarriageReturn();
    run->base = block;
    run->from = block + nextAt - 1;
    run->end = block + blockLength;
    run->cr = block + crAt;
    run->lineFeeds = lineFeedBits;
    return true;
}

void moveMKarFileTo(const char* at) {
    nextAt = static_cast<size_t>(at - block) + 1;
    currentCharFile = *at;
    retval = 1;
}

void stopMKarFile() {
    closePita();
    EOPFile = true;
}

bool isMKarFileFailed() {
    return failure != MKarFileFailure::None;
}

MKarFileFailure getMKarFileFailure() {
    return failure;
}
