#include "tweets/ADT_Kicauan.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

void CreateKicauan(Kicauan* out, int likes, Word author, DATETIME datetime, Word text) {
    out->author = author;
    out->datetime = datetime;
    out->text = text;
    out->likes = likes;
    out->replyCounter = 0;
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
    char chars[2 * NMax + 256];
    int used = 0;

    void text(const char* s, int n) {
        memcpy(chars + used, s, static_cast<size_t>(n));
        used += n;
    }
    void literal(const char* s) { text(s, static_cast<int>(strlen(s))); }
    void word(const Word& w) { text(w.chars, w.length); }
    // As "%d".
    void number(int v) {
        char digits[12];
        int n = 0;
        long long rest = v;
        bool negative = rest < 0;
        if (negative)
            rest = -rest;
        do {
            digits[n++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        if (negative)
            chars[used++] = '-';
        while (n > 0) chars[used++] = digits[--n];
    }
    // As "%02d".
    void twoDigits(int v) {
        if (v >= 0 && v <= 9)
            chars[used++] = '0';
        number(v);
    }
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
    const DATETIME& d = k.datetime;
    b.twoDigits(d.day);
    b.literal("/");
    b.twoDigits(d.month);
    b.literal("/");
    b.number(d.year);
    b.literal(" ");
    b.twoDigits(d.time.hour);
    b.literal(":");
    b.twoDigits(d.time.minute);
    b.literal(":");
    b.twoDigits(d.time.second);
    b.literal("\n| ");
    b.word(k.text);
    b.literal("\n| Disukai: ");
    b.number(k.likes);
    fwrite(b.chars, 1, static_cast<size_t>(b.used), stdout);
}
