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

// A listing prints many tweets, so the block is built in one buffer and written with one call;
// the bytes are those of printing it piece by piece.
void PrintKicauan(int id, const Kicauan& k) {
    char block[2 * NMax + 256];
    int used = snprintf(block, sizeof block, "\n| ID = %d\n| ", id);
    auto appendText = [&](const Word& w) {
        memcpy(block + used, w.chars, static_cast<size_t>(w.length));
        used += w.length;
    };
    appendText(k.author);
    const DATETIME& d = k.datetime;
    used += snprintf(block + used, sizeof block - static_cast<size_t>(used),
                     "\n| %02d/%02d/%d %02d:%02d:%02d\n| ", d.day, d.month, d.year, d.time.hour,
                     d.time.minute, d.time.second);
    appendText(k.text);
    used += snprintf(block + used, sizeof block - static_cast<size_t>(used), "\n| Disukai: %d",
                     k.likes);
    fwrite(block, 1, static_cast<size_t>(used), stdout);
}
