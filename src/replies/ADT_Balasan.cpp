#include "replies/ADT_Balasan.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

#include "shell/globalvar.hpp"
#include "text/number.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"
#include "users/utils.hpp"

Balasan CreateBalasan(Kicauan* tweet, int parentId, Word author, DATETIME datetime, Word text) {
    // Callers refuse a tweet at the limit before they get here; stay there rather than overflow.
    if (tweet->replyCounter < INT_MAX)
        tweet->replyCounter++;
    Balasan b;
    b.id = tweet->replyCounter;
    b.author = author;
    b.datetime = datetime;
    b.text = text;
    b.parentId = parentId;
    return b;
}

void PrintIndentasi(int count) {
    if (count > 0)
        printf("%*s", count, "");
}

namespace {

// A reply block built in one buffer and written with one call. The indent of a deep reply can
// be longer than the buffer: then the buffer is written whenever it fills and the rest follows.
class Blok {
  public:
    Blok() = default;
    Blok(const Blok&) = delete;
    Blok& operator=(const Blok&) = delete;
    ~Blok() { flush(); }

    void blanks(int n) {
        while (n > 0) {
            room(1);
            size_t k = CAP - used_;
            if (k > static_cast<size_t>(n))
                k = static_cast<size_t>(n);
            memset(chars_ + used_, ' ', k);
            used_ += k;
            n -= static_cast<int>(k);
        }
    }
    void literal(const char* s, size_t n) {
        room(n);
        memcpy(chars_ + used_, s, n);
        used_ += n;
    }
    template <size_t N>
    void literal(const char (&s)[N]) {
        literal(s, N - 1);
    }
    // As "%d".
    void number(int v) {
        room(12);
        used_ += static_cast<size_t>(formatInteger(v, chars_ + used_));
    }
    void datetime(const DATETIME& d) {
        room(DATETIME_PRINT_CAP);
        used_ += static_cast<size_t>(formatTulisDATETIME(d, chars_ + used_));
    }
    // Every text of a user goes through here, so none of its bytes can steer the terminal.
    void userText(const Word& w) {
        size_t n = static_cast<size_t>(w.length);
        room(visibleTextCap(n));
        used_ += appendVisibleText(chars_ + used_, w.chars, n);
    }
    void flush() {
        if (used_ > 0)
            fwrite(chars_, 1, used_, stdout);
        used_ = 0;
    }

  private:
    static constexpr size_t CAP = 8192;
    void room(size_t n) {
        if (used_ + n > CAP)
            flush();
    }
    char chars_[CAP];
    size_t used_ = 0;
};

}  // namespace

void PrintBalasan(int indent, const Balasan& b) {
    PrintBalasanTertutup(indent, b, isTertutupBagiPengguna(b.author));
}

void PrintBalasanTertutup(int indent, const Balasan& b, bool tertutup) {
    Blok o;
    o.literal("\n");
    o.blanks(indent);
    o.literal("| ID = ");
    o.number(b.id);
    o.literal("\n");
    if (tertutup) {
        for (int i = 0; i < 3; i++) {
            o.blanks(indent);
            o.literal("| PRIVAT\n");
        }
        return;
    }
    o.blanks(indent);
    o.literal("| ");
    o.userText(b.author);
    o.literal("\n");
    o.blanks(indent);
    o.literal("| ");
    o.datetime(b.datetime);
    o.literal("\n");
    o.blanks(indent);
    o.literal("| ");
    o.userText(b.text);
    o.literal("\n");
}

void CreatePembacaBalasan(PembacaBalasan* p) {
    p->nTertutup = 0;
    int n = banyakPengguna < MAX_PENGGUNA ? banyakPengguna : MAX_PENGGUNA;
    for (int i = 0; i < n; i++) {
        const Word& nama = dataPengguna.contents[i].nama;
        if (isTertutupBagiPengguna(nama))
            p->tertutup[p->nTertutup++] = &nama;
    }
}

bool isTertutupBagiPembaca(const PembacaBalasan& p, const Word& author) {
    for (int i = 0; i < p.nTertutup; i++) {
        const Word& nama = *p.tertutup[i];
        if (isSameWord(nama, author))
            return true;
    }
    return false;
}
