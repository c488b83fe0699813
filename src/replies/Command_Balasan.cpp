#include "replies/Command_Balasan.hpp"

#include <climits>
#include <cstdio>
#include <new>

#include "replies/ADT_Balasan.hpp"
#include "replies/treebalasan.hpp"
#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/wordoperations.hpp"
#include "users/utils.hpp"

void BALAS(int idKicau, int idBalasan) {
    if (!isIdxEffKicau(ListKicauanData, idKicau)) {
        puts("Wah, tidak terdapat kicauan yang ingin Anda balas!");
        return;
    }
    Kicauan* kicau = &ListKicauanData.buffer[idKicau];
    Tree* slot = &ListBalasanData.buffer[idKicau];

    Tree dibalas = nullptr;  // the reply answered; stays null for an answer to the tweet
    if (idBalasan == -1) {
        if (isTertutupBagiPengguna(kicau->author)) {
            puts(
                "Wah, akun tersebut merupakan akun privat dan anda belum berteman dengan akun "
                "tersebut!");
            return;
        }
    } else {
        // The walks of a tree keep their pending nodes on the heap, and may find no room there.
        try {
            dibalas = searchTree(*slot, idBalasan);
        } catch (const std::bad_alloc&) {
            puts("Maaf, memori tidak cukup; balasan tidak diterbitkan.");
            return;
        }
        if (dibalas == nullptr) {
            puts("Wah, tidak terdapat balasan yang ingin Anda balas!");
            return;
        }
        if (isTertutupBagiPengguna(dibalas->info.author)) {
            puts(
                "Wah, akun tersebut merupakan akun privat dan anda belum berteman dengan akun "
                "tersebut!");
            return;
        }
    }
    // Reply ids are never handed out twice, so a tweet whose counter is spent takes no more.
    if (kicau->replyCounter == INT_MAX) {
        puts("Wah, kicauan tersebut sudah tidak dapat dibalas lagi!");
        return;
    }

    Word text;
    if (!readTextAnswer("\nMasukkan balasan:", "\nBalasan tidak boleh hanya berisi spasi!\n",
                        &text))
        return;

    DATETIME now = SekarangDATETIME();
    Balasan b = CreateBalasan(kicau, idBalasan, currentPengguna.nama, now, text);
    bool slotWasEmpty = *slot == nullptr;
    bool inserted = idBalasan == -1 ? insertSiblingLast(slot, b) : insertChild(&dibalas, b);
    if (!inserted) {
        // Nothing was published, so the id was never seen and may still be handed out.
        kicau->replyCounter--;
        puts("\nMaaf, memori tidak cukup; balasan tidak diterbitkan.");
        return;
    }
    if (slotWasEmpty)
        JUMLAH_KICAUAN_DENGAN_BALASAN++;
    noteStateChange();

    puts("\nSelamat! balasan telah diterbitkan!");
    printf("Detil balasan:");
    PrintBalasan(0, b);
}

void BALASAN(int idKicau) {
    if (!isIdxEffKicau(ListKicauanData, idKicau)) {
        puts("Tidak terdapat kicauan dengan id tersebut!");
        return;
    }
    if (isTertutupBagiPengguna(ListKicauanData.buffer[idKicau].author)) {
        puts("Wah, kicauan tersebut dibuat oleh pengguna dengan akun privat!");
        return;
    }
    Tree slot = ListBalasanData.buffer[idKicau];
    if (slot == nullptr) {
        puts("Belum terdapat balasan apapun pada kicauan tersebut. Yuk balas kicauan tersebut!");
        return;
    }
    try {
        printTree(slot, 0);
    } catch (const std::bad_alloc&) {
        // The blocks printed so far stay; the line says the list is not whole.
        puts("Maaf, memori tidak cukup; balasan tidak dapat ditampilkan seluruhnya.");
    }
}

void HAPUS_BALASAN(int idKicau, int idBalasan) {
    if (!isIdxEffKicau(ListKicauanData, idKicau)) {
        puts("Tidak terdapat kicauan dengan id tersebut!");
        return;
    }
    Tree* slot = &ListBalasanData.buffer[idKicau];
    // The search of deleteTree comes before any change: a failed one leaves the tree whole.
    try {
        Tree balasan = searchTree(*slot, idBalasan);
        if (balasan == nullptr) {
            puts("Balasan tidak ditemukan.");
            return;
        }
        if (!isSameWord(balasan->info.author, currentPengguna.nama)) {
            puts("Hei, ini balasan punya siapa? Jangan dihapus ya!");
            return;
        }
        deleteTree(slot, idBalasan);
    } catch (const std::bad_alloc&) {
        puts("Maaf, memori tidak cukup; balasan tidak dihapus.");
        return;
    }
    if (*slot == nullptr)
        JUMLAH_KICAUAN_DENGAN_BALASAN--;
    noteStateChange();
    puts("Balasan berhasil dihapus.");
}
