// Profiles: the default picture and the weton check, editing bio, phone and weton, switching
// public/private, changing and viewing the picture.
#pragma once

#include "users/liststatikpengguna.hpp"

// The weton as stored: one of the five names in lower case, or empty; false for any other answer.
bool cekWeton(Word* hasil, Word w);
void createProfilDefault(FotoProfil* out);
void displayProfil(const FotoProfil& p);
void Ganti_Profil();
void Atur_Jenis_Akun();
void Ubah_Foto_Profil();
void Lihat_Profil(Word nama);
