/*
 * Builds draft records and formats them through one routine, shared by single prints and listings.
 */
#include "drafts/DrafKicau.hpp"

#include <cstdio>

#include "text/wordoperations.hpp"

Draf CreateDraf(const Word& text, const DATETIME& datetime) {
    Draf d;
    d.datetime = datetime;
    copyWord(&d.text, text);
    return d;
}

void printDrafInto(OutputBuffer* out, const Draf& d) {
    // The leading newline also ends LIHAT_DRAF's heading, which is printed without one.
    out->literal("\n| ");
    out->datetime(d.datetime);
    out->literal("\n| ");
    out->boxedText(d.text, 0);
    out->character('\n');
}

void PrintDraf(const Draf& d) {
    OutputBuffer out;
    printDrafInto(&out, d);
}
