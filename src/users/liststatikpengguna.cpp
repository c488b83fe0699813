/*
 * Fills and searches the fixed user table; the lookups scan dataPengguna up to banyakPengguna, not
 * nEff, so a record is found by name only once that counter covers it.
 */
#include "users/liststatikpengguna.hpp"

#include "state/globalvar.hpp"
#include "text/wordoperations.hpp"

Pengguna CreatePengguna(Word nama, Word kataSandi, Word bio, Word noHP, Word weton, int jenisAkun,
                        const FotoProfil& fotoProfil, StackDraf draf) {
    Pengguna p;
    p.nama = nama;
    p.kataSandi = kataSandi;
    p.bio = bio;
    p.noHP = noHP;
    p.weton = weton;
    p.jenisAkun = jenisAkun;
    p.fotoProfil = fotoProfil;
    p.draf = draf;
    return p;
}

void CreateListStatik(ListStatik* l) {
    l->nEff = 0;
}

bool isEmpty(const ListStatik& l) {
    return l.nEff == 0;
}

bool isFull(const ListStatik& l) {
    return l.nEff == MAX_PENGGUNA;
}

void insertLast(ListStatik* l, const Pengguna& p) {
    if (l->nEff >= MAX_PENGGUNA || l->nEff < 0)
        return;
    l->contents[l->nEff] = p;
    l->nEff++;
}

int getIdPengguna(const Word& nama) {
    // The cap keeps the scan inside contents if the counter exceeds 20; a zero or negative counter
    // skips the loop and gives -1.
    int n = banyakPengguna < MAX_PENGGUNA ? banyakPengguna : MAX_PENGGUNA;
    for (int id = 0; id < n; id++) {
        if (isSameWord(dataPengguna.contents[id].nama, nama))
            return id;
    }
    return -1;
}

// The pointer aims into the table itself, so a write through it changes the stored record.
Pengguna* getPengguna(const Word& nama) {
    int id = getIdPengguna(nama);
    return id < 0 ? nullptr : &dataPengguna.contents[id];
}
