#include "users/liststatikpengguna.hpp"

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
