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

bool isTertutupBagiPengguna(Word author) {
    Pengguna* p = getPengguna(author);
    if (p == nullptr || p->jenisAkun != 1)
        return false;
    return !isBerteman(currentPengguna.nama, author);
}
