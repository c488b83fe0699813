#include "users/utils.hpp"

#include <cstdio>

#include "friends/graf_teman.hpp"
#include "shell/globalvar.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"

int getIdPengguna(Word nama) {
    int n = banyakPengguna < MAX_PENGGUNA ? banyakPengguna : MAX_PENGGUNA;
    for (int id = 0; id < n; id++) {
        if (isSameWord(dataPengguna.contents[id].nama, nama))
            return id;
    }
    return -1;
}

Pengguna* getPengguna(Word nama) {
    int id = getIdPengguna(nama);
    return id < 0 ? nullptr : &dataPengguna.contents[id];
}

bool isBerteman(Word namaA, Word namaB) {
    Pengguna* a = getPengguna(namaA);
    Pengguna* b = getPengguna(namaB);
    if (a == nullptr || b == nullptr)
        return false;
    return isTeman(&dataTeman, *a, *b);
}

static bool isText(const Word& w, const char* s) {
    int i = 0;
    while (s[i] != '\0') {
        if (i >= w.length || w.chars[i] != s[i])
            return false;
        i++;
    }
    return i == w.length;
}

JawabanYaTidak tanyaYaTidak(ModeBaca mode, const char* retryText,
                            const std::function<void()>& askAgain) {
    for (;;) {
        Word answer = mode == BACA_KATA ? readAnswerWord() : readAnswerSentence();
        if (isText(answer, "YA"))
            return JAWAB_YA;
        if (isText(answer, "TIDAK"))
            return JAWAB_TIDAK;
        if (isInputEnded())
            return JAWAB_BERAKHIR;
        fputs(retryText, stdout);
        if (askAgain)
            askAgain();
    }
}

bool isTertutupBagiPengguna(Word author) {
    Pengguna* p = getPengguna(author);
    if (p == nullptr || p->jenisAkun != 1)
        return false;
    return !isBerteman(currentPengguna.nama, author);
}
