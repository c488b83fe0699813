#include "tweets/Command_Kicauan.hpp"

#include <cstdio>

#include "shell/globalvar.hpp"
#include "text/answers.hpp"
#include "text/wordoperations.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/utils.hpp"

void KICAU() {
    puts("\nMasukkan kicauan:");
    Word text = readAnswerSentence();
    if (IsAllBlank(text)) {
        puts("\nKicauan tidak boleh hanya berisi spasi!");
        return;
    }
    DATETIME now = SekarangDATETIME();
    Kicauan k;
    CreateKicauan(&k, 0, currentPengguna.nama, now, text);
    if (!insertLastKicau(&ListKicauanData, k)) {
        puts("\nMaaf, memori tidak cukup; kicauan tidak diterbitkan.");
        return;
    }
    puts("\nSelamat! kicauan telah diterbitkan!");
    printf("Detil kicauan:");
    PrintKicauan(CURRENT_ID_KICAUAN, k);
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
    for (int i = getLastIdxKicau(l); i >= first; i--) {
        const Kicauan& k = l.buffer[i];
        bool shown = false;
        for (int j = 0; j < nTeman && !shown; j++) shown = isSameWord(*teman[j], k.author);
        if (shown) {
            PrintKicauan(i, k);
            putchar('\n');
        }
    }
}

void SUKA_KICAUAN(int id) {
    putchar('\n');
    if (!isIdxEffKicau(ListKicauanData, id)) {
        printf("Tidak ditemukan kicauan dengan ID = %d;", id);  // ';', not '!': the system's
        return;
    }
    Kicauan* k = &ListKicauanData.buffer[id];
    if (isTertutupBagiPengguna(k->author)) {
        printf("Wah, kicauan tersebut dibuat oleh akun privat! Ikuti akun itu dulu ya");
        return;
    }
    AddLike(k);
    puts("Selamat! kicauan telah disukai!");
    printf("Detil kicauan:");
    PrintKicauan(id, *k);
}

void UBAH_KICAUAN(int id) {
    putchar('\n');
    if (!isIdxEffKicau(ListKicauanData, id)) {
        printf("Tidak ditemukan kicauan dengan ID = %d!", id);
        return;
    }
    Kicauan* k = &ListKicauanData.buffer[id];
    if (!isSameWord(k->author, currentPengguna.nama)) {
        printf("Kicauan dengan ID = %d bukan milikmu!", id);
        return;
    }
    puts("Masukkan kicauan baru:");
    Word text = readAnswerSentence();
    if (IsAllBlank(text)) {
        printf("\nKicauan tidak boleh hanya berisi spasi!");
        return;
    }
    EditTweet(k, text);
    puts("\nSelamat! kicauan telah diterbitkan!");
    printf("Detil kicauan:");
    PrintKicauan(id, *k);
}
