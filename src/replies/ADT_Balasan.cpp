#include "replies/ADT_Balasan.hpp"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "shell/globalvar.hpp"
#include "text/number.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"
#include "users/utils.hpp"

Balasan CreateBalasan(Kicauan* tweet, int parentId, const Word& author, const DATETIME& datetime,
                      const Word& text) {
    // Callers refuse a tweet at the limit before they get here; stay there rather than overflow.
    if (tweet->replyCounter < INT_MAX)
        tweet->replyCounter++;
    Balasan b;
    b.id = tweet->replyCounter;
    copyWord(&b.author, author);
    b.datetime = datetime;
    copyWord(&b.text, text);
    b.parentId = parentId;
    return b;
}

void copyBalasan(Balasan* to, const Balasan& from) {
    to->id = from.id;
    copyWord(&to->author, from.author);
    to->datetime = from.datetime;
    copyWord(&to->text, from.text);
    to->parentId = from.parentId;
}

void PrintIndentasi(int count) {
    if (count > 0)
        printf("%*s", count, "");
}

PencetakBalasan::~PencetakBalasan() {
    flush();
}

void PencetakBalasan::blanks(int n) {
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

void PencetakBalasan::literal(const char* s, size_t n) {
    room(n);
    memcpy(chars_ + used_, s, n);
    used_ += n;
}

// As "%d".
void PencetakBalasan::number(int v) {
    room(12);
    used_ += static_cast<size_t>(formatInteger(v, chars_ + used_));
}

void PencetakBalasan::datetime(const DATETIME& d) {
    room(DATETIME_PRINT_CAP);
    used_ += static_cast<size_t>(formatTulisDATETIME(d, chars_ + used_));
}

namespace {
// The bytes that the visible form of a text may change: C0 controls but line feed and tab, DEL,
// and the lead byte of the C1 controls. A text without any is its own visible form.
constexpr struct MaybeControl {
    bool at[256] = {};
    constexpr MaybeControl() {
        for (int c = 0; c < 0x20; c++) at[c] = c != '\n' && c != '\t';
        at[0x7F] = true;
        at[0xC2] = true;
    }
} maybeControl;
}  // namespace

// Every text of a user goes through here, so none of its bytes can steer the terminal.
void PencetakBalasan::userText(const Word& w) {
    size_t n = static_cast<size_t>(w.length);
    room(visibleTextCap(n));
    size_t plain = 0;
    // Eight bytes at a time while none of them is below a blank, DEL or the C1 lead byte.
    constexpr uint64_t ONES = 0x0101010101010101ull;
    constexpr uint64_t HIGH = 0x8080808080808080ull;
    while (plain + 8 <= n) {
        uint64_t x;
        memcpy(&x, w.chars + plain, 8);
        uint64_t del = x ^ (0x7F * ONES);
        uint64_t c2 = x ^ (0xC2 * ONES);
        uint64_t suspect = ((x - 0x20 * ONES) & ~x) | ((del - ONES) & ~del) | ((c2 - ONES) & ~c2);
        if ((suspect & HIGH) != 0)
            break;
        plain += 8;
    }
    while (plain < n && !maybeControl.at[static_cast<unsigned char>(w.chars[plain])]) plain++;
    memcpy(chars_ + used_, w.chars, plain);
    used_ += plain;
    if (plain < n)
        used_ += appendVisibleText(chars_ + used_, w.chars + plain, n - plain);
}

void PencetakBalasan::room(size_t n) {
    if (used_ + n > CAP)
        flush();
}

void PencetakBalasan::flush() {
    if (used_ > 0)
        fwrite(chars_, 1, used_, stdout);
    used_ = 0;
}

void PencetakBalasan::cetak(int indent, const Balasan& b, bool tertutup) {
    literal("\n", 1);
    blanks(indent);
    literal("| ID = ", 7);
    number(b.id);
    literal("\n", 1);
    if (tertutup) {
        for (int i = 0; i < 3; i++) {
            blanks(indent);
            literal("| PRIVAT\n", 9);
        }
        return;
    }
    blanks(indent);
    literal("| ", 2);
    userText(b.author);
    literal("\n", 1);
    blanks(indent);
    literal("| ", 2);
    datetime(b.datetime);
    literal("\n", 1);
    blanks(indent);
    literal("| ", 2);
    userText(b.text);
    literal("\n", 1);
}

void PrintBalasan(int indent, const Balasan& b) {
    PrintBalasanTertutup(indent, b, isTertutupBagiPengguna(b.author));
}

void PrintBalasanTertutup(int indent, const Balasan& b, bool tertutup) {
    PencetakBalasan out;
    out.cetak(indent, b, tertutup);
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
        // Asked for every reply of a tree: the cheap tests first, in place.
        if (nama.length != author.length ||
            (nama.length > 0 && nama.chars[nama.length - 1] != author.chars[nama.length - 1]))
            continue;
        if (isSameWord(nama, author))
            return true;
    }
    return false;
}
