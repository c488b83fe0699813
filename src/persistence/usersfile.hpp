// The user file, pengguna.config: the user table with every profile and picture, the friendship
// matrix and the pending friend requests. The friendships and requests travel as the two
// matrices; the save makes them from the graph and the queues first, and the load rebuilds the
// graph and the queues from them after. Drafts are in the draft file.
//
// Format (the line rules of every file are in configline.hpp; man/ciprik.5 sets it out for
// users, and a test checks its examples against this writer). With N users and M requests:
//
//   N                    count, at most 20
//   per user, 11 lines, in id order (a user's id is its position, from 0):
//     nama               text; no two users have the same name
//     kataSandi          text: the stored password hash, written as it is; a line that is not
//                        a stored hash (an older file's clear-text password) is hashed when read
//     bio                text (an empty line when empty)
//     noHP               text
//     weton              text
//     jenisAkun          "Publik" for a public account; any other line is a private one
//     5 picture rows     each the first character of the row's ten cells, separated by single
//                        blanks: 19 characters, each a whole UTF-8 character of one or more
//                        bytes. A cell that would end the line is written as a blank; the
//                        characters between the cells are not looked at.
//   N matrix rows        row i: N numbers separated by single blanks; entry j is 1 when users
//                        i and j are friends (the diagonal too), else 0. Any non-zero reads as
//                        friends.
//   M                    count, at most N (N - 1)
//   M request rows       "to from priority": the id of the user the request waits with, the
//                        id of its sender, and the sender's number of friends when sent
//
// Damage, besides what every file refuses: "lebih dari 20 pengguna", "nama pengguna berulang",
// "kata sandi tidak dapat dibuat hash-nya", "baris foto profil tidak sah" (not 19 whole
// characters), "baris matriks pertemanan tidak sah" and "baris permintaan pertemanan tidak sah"
// (not exactly N, or 3, numbers), "jumlah permintaan pertemanan terlalu besar", and a request row
// that is "id pengguna di luar daftar pengguna", "permintaan pertemanan kepada diri sendiri",
// "permintaan pertemanan antara dua teman" or "permintaan pertemanan berulang".
#pragma once

// Writes the file from the user table and the two matrices; the friendship matrix is written
// with one row and one column per user, whatever size it was given.
bool WritePenggunaConfig(const char* path);
// Replaces the user table (every user with an empty draft stack) and both matrices, and adds
// each user to the friend graph as the table does.
bool ReadPenggunaConfig(const char* path);
