// ListDinUtas: every thread of the system; the thread with id i is entry i - 1.
// Kept whole as the system defines it: the length, index and emptiness tests, printing, copying,
// indexOfListDinUtas, dealocateListDinUtas and isBertemanUtasAuthor have no caller in the program.
#pragma once

#include "threads/utas.hpp"
#include "users/liststatikpengguna.hpp"

constexpr int UTAS_GROWTH = 100;

struct ListDinUtas {
    ListUtas* buffer;  // capacity entries, owned (the threads are owned through it)
    int neff;
    int capacity;
};

bool CreateListDinUtas(ListDinUtas* l, int capacity);
void dealocateListDinUtas(ListDinUtas* l);
int listDinUtasLength(ListDinUtas l);
bool isIdxListDinUtasValid(ListDinUtas l, int position);
bool isIdxListDinUtasEff(ListDinUtas l, int position);
bool isEmptyListDinUtas(ListDinUtas l);
bool isFullListDinUtas(ListDinUtas l);
void printListDinUtas(ListDinUtas l);
bool copyListDinUtas(ListDinUtas source, ListDinUtas* target);
int indexOfListDinUtas(ListDinUtas l, ListUtas u);
ListUtas getUtas(ListDinUtas l, int id);
bool isIDUtasValid(ListDinUtas l, int id);
bool isUtasAuthorValid(ListDinUtas l, int id, const Pengguna& p);
bool isBertemanUtasAuthor(ListDinUtas l, int id, const Pengguna& p);
bool insertLastListDinUtas(ListDinUtas* l, ListUtas u);  // grows a full list; false when no memory
bool expandListDinUtas(ListDinUtas* l, int count);       // keeps the old array when no memory
bool isKicauanUtamaUtas(ListDinUtas l, int idKicau);
