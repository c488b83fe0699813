// Pengguna: one registered user, and the account handlers (register, log in, log out), the
// password hashing behind them, and the weton check.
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
void InsertPengguna(const Pengguna& p);

void Daftar();
void Masuk();
void Keluar();

bool cekWeton(Word* hasil, Word w);

// Passwords. hashPassword makes the stored form of a typed password with a new random salt;
// checkPassword hashes a typed password with the stored setting and compares in constant time.
// Both report failure (no random bytes, no memory) by returning false.
bool hashPassword(Word password, Word* stored);
bool checkPassword(Word password, Word stored);
// A password line of a user file: true when it is already a stored hash.
bool isStoredPassword(Word line);
// Turns a password line into the stored form: a stored hash is kept, a clear-text password of
// an older file is hashed. False when hashing fails.
bool toStoredPassword(Word line, Word* stored);
