// Pengguna, one user's record, and ListStatik, the table of at most 20 users with the lookups by
// name over it; a user's id is the index in the table.
// isEmpty, isFull and insertLast are the system's table interface; registration goes through
// InsertPengguna instead, so they have no caller in the program.
#pragma once

#include "drafts/StackDraf.hpp"
#include "text/wordmachine.hpp"

constexpr int PROFIL_ROWS = 5;
constexpr int PROFIL_COLS = 10;

// 5 x 5 coloured characters: even columns hold a colour letter, odd ones the character drawn.
struct FotoProfil {
    Word contents[PROFIL_ROWS][PROFIL_COLS];
};

struct Pengguna {
    Word nama;
    Word kataSandi;  // stored form: a yescrypt hash line, never the password itself
    Word bio;
    Word noHP;
    Word weton;
    int jenisAkun;  // 0 public, 1 private
    FotoProfil fotoProfil;
    StackDraf draf;
};

Pengguna CreatePengguna(Word nama, Word kataSandi, Word bio, Word noHP, Word weton, int jenisAkun,
                        const FotoProfil& fotoProfil, StackDraf draf);

constexpr int MAX_PENGGUNA = 20;

struct ListStatik {
    Pengguna contents[MAX_PENGGUNA];
    int nEff;
};

void CreateListStatik(ListStatik* l);
bool isEmpty(const ListStatik& l);
bool isFull(const ListStatik& l);
void insertLast(ListStatik* l, const Pengguna& p);

// The first user, in id order, whose name is exactly nama: the one lookup by name.
int getIdPengguna(const Word& nama);      // -1 when no registered user has that name
Pengguna* getPengguna(const Word& nama);  // null when no registered user has that name
