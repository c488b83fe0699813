#include "users/profil.hpp"

#include <cstdio>

#include "state/globalvar.hpp"
#include "state/statechange.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/pcolor.hpp"
#include "text/utf8.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"
#include "users/sesi.hpp"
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
            // A cell's character is its first whole character, however many bytes it takes; a
            // control (a C1 one takes two bytes) is shown, not obeyed.
            int n = characterLength(isi.chars, isi.length);
            char shown[visibleTextCap(4)];
            size_t k = n > 1 ? appendVisibleText(shown, isi.chars, static_cast<size_t>(n))
                             : static_cast<size_t>(visibleChar(ch, shown));
            if (n > 1 && !holdsControl(isi.chars, static_cast<size_t>(n))) {
                Colour colour = w == 'R' ? Colour::Red : w == 'G' ? Colour::Green : Colour::Blue;
                printColouredBytes(colour, shown, static_cast<int>(k));
            } else {
                void (*colour)(char) = w == 'R' ? print_red : w == 'G' ? print_green : print_blue;
                for (size_t i = 0; i < k; i++) colour(shown[i]);
            }
        }
        printf("\n");
    }
}

// A profile edit is written into the user's slot and the copy refreshed from it; without a slot
// (never while a login holds) the copy alone takes it.
static Pengguna* editTarget() {
    Pengguna* slot = slotCurrentPengguna();
    return slot != nullptr ? slot : &currentPengguna;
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

namespace {

// One field of the profile dialogue. An answer that accept refuses gets the refusal and the
// question again; accept learns whether the answer is a retry and gives the value to store.
struct ProfileField {
    const char* lead;  // printed before the first question only
    const char* question;
    const char* refusal;
    bool (*accept)(const Word& answer, bool retry, Word* value);
    Word Pengguna::*field;
    Word (*read)(bool fromEmpty);  // the bio is a text; the phone and the weton are values
};

bool acceptBio(const Word& answer, bool, Word* value) {
    *value = answer;
    return answer.length <= BIO_MAX;
}

// Only the first answer may leave the number empty.
bool acceptNoHP(const Word& answer, bool retry, Word* value) {
    *value = answer;
    return isDigits(answer) && (!retry || answer.length > 0);
}

bool acceptWeton(const Word& answer, bool, Word* value) {
    return cekWeton(value, answer);
}

Word readValueAnswer(bool fromEmpty) {
    return readValueSentence(fromEmpty);
}

const ProfileField PROFILE_FIELDS[] = {
    // The blank before the refusal's line end and the blanks before the colons are the system's.
    {"", "Masukkan bio akun:", "Bio anda tidak valid! \n", acceptBio, &Pengguna::bio,
     readAnswerSentence},
    {"\n", "Masukkan No HP :", "No HP tidak valid. Masukkan lagi yuk!\n", acceptNoHP,
     &Pengguna::noHP, readValueAnswer},
    {"\n", "Masukkan weton : ", "\nWeton anda tidak valid!\n", acceptWeton, &Pengguna::weton,
     readValueAnswer},
};

// False when standard input ends before an answer is accepted. The retry reads keep the answer
// before them when they read an empty one.
bool readProfileField(const ProfileField& f, Word* value) {
    printf("%s", f.lead);
    puts(f.question);
    Word answer = f.read(true);
    bool retry = false;
    // Ctrl-C at a terminal gives the dialogue up: the fields answered before stay.
    if (isInputCancelled())
        return false;
    while (!f.accept(answer, retry, value)) {
        if (isInputEnded())
            return false;
        fputs(f.refusal, stdout);
        puts(f.question);
        answer = f.read(false);
        retry = true;
        if (isInputCancelled())
            return false;
    }
    return true;
}

}  // namespace

void Ganti_Profil() {
    if (tolakBelumLogin())
        return;
    printDataProfil(currentPengguna);
    for (const ProfileField& f : PROFILE_FIELDS) {
        Word value = {};
        if (!readProfileField(f, &value))
            return;
        editTarget()->*f.field = value;
        syncCurrentPengguna();
        noteStateChange();
    }
    puts("Profil anda sudah berhasil diperbaharui!");
}

void Atur_Jenis_Akun() {
    if (tolakBelumLogin())
        return;
    if (currentPengguna.jenisAkun == 0) {
        puts("Saat ini, akun Anda adalah akun Publik. Ingin mengubah ke akun Privat? (YA/TIDAK)");
    } else {
        puts("Saat ini, akun Anda adalah akun Privat. Ingin mengubah ke akun Publik? (YA/TIDAK)");
    }
    if (tanyaYaTidak(BACA_KALIMAT, YA_TIDAK_RETRY) != JAWAB_YA)
        return;
    editTarget()->jenisAkun = currentPengguna.jenisAkun == 0 ? 1 : 0;
    syncCurrentPengguna();
    noteStateChange();
}

void Ubah_Foto_Profil() {
    if (tolakBelumLogin())
        return;
    puts("Foto profil anda saat ini adalah ");
    displayProfil(currentPengguna.fotoProfil);
    printf("\n");
    puts("Masukkan foto profil yang baru");

    startValueWord();
    Word first = currentWord;
    if (first.length == 0) {
        // An empty word has no first character to draw or to save.
        puts("Foto profil tidak diubah karena tidak ada masukan.");
        return;
    }
    Pengguna* target = editTarget();
    for (int k = 0; k < PROFIL_ROWS * PROFIL_COLS; k++) {
        Word next;
        if (k > 0)
            nextValueWord(&next);
        // Past the end mark the word stays as it was: the last word fills the rest.
        const Word& cell = k == 0 ? first : currentWord;
        target->fotoProfil.contents[k / PROFIL_COLS][k % PROFIL_COLS] = cell;
    }
    // Words past the fiftieth are not part of the picture, nor the next command.
    dropRestOfInput();
    syncCurrentPengguna();
    noteStateChange();
    puts("Foto profil anda sudah berhasil diganti!");
}

void Lihat_Profil(Word nama) {
    if (tolakBelumLogin())
        return;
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
