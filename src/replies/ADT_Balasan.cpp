#include "replies/ADT_Balasan.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

#include "state/globalvar.hpp"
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

size_t textLength(const Word& w) {
    return static_cast<size_t>(w.length < 0 ? 0 : w.length > NMax ? NMax : w.length);
}

// Every text of a user goes through here, so none of its bytes can steer the terminal.
char* putUserText(char* p, const Word& w) {
    return p + appendVisibleText(p, w.chars, textLength(w), NMax);
}

char* putBlanks(char* p, int n) {
    for (int i = 0; i < n; i++) *p++ = ' ';
    return p;
}

// The reply's text, its lines inside the block at a terminal.
char* putBoxedText(char* p, const Word& w, size_t indent) {
    return p + appendBoxedText(p, w.chars, textLength(w), NMax, indent);
}

size_t indentOf(int indent) {
    return static_cast<size_t>(indent > 0 ? indent : 0);
}

template <size_t N>
char* putLiteral(char* p, const char (&s)[N]) {
    memcpy(p, s, N - 1);
    return p + N - 1;
}

}  // namespace

void PencetakBalasan::userText(const Word& w) {
    room(visibleTextCap(static_cast<size_t>(w.length)) + 16);
    used_ = static_cast<size_t>(putUserText(chars_ + used_, w) - chars_);
}

void PencetakBalasan::boxedText(const Word& w, int indent) {
    size_t need = boxedTextSpace(textLength(w), indentOf(indent)) + 16;
    if (need > CAP) {
        flush();
        printBoxedText(stdout, w.chars, textLength(w), indentOf(indent));
        return;
    }
    room(need);
    used_ = static_cast<size_t>(putBoxedText(chars_ + used_, w, indentOf(indent)) - chars_);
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
    size_t need = 80 + 4 * indentOf(indent) + DATETIME_PRINT_CAP +
                  visibleTextCap(static_cast<size_t>(b.author.length)) +
                  boxedTextSpace(textLength(b.text), indentOf(indent)) + 32;
    if (need > CAP) {
        cetakPanjang(indent, b, tertutup);
        return;
    }
    // The whole block fits: room is made once and the block is written straight in.
    room(need);
    char* p = chars_ + used_;
    *p++ = '\n';
    p = putBlanks(p, indent);
    p = putLiteral(p, "| ID = ");
    p += formatInteger(b.id, p);
    *p++ = '\n';
    if (tertutup) {
        for (int i = 0; i < 3; i++) {
            p = putBlanks(p, indent);
            p = putLiteral(p, "| PRIVAT\n");
        }
    } else {
        p = putBlanks(p, indent);
        p = putLiteral(p, "| ");
        p = putUserText(p, b.author);
        *p++ = '\n';
        p = putBlanks(p, indent);
        p = putLiteral(p, "| ");
        p += formatTulisDATETIME(b.datetime, p);
        *p++ = '\n';
        p = putBlanks(p, indent);
        p = putLiteral(p, "| ");
        p = putBoxedText(p, b.text, indentOf(indent));
        *p++ = '\n';
    }
    used_ = static_cast<size_t>(p - chars_);
}

// A block deeper than the buffer: piece by piece, the buffer written whenever it fills.
void PencetakBalasan::cetakPanjang(int indent, const Balasan& b, bool tertutup) {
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
    boxedText(b.text, indent);
    literal("\n", 1);
}

void PrintBalasan(int indent, const Balasan& b) {
    PencetakBalasan out;
    out.cetak(indent, b, isTertutupBagiPengguna(b.author));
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
