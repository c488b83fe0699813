/*
 * Fills, copies, changes and prints single tweets; the printing functions are handed the id by the
 * caller.
 */
#include "tweets/ADT_Kicauan.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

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

// At INT_MAX nothing changes, and SUKA_KICAUAN compares the count before and after to decide
// whether to note a change.
void AddLike(Kicauan* k) {
    if (k->likes < INT_MAX)
        k->likes++;
}

// Replaces the text alone: date, likes and reply counter stay.
void EditTweet(Kicauan* k, Word text) {
    k->text = text;
}

// The block ends without a newline after the likes; printListKicauan adds its own between tweets.
void printKicauanInto(OutputBuffer* out, int id, const Kicauan& k) {
    out->literal("\n| ID = ");
    out->number(id);
    out->literal("\n| ");
    out->userText(k.author);
    out->literal("\n| ");
    out->datetime(k.datetime);
    out->literal("\n| ");
    out->boxedText(k.text, 0);
    out->literal("\n| Disukai: ");
    out->number(k.likes);
}

void PrintKicauan(int id, const Kicauan& k) {
    OutputBuffer out;
    printKicauanInto(&out, id, k);
}
