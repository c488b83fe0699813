#include "drafts/DrafKicau.hpp"

#include <cstdio>

#include "text/visibletext.hpp"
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
    if (d.text.length > 0)
        printBoxedText(stdout, d.text.chars, static_cast<size_t>(d.text.length), 0);
    printf("\n");
}
