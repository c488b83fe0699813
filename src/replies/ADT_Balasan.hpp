// Balasan: one reply to a tweet or to another reply, and its printing with privacy masking.
// PrintIndentasi is the system's and has no caller in the program: the printers write the
// indent into their block.
#pragma once

#include <cstddef>

#include "text/outputbuffer.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"
#include "tweets/ADT_Kicauan.hpp"
#include "users/liststatikpengguna.hpp"

struct Balasan {
    int id;  // unique within its tweet; never reused
    Word author;
    DATETIME datetime;
    Word text;
    int parentId;  // -1 for a reply to the tweet itself
};

// Raises the tweet's replyCounter and gives the reply the new value as its id.
Balasan CreateBalasan(Kicauan* tweet, int parentId, const Word& author, const DATETIME& datetime,
                      const Word& text);
// Copies a reply; of its texts only the characters in use (a node is filled this way, so a load
// writes what the reply holds, not its whole 600 bytes).
void copyBalasan(Balasan* to, const Balasan& from);
void PrintIndentasi(int count);
// The reply block at `indent` blanks; masked ("| PRIVAT") when closed to the logged-in user.
void PrintBalasan(int indent, const Balasan& b);

// The reply block into a listing's buffer; masked when tertutup.
void printBalasanInto(OutputBuffer* out, int indent, const Balasan& b, bool tertutup);

// The privacy rule decided once for the logged-in user, for a whole tree of replies: the names
// of the users whose replies are closed to him. Valid while the user table is unchanged.
struct PembacaBalasan {
    const Word* tertutup[MAX_PENGGUNA];
    int nTertutup;
    unsigned long long sieve;  // a bit per length and last character of the names above
};
void CreatePembacaBalasan(PembacaBalasan* p);
// What PrintBalasan decides for a reply by author, without asking the friend graph.
bool isTertutupBagiPembaca(const PembacaBalasan& p, const Word& author);
