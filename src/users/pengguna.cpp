#include "users/pengguna.hpp"

#include <crypt.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "friends/graf_teman.hpp"
#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/terminal.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"
#include "users/profil.hpp"

void InsertPengguna(const Pengguna& p) {
    // The callers keep below 20 users; the bound only protects the table from a wrong caller.
    if (banyakPengguna < 0 || banyakPengguna >= MAX_PENGGUNA)
        return;
    dataPengguna.contents[banyakPengguna] = p;
    dataPengguna.nEff++;
    banyakPengguna++;
    TambahPenggunaGraf(&dataTeman, p);
}

// ---------------------------------------------------------------------------------------------
// Passwords

static void wipe(void* p, size_t n) {
    explicit_bzero(p, n);
}

static void wipeWord(Word* w) {
    wipe(w->chars, sizeof w->chars);
    w->length = 0;
}

static void freeSecret(char* s) {
    if (s == nullptr)
        return;
    wipe(s, strlen(s));
    free(s);
}

// Hashes phrase with setting; the result goes into *out. False on any failure of the library.
static bool runCrypt(const char* phrase, const char* setting, Word* out) {
    struct crypt_data* data = static_cast<struct crypt_data*>(calloc(1, sizeof(struct crypt_data)));
    if (data == nullptr)
        return false;
    bool ok = false;
    const char* hashed =
        crypt_rn(phrase, setting, data, static_cast<int>(sizeof(struct crypt_data)));
    if (hashed != nullptr && hashed[0] != '*') {
        size_t n = strlen(hashed);
        if (n > 0 && n <= static_cast<size_t>(NMax)) {
            memcpy(out->chars, hashed, n);
            out->length = static_cast<int>(n);
            ok = true;
        }
    }
    wipe(data, sizeof(struct crypt_data));
    free(data);
    return ok;
}

static bool holdsNul(const Word& w) {
    return w.length > 0 && memchr(w.chars, '\0', static_cast<size_t>(w.length)) != nullptr;
}

bool hashPassword(Word password, Word* stored) {
    // crypt would stop at the NUL, and the rest of the password would count for nothing.
    if (holdsNul(password)) {
        wipeWord(&password);
        return false;
    }
    char* setting = crypt_gensalt_ra("$y$", 0, nullptr, 0);
    if (setting == nullptr) {
        wipeWord(&password);
        return false;
    }
    char* phrase = wordToString(password);
    wipeWord(&password);
    bool ok = false;
    if (phrase != nullptr) {
        Word result;
        ok = runCrypt(phrase, setting, &result);
        if (ok)
            *stored = result;
    }
    freeSecret(phrase);
    free(setting);
    return ok;
}

bool checkPassword(Word password, Word stored) {
    if (!isStoredPassword(stored) || holdsNul(password)) {
        wipeWord(&password);
        return false;
    }
    char* phrase = wordToString(password);
    wipeWord(&password);
    char* setting = wordToString(stored);
    bool same = false;
    if (phrase != nullptr && setting != nullptr) {
        Word result;
        if (runCrypt(phrase, setting, &result) && result.length == stored.length) {
            // Every character is looked at, so the time does not tell how much matched.
            volatile unsigned char diff = 0;
            for (int i = 0; i < stored.length; i++) {
                diff = static_cast<unsigned char>(diff | (result.chars[i] ^ stored.chars[i]));
            }
            same = diff == 0;
        }
        wipeWord(&result);
    }
    freeSecret(phrase);
    free(setting);
    return same;
}

static bool isHashLineChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '/' || c == '$' || c == ',' || c == '=';
}

// The length of the hash part (after the last '$') of the methods whose length is fixed; -1 for
// a method that is not in this table, whose hash part need only be there.
static int hashPartLength(const Word& line) {
    struct Method {
        const char* prefix;
        int length;
    };
    static const Method methods[] = {
        {"$y$", 43},    {"$gy$", 43}, {"$7$", 43},  {"$6$", 86},  {"$5$", 43},
        {"$1$", 22},    {"$2a$", 53}, {"$2b$", 53}, {"$2x$", 53}, {"$2y$", 53},
        {"$sha1$", 28}, {"$md5", 22}, {"$3$", 32},
    };
    for (const Method& m : methods) {
        int n = static_cast<int>(strlen(m.prefix));
        if (line.length >= n && memcmp(line.chars, m.prefix, static_cast<size_t>(n)) == 0)
            return m.length;
    }
    return -1;
}

bool isStoredPassword(Word line) {
    // A hash of any method that crypt knows: "$id$", the method's parameters and salt, and the
    // hash itself after the last '$', all in the alphabet of crypt.
    if (line.length < 4 || line.length > NMax || line.chars[0] != '$')
        return false;
    int lastDollar = 0;
    int dollars = 0;
    for (int i = 0; i < line.length; i++) {
        if (!isHashLineChar(line.chars[i]))
            return false;
        if (line.chars[i] == '$') {
            lastDollar = i;
            dollars++;
        }
    }
    int hashPart = line.length - lastDollar - 1;
    int expected = hashPartLength(line);
    if (dollars < 3 || hashPart == 0 || (expected >= 0 && hashPart != expected))
        return false;
    char* s = wordToString(line);
    if (s == nullptr)
        return false;
    bool ok = crypt_checksalt(s) != CRYPT_SALT_INVALID;
    free(s);
    return ok;
}

bool isYescryptPassword(const Word& stored) {
    return stored.length > 3 && memcmp(stored.chars, "$y$", 3) == 0;
}

