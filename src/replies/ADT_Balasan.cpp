#include "replies/ADT_Balasan.hpp"

#include <climits>
#include <cstdio>

#include "shell/globalvar.hpp"
#include "users/utils.hpp"

Balasan CreateBalasan(Kicauan* tweet, int parentId, Word author, DATETIME datetime, Word text) {
    // Callers refuse a tweet at the limit before they get here; stay there rather than overflow.
    if (tweet->replyCounter < INT_MAX)
        tweet->replyCounter++;
    Balasan b;
    b.id = tweet->replyCounter;
    b.author = author;
    b.datetime = datetime;
    b.text = text;
    b.parentId = parentId;
    return b;
}

void PrintIndentasi(int count) {
    if (count > 0)
        printf("%*s", count, "");
}

void PrintBalasan(int indent, const Balasan& b) {
    putchar('\n');
    PrintIndentasi(indent);
    printf("| ID = %d\n", b.id);
    if (isTertutupBagiPengguna(b.author)) {
        for (int i = 0; i < 3; i++) {
            PrintIndentasi(indent);
            puts("| PRIVAT");
        }
        return;
    }
    PrintIndentasi(indent);
    printf("| ");
    PrintWord(b.author);
    putchar('\n');
    PrintIndentasi(indent);
    printf("| ");
    TulisDATETIME(b.datetime);
    putchar('\n');
    PrintIndentasi(indent);
    printf("| ");
    PrintWord(b.text);
    putchar('\n');
}
