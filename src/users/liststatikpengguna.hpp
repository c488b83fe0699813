// ListStatik: the table of at most 20 users; a user's id is the index in it.
#pragma once

#include "users/pengguna.hpp"

constexpr int MAX_PENGGUNA = 20;

struct ListStatik {
    Pengguna contents[MAX_PENGGUNA];
    int nEff;
};

void CreateListStatik(ListStatik* l);
bool isEmpty(const ListStatik& l);
bool isFull(const ListStatik& l);
void insertLast(ListStatik* l, const Pengguna& p);
