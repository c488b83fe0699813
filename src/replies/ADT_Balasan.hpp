// Balasan: one reply to a tweet or to another reply, and its printing with privacy masking.
// PrintIndentasi is the system's and has no caller in the program: the printers write the
// indent into their block.
#pragma once

#include <cstddef>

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

// Reply blocks built in one buffer, as PrintBalasan writes them, and written out when the buffer
// fills and when the printer goes: a whole tree takes a few large writes. The indent of a deep
// reply may pass the buffer; then the buffer is written and the block goes on.
class PencetakBalasan {
  public:
    PencetakBalasan() = default;
    PencetakBalasan(const PencetakBalasan&) = delete;
    PencetakBalasan& operator=(const PencetakBalasan&) = delete;
    ~PencetakBalasan();
    void cetak(int indent, const Balasan& b, bool tertutup);

  private:
    static constexpr size_t CAP = 8192;
    void cetakPanjang(int indent, const Balasan& b, bool tertutup);
    void blanks(int n);
    void literal(const char* s, size_t n);
    void number(int v);
    void datetime(const DATETIME& d);
    void userText(const Word& w);
    void boxedText(const Word& w, int indent);
    void room(size_t n);
    void flush();
    char chars_[CAP];
    size_t used_ = 0;
};

// The privacy rule decided once for the logged-in user, for a whole tree of replies: the names
// of the users whose replies are closed to him. Valid while the user table is unchanged.
struct PembacaBalasan {
    const Word* tertutup[MAX_PENGGUNA];
    int nTertutup;
};
void CreatePembacaBalasan(PembacaBalasan* p);
// What PrintBalasan decides for a reply by author, without asking the friend graph.
bool isTertutupBagiPembaca(const PembacaBalasan& p, const Word& author);
