// Accounts: registering a user (into the table and the friend graph), the handlers that
// register, log in and log out, and the password hashing behind them.
#pragma once

#include "users/liststatikpengguna.hpp"

void InsertPengguna(const Pengguna& p);

void Daftar();
void Masuk();
void Keluar();

// Passwords. hashPassword makes the stored form of a typed password with a new random salt;
// checkPassword hashes a typed password with the stored setting and compares in constant time.
// Both report failure (no random bytes, no memory) by returning false.
bool hashPassword(Word password, Word* stored);
bool checkPassword(Word password, Word stored);
// A password line of a user file: true when it is already a stored hash, of any method that
// crypt knows; only a line that no method recognises is clear text of an older file.
bool isStoredPassword(Word line);
// True when the stored hash is of the method that new passwords get; a login upgrades others.
bool isYescryptPassword(const Word& stored);
// Turns a password line into the stored form: a stored hash is kept, a clear-text password of
// an older file is hashed. False when hashing fails.
bool toStoredPassword(Word line, Word* stored);