bool toStoredPassword(Word line, Word* stored) {
    if (isStoredPassword(line)) {
        *stored = line;
        return true;
    }
    bool ok = hashPassword(line, stored);
    wipeWord(&line);
    return ok;
}

// The password of a new account. At a terminal, where it is typed blind, it is asked twice, and
// both again while the two differ: a slip of the finger would lock the account for good. False
// when Ctrl-C gave the registration up (or the input ended there).
static bool readNewPassword(Word* sandi) {
    for (;;) {
        printf("Masukkan kata sandi: ");
        *sandi = readSecretAnswer();
        printf("\n");
        if (!isConsoleTerminal())
            return true;
        if (isInputEnded())
            break;
        printf("Ulangi kata sandi: ");
        Word again = readSecretAnswer();
        printf("\n");
        bool same = !isInputEnded() && isSameWord(*sandi, again);
        wipeWord(&again);
        if (same)
            return true;
        if (isInputEnded())
            break;
        wipeWord(sandi);
        puts("Kedua kata sandi tidak sama. Masukkan kata sandi sekali lagi.");
    }
    wipeWord(sandi);
    return false;
}

static bool isBlankName(const Word& w) {
    for (int i = 0; i < w.length; i++) {
        if (w.chars[i] != BLANK && w.chars[i] != NEWLINE)
            return false;
    }
    return true;
}

void Daftar() {
    if (isLoggedIn) {
        puts("Anda sudah masuk. Keluar terlebih dahulu untuk melakukan daftar.");
        return;
    }
    if (banyakPengguna >= MAX_PENGGUNA) {
        puts("Maaf, Ciprik hanya bisa mendaftarkan 20 pengguna!");
        return;
    }
    printf("Masukkan nama: ");
    Word nama = readValueSentence(true, InputKind::Name);
    printf("\n");
    // Such a name could never be typed again to log in or to be found.
    if (isBlankName(nama)) {
        puts("Nama tidak boleh kosong atau hanya berisi spasi.");
        return;
    }
    // A name is shown to every other user; it may not steer their terminals.
    if (holdsControl(nama.chars, static_cast<size_t>(nama.length))) {
        puts("Nama tidak boleh memuat karakter kendali.");
        return;
    }
    if (getIdPengguna(nama) != -1) {
        puts("Wah, sayang sekali nama tersebut telah diambil.");
        return;
    }
    Word sandi;
    if (!readNewPassword(&sandi))
        return;
    if (holdsNul(sandi)) {
        wipeWord(&sandi);
        puts("Kata sandi tidak boleh memuat karakter NUL.");
        return;
    }
    Word stored;
    bool hashed = hashPassword(sandi, &stored);
    wipeWord(&sandi);
    if (!hashed) {
        puts("Maaf, kata sandi tidak dapat diproses. Pendaftaran dibatalkan.");
        return;
    }
    Pengguna* p = static_cast<Pengguna*>(malloc(sizeof(Pengguna)));
    if (p == nullptr) {
        puts("Maaf, memori tidak cukup. Pendaftaran dibatalkan.");
        return;
    }
    puts("Pengguna telah berhasil terdaftar. Masuk untuk menikmati fitur-fitur CipRik.");

    Word empty = {};
    p->nama = nama;
    p->kataSandi = stored;
    p->bio = empty;
    p->noHP = empty;
    p->weton = empty;
    p->jenisAkun = 0;
    createProfilDefault(&p->fotoProfil);
    CreateStackDraf(&p->draf);
    InsertPengguna(*p);
    free(p);
    noteStateChange();
}

void Masuk() {
    if (isLoggedIn) {
        puts("Wah Anda sudah masuk. Keluar dulu yuk!");
        return;
    }
    printf("Masukkan nama: ");
    Word nama = readValueSentence(true, InputKind::Name);
    printf("\n");
    int id = getIdPengguna(nama);
    while (id == -1) {
        if (isInputEnded())
            return;
        puts("Wah, nama yang Anda cari tidak ada. Masukkan nama lain!");
        puts("Ingin melanjutkan? (YA/TIDAK)");
        if (tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_YA)
            return;
        printf("Masukkan nama: ");
        nama = readValueSentence(true, InputKind::Name);
        printf("\n");
        id = getIdPengguna(nama);
    }
    printf("Masukkan kata sandi: ");
    Word sandi = readSecretAnswer();
    printf("\n");
    while (!checkPassword(sandi, dataPengguna.contents[id].kataSandi)) {
        wipeWord(&sandi);
        if (isInputEnded())
            return;
        puts("Wah, kata sandi yang Anda masukkan belum tepat. Periksa kembali kata sandi Anda!");
        printf("Masukkan kata sandi: ");
        sandi = readSecretAnswer();
        printf("\n");
    }
    // A hash of an older method is replaced by a yescrypt hash of the same password; the next
    // save stores it. If hashing fails the old hash simply stays.
    Word* stored = &dataPengguna.contents[id].kataSandi;
    if (!isYescryptPassword(*stored)) {
        Word upgraded;
        if (hashPassword(sandi, &upgraded)) {
            *stored = upgraded;
            noteStateChange();
        }
    }
    wipeWord(&sandi);
    puts("Anda telah berhasil masuk. Mari menjelajahi CipRik bersama Werasani!");
    isLoggedIn = true;
    currentPengguna = dataPengguna.contents[id];
}

void Keluar() {
    if (!isLoggedIn) {
        puts("Anda belum login! Masuk terlebih dahulu untuk menikmati layanan CipRik.");
        return;
    }
    puts("Anda berhasil logout. Sampai jumpa di pertemuan berikutnya!");
    isLoggedIn = false;
}
