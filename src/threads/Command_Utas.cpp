#include "threads/Command_Utas.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"
#include "threads/listdinutas.hpp"
#include "tweets/listdinkicauan.hpp"
#include "users/utils.hpp"

void UTAS(int idKicau) {
    if (!isIdxEffKicau(ListKicauanData, idKicau)) {
        puts("Kicauan tidak ditemukan");
        return;
    }
    if (!isIDKicauValid(idKicau)) {
        puts("Utas ini bukan milik Anda!");
        return;
    }
    if (isKicauanUtamaUtas(lDinUtas, idKicau)) {
        puts("Kicauan ini sudah pernah menjadi utas!");
        return;
    }
    // A thread id is never handed out twice.
    if (IDUtas == INT_MAX) {
        puts("Utas baru tidak dapat dibuat: jumlah utas sudah mencapai batas!");
        return;
    }

    // The main tweet, the first continuation and the entry for the thread are made before
    // anything changes, so a thread is made whole or not at all.
    const Kicauan& tweet = ListKicauanData.buffer[idKicau];
    KicauanUtas main =
        createKicauanUtas(IDUtas + 1, idKicau, currentPengguna.nama, tweet.datetime, tweet.text);
    ListUtas thread;
    CreateListUtas(&thread);
    NodeKicauanUtas* first = allocNodeKicauanUtas();
    bool made = first != nullptr && insertFirstUtas(&thread, main);
    if (made && isFullListDinUtas(lDinUtas))
        made = expandListDinUtas(&lDinUtas, UTAS_GROWTH);
    if (!made) {
        deallocNodeKicauanUtas(first);
        freeListUtas(&thread);
        puts("Utas gagal dibuat: memori tidak cukup!");
        return;
    }

    IDUtas++;
    puts("Utas berhasil dibuat!");
    putchar('\n');
    insertLastListDinUtas(&lDinUtas, thread);
    noteStateChange();

    // Cancelled at its first continuation, the thread keeps its main tweet only.
    if (!sambungKicauanUtasNode(first, IDUtas, 1, thread)) {
        deallocNodeKicauanUtas(first);
        return;
    }
    int position = 2;
    while (true) {
        puts("Apakah Anda ingin melanjutkan utas ini? (YA/TIDAK) ");
        Word answer = readValueSentence();
        if (!isSameText(answer, "YA") || isInputEnded())
            break;
        if (!sambungKicauanUtas(IDUtas, position, thread)) {
            // Cancelled at its text, the thread stays as it is; else no node could be made.
            if (!isInputCancelled())
                puts("Kicauan sambungan gagal ditambahkan: memori tidak cukup!");
            break;
        }
        position++;
    }
}

// The checks before a change of a thread, in their order: the thread exists, it is the user's,
// the position is not the main tweet's, and the thread has a continuation there. Prints the
// first refusal (badIndexFormat with the position) and gives false; gives the thread in *thread.
static bool mayChangeUtas(int idUtas, int position, const char* notOwner, const char* mainTweet,
                          const char* badIndexFormat, ListUtas* thread) {
    if (!isIDUtasValid(lDinUtas, idUtas)) {
        puts("Utas tidak ditemukan!");
        return false;
    }
    if (!isUtasAuthorValid(lDinUtas, idUtas, currentPengguna)) {
        puts(notOwner);
        return false;
    }
    if (position == 0) {
        puts(mainTweet);
        return false;
    }
    *thread = getUtas(lDinUtas, idUtas);
    if (!isIndexUtasValid(*thread, position)) {
        printf(badIndexFormat, position);
        return false;
    }
    return true;
}

void SAMBUNG_UTAS(int idUtas, int position) {
    ListUtas thread;
    if (!mayChangeUtas(idUtas, position, "Anda tidak bisa menyambung utas ini!",
                       "Anda tidak bisa menyambung pada kicauan utama!", "Index terlalu tinggi!",
                       &thread))
        return;
    if (!sambungKicauanUtas(idUtas, position, thread)) {
        if (!isInputCancelled())
            puts("Kicauan sambungan gagal ditambahkan: memori tidak cukup!");
        return;
    }
    noteStateChange();
}

void HAPUS_UTAS(int idUtas, int position) {
    ListUtas thread;
    if (!mayChangeUtas(idUtas, position, "Anda tidak bisa menghapus kicauan dalam utas ini!",
                       "Anda tidak bisa menghapus kicauan utama!",
                       "Kicauan sambungan dengan index %d tidak ditemukan pada utas!\n", &thread))
        return;
    KicauanUtas removed;
    deleteAtUtas(&thread, position, &removed);
    noteStateChange();
    puts("Kicauan sambungan berhasil dihapus!");
}

void CETAK_UTAS(int idUtas) {
    if (!isIDUtasValid(lDinUtas, idUtas)) {
        puts("Utas tidak ditemukan!");
        return;
    }
    ListUtas thread = getUtas(lDinUtas, idUtas);
    if (!isEmptyUtas(thread) && isTertutupBagiPengguna(thread->info.author)) {
        puts(
            "Akun yang membuat utas ini adalah akun privat! Ikuti dahulu akun ini untuk melihat "
            "utasnya!");
        return;
    }
    displayListUtas(thread);
}
