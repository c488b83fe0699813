#include "drafts/Command_Draf.hpp"

#include <cstdio>

#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/terminal.hpp"
#include "text/wordoperations.hpp"
#include "tweets/ADT_Kicauan.hpp"
#include "tweets/listdinkicauan.hpp"

// Publishes text as a new tweet of author; on failure the tweet list is as it was.
static bool publishDraft(Word author, Word text) {
    DATETIME now = SekarangDATETIME();
    Kicauan tweet;
    CreateKicauan(&tweet, 0, author, now, text);
    if (!insertLastKicau(&ListKicauanData, tweet)) {
        puts("Draf gagal diterbitkan: memori tidak cukup!");
        return false;
    }
    noteStateChange();
    puts("Selamat! Draf kicauan telah diterbitkan!");
    puts("Detil kicauan:");
    PrintKicauan(CURRENT_ID_KICAUAN, tweet);
    return true;
}

void BUAT_DRAF(StackDraf* stack, Word name) {
    Word text;
    if (!readTextAnswer("Masukkan draf:", "\nKicauan tidak boleh hanya berisi spasi!\n", &text))
        return;

    // At a terminal an answer it does not know is asked again, the text kept.
    for (;;) {
        puts("Apakah anda ingin menghapus, menyimpan, atau menerbitkan draf ini?");
        // The choice is one word; what follows it in the same input is dropped.
        Word choice = readValueWord();
        putchar('\n');

        if (isSameText(choice, "HAPUS")) {
            puts("Draf telah berhasil dihapus!");
        } else if (isSameText(choice, "SIMPAN")) {
            DATETIME now = SekarangDATETIME();
            if (SimpanDraf(stack, CreateDraf(text, now))) {
                noteStateChange();
                puts("Draf telah berhasil disimpan!");
            } else {
                puts("Draf gagal disimpan: memori tidak cukup!");
            }
        } else if (isSameText(choice, "TERBIT")) {
            if (publishDraft(name, text))
                putchar('\n');
        } else {
            puts("Input tidak dikenali!");
            if (isConsoleTerminal() && !isInputEnded())
                continue;
        }
        return;
    }
}

void LIHAT_DRAF(StackDraf* stack, Word name) {
    if (isEmptyStackDraf(*stack)) {
        putchar('\n');
        puts("Yah, and belum memiliki draf apapun! Buat dulu ya:D");  // "and" is the system's own
        return;
    }

    putchar('\n');
    printf("Ini draf terakhir anda:");
    PrintDraf((*stack)->info);

    puts(
        "Apakah anda ingin mengubah, menghapus, atau menerbitkan draf ini? (KEMBALI jika ingin "
        "kembali)");
    Word choice = readValueSentence();

    if (isSameText(choice, "HAPUS")) {
        Draf dropped;
        DeleteDraf(stack, &dropped);
        noteStateChange();
        puts("Draf telah berhasil dihapus!");
    } else if (isSameText(choice, "UBAH")) {
        BUAT_DRAF(stack, name);
    } else if (isSameText(choice, "TERBIT")) {
        // The draft leaves the stack only once its tweet is in the list.
        if (publishDraft(name, (*stack)->info.text)) {
            Draf published;
            DeleteDraf(stack, &published);
        }
    } else if (isSameText(choice, "KEMBALI")) {
        puts("Kembali ke menu utama...");
    } else {
        puts("Input tidak dikenali!");
    }
}
