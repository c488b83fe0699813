// driver_kicauan: exercises the tweet list and prints its state after each operation.
#include <cstdio>

#include "text/answers.hpp"
#include "text/wordmachine.hpp"
#include "time/datetime.hpp"
#include "tweets/ADT_Kicauan.hpp"
#include "tweets/listdinkicauan.hpp"

// Asks for the text before the author, and takes the time stamp once both are answered.
static Kicauan readTweet() {
    printf("tweet: ");
    Word text = readAnswerSentence();
    printf("pengguna: ");
    Word author = readAnswerSentence();
    DATETIME now = SekarangDATETIME();
    Kicauan k;
    CreateKicauan(&k, 0, author, now, text);
    return k;
}

// The list is passed by value, which copies its pointer and counts but not its tweets.
static void printSizes(ListDinKicauan l) {
    printf("capacity: %d\n", l.capacity);
    printf("neff: %d\n", l.neff);
    printf("length: %d\n", listLengthKicau(l));
}

static void printIndices(ListDinKicauan l) {
    printf("firstIdx: %d\n", getFirstIdxKicau(l));
    printf("lastIdx: %d\n", getLastIdxKicau(l));
}

// Does not check i, which must lie between 1 and neff.
static void printTweetText(ListDinKicauan l, int i) {
    printf("Tweet Kicauan %d: ", i);
    PrintWord(l.buffer[i].text);
    putchar('\n');
}

// Failed creation or growth leaves the list as it was, so what it still holds is freed here; the
// result is main's exit status.
static int fail(ListDinKicauan* l, const char* what) {
    puts(what);
    dealocateListDinKicauan(l);
    return 1;
}

int main() {
    Kicauan tweets[3];
    for (Kicauan& k : tweets) k = readTweet();

    // The null buffer makes the list harmless to free if the first creation fails.
    ListDinKicauan l{nullptr, 0, 0};
    if (!CreateListDinKicauan(&l, 3))
        return fail(&l, "Gagal membuat list: memori tidak cukup.");
    putchar('\n');
    puts("Membuat list kosong berukuran 3 ");
    printSizes(l);
    printIndices(l);
    printList(l);

    // Releasing resets the pointer and both counts, so the list can still be printed, as empty,
    // and created again.
    puts("\nDealokasi list");
    dealocateListDinKicauan(&l);
    printSizes(l);
    printList(l);

    if (!CreateListDinKicauan(&l, 5))
        return fail(&l, "Gagal membuat list: memori tidak cukup.");
    puts("\nMembuat list kosong berukuran 5");
    printSizes(l);
    printIndices(l);
    printf("isIdxValid: %d\n", isIdxValidKicau(l, 1));
    printf("isIdxValid: %d\n", isIdxValidKicau(l, 5));
    printf("isIdxEff: %d\n", isIdxEffKicau(l, 3));
    printf("isfull: %d\n", isFullListKicau(l));
    printf("isempty: %d\n", isEmptyListKicau(l));

    puts("\nKicauan ditambahkan ke list");
    // Full means neff equals capacity - 1, here 4, so three inserts never trigger growth and the
    // reply table stays untouched.
    for (const Kicauan& k : tweets) {
        if (!insertLastKicau(&l, k))
            return fail(&l, "Gagal menambah kicauan: memori tidak cukup.");
    }
    printf("isIdxEff: %d\n", isIdxEffKicau(l, 3));
    printf("isIdxEff: %d\n", isIdxEffKicau(l, 1));
    printf("isfull: %d\n", isFullListKicau(l));
    printf("isempty: %d\n", isEmptyListKicau(l));
    printList(l);

    for (int i = 1; i <= 3; i++) AddLike(&l.buffer[i]);
    puts("\nLike pada Kicauan 3 bertambah 1");
    for (int i = 1; i <= 3; i++) printf("Like Kicauan %d: %d\n", i, l.buffer[i].likes);

    puts("\nMengubah Tweet Kicauan 1");
    printf("tweet: ");
    EditTweet(&l.buffer[1], readAnswerSentence());
    for (int i = 1; i <= 3; i++) printTweetText(l, i);

    // Growth may move the buffer, so no pointer to a tweet may be kept across it; the three tweets
    // and neff stay.
    if (!expandListKicau(&l, 2))
        return fail(&l, "Gagal memperbesar list: memori tidak cukup.");
    puts("\nMengubah kapasitas list menjadi 7");
    printSizes(l);
    printIndices(l);
    // With capacity 7 the last valid index is 6, while the effective ones still end at 3.
    printf("isIdxValid: %d\n", isIdxValidKicau(l, 6));
    printf("isIdxValid: %d\n", isIdxValidKicau(l, 7));
    printf("isIdxEff: %d\n", isIdxEffKicau(l, 3));
    printf("isIdxEff: %d\n", isIdxEffKicau(l, 1));
    printf("isfull: %d\n", isFullListKicau(l));
    printf("isempty: %d\n", isEmptyListKicau(l));

    dealocateListDinKicauan(&l);
    return 0;
}
