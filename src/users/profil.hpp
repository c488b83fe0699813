// Profiles: edit bio, phone and weton, switch public/private, change and view the picture.
#pragma once

#include "users/pengguna.hpp"

void createProfilDefault(FotoProfil* out);
void displayProfil(const FotoProfil& p);
void Ganti_Profil();
void Atur_Jenis_Akun();
void Ubah_Foto_Profil();
void Lihat_Profil(Word nama);
