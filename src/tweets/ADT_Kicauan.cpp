#include "tweets/ADT_Kicauan.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

#include "text/number.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"

void CreateKicauan(Kicauan* out, int likes, const Word& author, const DATETIME& datetime,
                   const Word& text) {
    copyWord(&out->author, author);
    out->datetime = datetime;
    copyWord(&out->text, text);
    out->likes = likes;
    out->replyCounter = 0;
}

void copyKicauan(Kicauan* to, const Kicauan& from) {
    copyWord(&to->author, from.author);
    to->datetime = from.datetime;
    copyWord(&to->text, from.text);
    to->likes = from.likes;
    to->replyCounter = from.replyCounter;
}

void AddLike(Kicauan* k) {
    if (k->likes < INT_MAX)
        k->likes++;
}

void EditTweet(Kicauan* k, Word text) {
    k->text = text;
}

namespace {

// A tweet block built in place; formatting by hand because a listing of 100,000 tweets would
// otherwise spend most of its time inside printf. The bytes are those printf writes.
struct Block {
    char chars[visibleTextCap(NMax) + boxedTextCap(NMax, 0) + 256];
    int used = 0;

    void text(const char* s, int n) {
        memcpy(chars + used, s, static_cast<size_t>(n));
        used += n;
    }
    void literal(const char* s) { text(s, static_cast<int>(strlen(s))); }
    // Author and text come from users and files: their controls are shown, never obeyed.
    void word(const Word& w) {
        if (w.length > 0)
            used += static_cast<int>(
                appendVisibleText(chars + used, w.chars, static_cast<size_t>(w.length)));
    }
    // The tweet's text: its lines stay inside the block at a terminal.
    void boxed(const Word& w) {
        if (w.length > 0)
            used += static_cast<int>(
                appendBoxedText(chars + used, w.chars, static_cast<size_t>(w.length), NMax, 0));
    }
    void number(int v) { used += formatInteger(v, chars + used); }
    void datetime(const DATETIME& d) { used += formatTulisDATETIME(d, chars + used); }
};

}  // namespace

// A listing prints many tweets, so the block is built in one buffer and written with one call.
void PrintKicauan(int id, const Kicauan& k) {
    Block b;
    b.literal("\n| ID = ");
    b.number(id);
    b.literal("\n| ");
    b.word(k.author);
    b.literal("\n| ");
    b.datetime(k.datetime);
    b.literal("\n| ");
    b.boxed(k.text);
    b.literal("\n| Disukai: ");
    b.number(k.likes);
    fwrite(b.chars, 1, static_cast<size_t>(b.used), stdout);
}
