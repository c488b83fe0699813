#include "tweets/Command_Kicauan.hpp"

#include <cstdio>

#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/wordoperations.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/utils.hpp"

namespace {

// The tweet with that id, after the blank line both tweet commands open with; null, after
// printing missingFormat with the id, when no tweet has it.
Kicauan* tweetOrRefusal(int id, const char* missingFormat) {
    putchar('\n');
    if (!isIdxEffKicau(ListKicauanData, id)) {
        printf(missingFormat, id);
        return nullptr;
    }
    return &ListKicauanData.buffer[id];
}

void printDetail(const char* success, int id, const Kicauan& k) {
    puts(success);
    printf("Detil kicauan:");
    PrintKicauan(id, k);
}

}  // namespace

void KICAU() {
    Word text;
    if (!readTextAnswer("\nMasukkan kicauan:", "\nKicauan tidak boleh hanya berisi spasi!\n",
                        &text))
        return;
    DATETIME now = SekarangDATETIME();
    Kicauan k;
    CreateKicauan(&k, 0, currentPengguna.nama, now, text);
    if (!insertLastKicau(&ListKicauanData, k)) {
        puts("\nMaaf, memori tidak cukup; kicauan tidak diterbitkan.");
        return;
    }
    noteStateChange();
    printDetail("\nSelamat! kicauan telah diterbitkan!", CURRENT_ID_KICAUAN, k);
}

void KICAUAN() {
    printListKicauan(ListKicauanData, currentPengguna.nama);
}

void printListKicauan(ListDinKicauan l, Word reader) {
    if (isEmptyListKicau(l)) {
        puts("Tidak ada kicauan yang dapat ditampilkan!");
        return;
    }
    // The reader's friends are gathered once: asking the friend graph for every tweet would cost
    // hundreds of name comparisons per tweet. A name that a user file repeats resolves to its
    // first user, as every lookup by name does.
    const Word* teman[MAX_PENGGUNA];
    int nTeman = 0;
    if (getPengguna(reader) != nullptr) {
        for (int i = 0; i < banyakPengguna && i < MAX_PENGGUNA; i++) {
            const Word& nama = dataPengguna.contents[i].nama;
            if (isBerteman(reader, nama))
                teman[nTeman++] = &nama;
        }
    }
    int first = getFirstIdxKicau(l);
    OutputBuffer out;
    for (int i = getLastIdxKicau(l); i >= first; i--) {
        const Kicauan& k = l.buffer[i];
        bool shown = false;
        for (int j = 0; j < nTeman && !shown; j++) shown = isSameWord(*teman[j], k.author);
        if (shown) {
            printKicauanInto(&out, i, k);
            out.character('\n');
        }
    }
}

void SUKA_KICAUAN(int id) {
    // The message ends in ';', not '!': the system's own.
    Kicauan* k = tweetOrRefusal(id, "Tidak ditemukan kicauan dengan ID = %d;");
    if (k == nullptr)
        return;
    if (isTertutupBagiPengguna(k->author)) {
        printf("Wah, kicauan tersebut dibuat oleh akun privat! Ikuti akun itu dulu ya");
        return;
    }
    int likes = k->likes;
    AddLike(k);
    if (k->likes != likes)
        noteStateChange();
    printDetail("Selamat! kicauan telah disukai!", id, *k);
}

void UBAH_KICAUAN(int id) {
    Kicauan* k = tweetOrRefusal(id, "Tidak ditemukan kicauan dengan ID = %d!");
    if (k == nullptr)
        return;
    if (!isSameWord(k->author, currentPengguna.nama)) {
        printf("Kicauan dengan ID = %d bukan milikmu!", id);
        return;
    }
    Word text;
    if (!readTextAnswer("Masukkan kicauan baru:", "\nKicauan tidak boleh hanya berisi spasi!",
                        &text))
        return;
    EditTweet(k, text);
    noteStateChange();
    printDetail("\nSelamat! kicauan telah diterbitkan!", id, *k);
}
