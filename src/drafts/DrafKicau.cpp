/*
 * Builds a draft from a text and a time, and prints one as two lines led by a bar.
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

void PrintDraf(const Draf& d) {
    printf("\n| ");
    TulisDATETIME(d.datetime);
    printf("\n| ");
    PrintWord(d.text);
    printf("\n");
}
