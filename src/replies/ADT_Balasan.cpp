#include "replies/ADT_Balasan.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

#include "state/globalvar.hpp"
#include "text/wordoperations.hpp"
#include "users/utils.hpp"

Balasan CreateBalasan(Kicauan* tweet, int parentId, const Word& author, const DATETIME& datetime,
                      const Word& text) {
    // Callers refuse a tweet at the limit before they get here; stay there rather than overflow.
    if (tweet->replyCounter < INT_MAX)
        tweet->replyCounter++;
    Balasan b;
    // The counter is raised first, so a tweet at 4 gives this reply id 5. BALAS lowers it again
    // when the insert fails.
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
    // A negative width would make printf left-justify and still pad, so -3 would print three
    // blanks.
    if (count > 0)
        printf("%*s", count, "");
}

void printBalasanInto(OutputBuffer* out, int indent, const Balasan& b, bool tertutup) {
    out->character('\n');
    out->blanks(indent);
    out->literal("| ID = ");
    out->number(b.id);
    out->character('\n');
    if (tertutup) {
        for (int i = 0; i < 3; i++) {
            out->blanks(indent);
            out->literal("| PRIVAT\n");
        }
        return;
    }
    // Every text of a user goes through userText, so none of its bytes can steer the terminal.
    out->blanks(indent);
    out->literal("| ");
    out->userText(b.author);
    out->character('\n');
    out->blanks(indent);
    out->literal("| ");
    out->datetime(b.datetime);
    out->character('\n');
    out->blanks(indent);
    out->literal("| ");
    out->boxedText(b.text, indent);
    out->character('\n');
}

void PrintBalasan(int indent, const Balasan& b) {
    OutputBuffer out;
    printBalasanInto(&out, indent, b, isTertutupBagiPengguna(b.author));
}

namespace {
// The bit of a name in a reader's sieve. An unusual length takes bit 0, which is always set, so
// such a name is compared in full.
unsigned sieveBit(const Word& w) {
    if (w.length <= 0 || w.length > NMax)
        return 0;
    unsigned last = static_cast<unsigned char>(w.chars[w.length - 1]);
    return (static_cast<unsigned>(w.length) * 37u + last) & 63u;
}
}  // namespace

void CreatePembacaBalasan(PembacaBalasan* p) {
    p->nTertutup = 0;
    p->sieve = 1;
    int n = banyakPengguna < MAX_PENGGUNA ? banyakPengguna : MAX_PENGGUNA;
    for (int i = 0; i < n; i++) {
        const Word& nama = dataPengguna.contents[i].nama;
        if (isTertutupBagiPengguna(nama)) {
            p->tertutup[p->nTertutup++] = &nama;
            p->sieve |= 1ull << sieveBit(nama);
        }
    }
}

bool isTertutupBagiPembaca(const PembacaBalasan& p, const Word& author) {
    // Asked for every reply of a tree: most authors are no hidden name by their bit alone.
    if ((p.sieve >> sieveBit(author) & 1) == 0)
        return false;
    for (int i = 0; i < p.nTertutup; i++) {
        const Word& nama = *p.tertutup[i];
        if (nama.length != author.length ||
            (nama.length > 0 && nama.chars[nama.length - 1] != author.chars[nama.length - 1]))
            continue;
        if (isSameWord(nama, author))
            return true;
    }
    return false;
}
