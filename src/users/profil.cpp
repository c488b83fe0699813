#include "users/profil.hpp"

#include <cstdio>

#include "shell/globalvar.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/pcolor.hpp"
#include "text/wordoperations.hpp"
#include "users/utils.hpp"

constexpr int BIO_MAX = 135;

static bool matchesWeton(const Word& w, const char* name) {
    for (int i = 0; i < w.length; i++) {
        if (w.chars[i] != name[i] && w.chars[i] != name[i] - 32)
            return false;
    }
    return true;
}

bool cekWeton(Word* hasil, Word w) {
    const char* name = nullptr;
    if (w.length == 6 && (w.chars[0] == 'p' || w.chars[0] == 'P')) {
        name = "pahing";
    } else if (w.length == 6 && (w.chars[0] == 'k' || w.chars[0] == 'K')) {
        name = "kliwon";
    } else if (w.length == 4 && (w.chars[0] == 'w' || w.chars[0] == 'W')) {
        name = "wage";
    } else if (w.length == 4 && (w.chars[0] == 'l' || w.chars[0] == 'L')) {
        name = "legi";
    } else if (w.length == 3) {
        name = "pon";
    } else if (w.length == 0) {
        hasil->length = 0;
        return true;
    } else {
        return false;
    }
    if (!matchesWeton(w, name))
        return false;
    *hasil = stringToWord(name, w.length);
    return true;
}

void createProfilDefault(FotoProfil* out) {
    Word warna = stringToWord("R", 1);
    Word bintang = stringToWord("*", 1);
    for (int r = 0; r < PROFIL_ROWS; r++) {
        for (int c = 0; c < PROFIL_COLS; c++) out->contents[r][c] = c % 2 == 0 ? warna : bintang;
    }
}

void displayProfil(const FotoProfil& p) {
    for (int r = 0; r < PROFIL_ROWS; r++) {
        for (int c = 0; c < PROFIL_COLS; c += 2) {
            const Word& warna = p.contents[r][c];
            const Word& isi = p.contents[r][c + 1];
            // A cell without a character (only from a damaged file) draws a blank in blue.
            char w = warna.length > 0 ? warna.chars[0] : 'B';
            char ch = isi.length > 0 ? isi.chars[0] : ' ';
            if (w == 'R') {
                print_red(ch);
            } else if (w == 'G') {
                print_green(ch);
            } else {
                print_blue(ch);
            }
        }
        printf("\n");
    }
}

// The logged-in user's slot in the table, or null when the copy names nobody there.
static Pengguna* slotPengguna() {
    return getPengguna(currentPengguna.nama);
}

static void printDataProfil(const Pengguna& p) {
    printf("| Nama: ");
    PrintWord(p.nama);
    printf("\n| Bio Akun: ");
    PrintWord(p.bio);
    printf("\n| No HP: ");
    PrintWord(p.noHP);
    printf("\n| Weton: ");
    PrintWord(p.weton);
    printf("\n");
}

static bool isDigits(const Word& w) {
    for (int i = 0; i < w.length; i++) {
        if (w.chars[i] < '0' || w.chars[i] > '9')
            return false;
    }
    return true;
}

void Ganti_Profil() {
    if (!isLoggedIn) {
        puts("Maaf, anda belum login!");
        return;
    }
    printDataProfil(currentPengguna);
    Pengguna* slot = slotPengguna();

    puts("Masukkan bio akun:");
    Word bio = readAnswerSentence();
    while (bio.length > BIO_MAX) {
        if (isInputEnded())
            return;
        puts("Bio anda tidak valid! ");
        puts("Masukkan bio akun:");
        bio = readAnswerSentence(false);
    }
    currentPengguna.bio = bio;
    if (slot != nullptr)
        slot->bio = bio;

    puts("\nMasukkan No HP :");
    Word noHP = readAnswerSentence();
    bool valid = isDigits(noHP);
    while (!valid) {
        if (isInputEnded())
            return;
        puts("No HP tidak valid. Masukkan lagi yuk!");
        puts("Masukkan No HP :");
        noHP = readAnswerSentence(false);
        valid = noHP.length > 0 && isDigits(noHP);
    }
    currentPengguna.noHP = noHP;
    if (slot != nullptr)
        slot->noHP = noHP;

    puts("\nMasukkan weton : ");
    Word weton = readAnswerSentence();
    Word normal = {};
    while (!cekWeton(&normal, weton)) {
        if (isInputEnded())
            return;
        printf("\n");
        puts("Weton anda tidak valid!");
        puts("Masukkan weton : ");
        weton = readAnswerSentence(false);
    }
    currentPengguna.weton = normal;
    if (slot != nullptr)
        slot->weton = normal;

    puts("Profil anda sudah berhasil diperbaharui!");
}

void Atur_Jenis_Akun() {
    if (!isLoggedIn) {
        puts("Maaf, anda belum login!");
        return;
    }
    if (currentPengguna.jenisAkun == 0) {
        puts("Saat ini, akun Anda adalah akun Publik. Ingin mengubah ke akun Privat? (YA/TIDAK)");
    } else {
        puts("Saat ini, akun Anda adalah akun Privat. Ingin mengubah ke akun Publik? (YA/TIDAK)");
    }
    if (tanyaYaTidak(BACA_KALIMAT, "(YA/TIDAK) huruf besar!\n") != JAWAB_YA)
        return;
    int baru = currentPengguna.jenisAkun == 0 ? 1 : 0;
    currentPengguna.jenisAkun = baru;
    Pengguna* slot = slotPengguna();
    if (slot != nullptr)
        slot->jenisAkun = baru;
}

void Ubah_Foto_Profil() {
    if (!isLoggedIn) {
        puts("Maaf, anda belum login!");
        return;
    }
    puts("Foto profil anda saat ini adalah ");
    displayProfil(currentPengguna.fotoProfil);
    printf("\n");
    puts("Masukkan foto profil yang baru");

    Word first = readAnswerWord();
    if (first.length == 0) {
        // An empty word has no first character to draw or to save.
        puts("Foto profil tidak diubah karena tidak ada masukan.");
        return;
    }
    Pengguna* slot = slotPengguna();
    for (int k = 0; k < PROFIL_ROWS * PROFIL_COLS; k++) {
        if (k > 0)
            ADVWORD();
        // Past the end mark ADVWORD leaves the word as it was: the last word fills the rest.
        const Word& cell = k == 0 ? first : currentWord;
        currentPengguna.fotoProfil.contents[k / PROFIL_COLS][k % PROFIL_COLS] = cell;
        if (slot != nullptr)
            slot->fotoProfil.contents[k / PROFIL_COLS][k % PROFIL_COLS] = cell;
    }
    puts("Foto profil anda sudah berhasil diganti!");
}

void Lihat_Profil(Word nama) {
    if (!isLoggedIn) {
        puts("Maaf, anda belum login!");
        return;
    }
    Pengguna* p = getPengguna(nama);
    if (p == nullptr) {
        puts("Pengguna tidak ditemukan!");
        return;
    }
    if (p->jenisAkun != 0 && !isBerteman(nama, currentPengguna.nama)) {
        puts("Wah, akunnya diprivat nih. Ikuti dulu untuk melihat profil!");
        return;
    }
    printDataProfil(*p);
    printf("Foto profil akun ");
    PrintWord(p->nama);
    printf("\n");
    displayProfil(p->fotoProfil);
}
