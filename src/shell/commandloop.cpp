#include "shell/commandloop.hpp"

#include <climits>
#include <cstdio>

#include "drafts/Command_Draf.hpp"
#include "friends/graf_teman.hpp"
#include "persistence/load.hpp"
#include "replies/Command_Balasan.hpp"
#include "shell/globalvar.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/wordoperations.hpp"
#include "threads/Command_Utas.hpp"
#include "tweets/Command_Kicauan.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/pengguna.hpp"
#include "users/profil.hpp"

namespace {

void muatCommand(const Word& folder) {
    if (!isFolderExists(folder)) {
        puts("Tidak ada folder yang dimaksud!");
        return;
    }
    if (!MUAT(folder) || !isLoggedIn)
        return;
    // The old records are gone with the old table: the session goes on only for a user the
    // loaded folder knows too, from that user's loaded record.
    Pengguna* loaded = getPengguna(currentPengguna.nama);
    if (loaded != nullptr) {
        currentPengguna = *loaded;
        return;
    }
    isLoggedIn = false;
    currentPengguna.nama.length = 0;
    currentPengguna.draf = nullptr;
    puts("Pengguna yang sedang masuk tidak ada pada data yang dimuat, Anda telah keluar.");
}

void drafCommand(void (*handler)(StackDraf*, Word)) {
    int id = getIdPengguna(currentPengguna.nama);
    if (id < 0)
        return;
    handler(&dataPengguna.contents[id].draf, currentPengguna.nama);
    // The copy of the logged-in record must not keep pointing at a draft node just popped.
    currentPengguna.draf = dataPengguna.contents[id].draf;
}

// The next word of the current input, or false once its end mark is reached.
bool nextArgumentWord(Word* out) {
    currentWord.length = 0;
    ADVWORD();
    if (currentWord.length == 0)
        return false;
    *out = currentWord;
    return true;
}

bool readNumberArgument(int* out) {
    Word w;
    return nextArgumentWord(&w) && parseNumberWord(w, out);
}

// Words joined by single blanks, cut at the capacity of a Word.
bool readNameArgument(Word* out) {
    out->length = 0;
    Word part;
    while (nextArgumentWord(&part)) {
        if (out->length > 0 && out->length < NMax)
            out->chars[out->length++] = BLANK;
        for (int i = 0; i < part.length && out->length < NMax; i++)
            out->chars[out->length++] = part.chars[i];
    }
    return out->length > 0;
}

bool readArguments(ArgKind kind, CommandArgs* a) {
    switch (kind) {
        case ArgKind::None:
            return true;
        case ArgKind::Number:
            return readNumberArgument(&a->number1);
        case ArgKind::TwoNumbers:
            return readNumberArgument(&a->number1) && readNumberArgument(&a->number2);
        case ArgKind::Name:
            return readNameArgument(&a->text);
        case ArgKind::Folder:
            return nextArgumentWord(&a->text);
    }
    return false;
}

}  // namespace

const Command COMMAND_TABLE[KEYWORD_COUNT] = {
    {"MASUK", ArgKind::None, false, nullptr, [](const CommandArgs&) { Masuk(); }},
    {"DAFTAR", ArgKind::None, false, nullptr, [](const CommandArgs&) { Daftar(); }},
    {"TUTUP_PROGRAM", ArgKind::None, false, nullptr, nullptr},
    {"MUAT", ArgKind::Folder, false, "MUAT <folder>;",
     [](const CommandArgs& a) { muatCommand(a.text); }},
    {"KELUAR", ArgKind::None, false, nullptr, [](const CommandArgs&) { Keluar(); }},
    {"GANTI_PROFIL", ArgKind::None, false, nullptr, [](const CommandArgs&) { Ganti_Profil(); }},
    {"LIHAT_PROFIL", ArgKind::Name, false, "LIHAT_PROFIL <nama pengguna>;",
     [](const CommandArgs& a) { Lihat_Profil(a.text); }},
    {"ATUR_JENIS_AKUN", ArgKind::None, false, nullptr,
     [](const CommandArgs&) { Atur_Jenis_Akun(); }},
    {"UBAH_FOTO_PROFIL", ArgKind::None, false, nullptr,
     [](const CommandArgs&) { Ubah_Foto_Profil(); }},
    {"DAFTAR_TEMAN", ArgKind::None, true, nullptr, [](const CommandArgs&) { DAFTAR_TEMAN(); }},
    {"HAPUS_TEMAN", ArgKind::None, true, nullptr, [](const CommandArgs&) { HAPUS_TEMAN(); }},
    {"TAMBAH_TEMAN", ArgKind::None, true, nullptr, [](const CommandArgs&) { TAMBAH_TEMAN(); }},
    {"DAFTAR_PERMINTAAN_PERTEMANAN", ArgKind::None, true, nullptr,
     [](const CommandArgs&) { DAFTAR_PERMINTAAN_PERTEMANAN(); }},
    {"SETUJUI_PERTEMANAN", ArgKind::None, true, nullptr,
     [](const CommandArgs&) { SETUJUI_PERTEMANAN(); }},
    {"KICAU", ArgKind::None, true, nullptr, [](const CommandArgs&) { KICAU(); }},
    {"KICAUAN", ArgKind::None, true, nullptr, [](const CommandArgs&) { KICAUAN(); }},
    {"SUKA_KICAUAN", ArgKind::Number, true, "SUKA_KICAUAN <id kicauan>;",
     [](const CommandArgs& a) { SUKA_KICAUAN(a.number1); }},
    {"UBAH_KICAUAN", ArgKind::Number, true, "UBAH_KICAUAN <id kicauan>;",
     [](const CommandArgs& a) { UBAH_KICAUAN(a.number1); }},
    {"BALAS", ArgKind::TwoNumbers, true, "BALAS <id kicauan> <id balasan>;",
     [](const CommandArgs& a) { BALAS(a.number1, a.number2); }},
    {"BALASAN", ArgKind::Number, true, "BALASAN <id kicauan>;",
     [](const CommandArgs& a) { BALASAN(a.number1); }},
    {"HAPUS_BALASAN", ArgKind::TwoNumbers, true, "HAPUS_BALASAN <id kicauan> <id balasan>;",
     [](const CommandArgs& a) { HAPUS_BALASAN(a.number1, a.number2); }},
    {"BUAT_DRAF", ArgKind::None, true, nullptr, [](const CommandArgs&) { drafCommand(BUAT_DRAF); }},
    {"LIHAT_DRAF", ArgKind::None, true, nullptr,
     [](const CommandArgs&) { drafCommand(LIHAT_DRAF); }},
    {"UTAS", ArgKind::Number, true, "UTAS <id kicauan>;",
     [](const CommandArgs& a) { UTAS(a.number1); }},
    {"SAMBUNG_UTAS", ArgKind::TwoNumbers, true, "SAMBUNG_UTAS <id utas> <index>;",
     [](const CommandArgs& a) { SAMBUNG_UTAS(a.number1, a.number2); }},
    {"HAPUS_UTAS", ArgKind::TwoNumbers, true, "HAPUS_UTAS <id utas> <index>;",
     [](const CommandArgs& a) { HAPUS_UTAS(a.number1, a.number2); }},
    {"CETAK_UTAS", ArgKind::Number, true, "CETAK_UTAS <id utas>;",
     [](const CommandArgs& a) { CETAK_UTAS(a.number1); }},
    {"SIMPAN", ArgKind::Folder, false, "SIMPAN <folder>;",
     [](const CommandArgs& a) { SIMPAN(a.text); }},
};

int findCommand(Word w) {
    for (int slot = 0; slot < KEYWORD_COUNT; slot++)
        if (isSameWord(w, KeyWords[slot]))
            return slot;
    return -1;
}

bool parseNumberWord(Word w, int* out) {
    int i = 0;
    bool negative = w.length > 0 && w.chars[0] == '-';
    if (negative)
        i = 1;
    if (i >= w.length)
        return false;
    // One more than INT_MAX is still allowed through, for the negative limit.
    constexpr long long LIMIT = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < w.length; i++) {
        char c = w.chars[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > LIMIT)
            return false;
    }
    if (!negative && value == LIMIT)
        return false;
    *out = wordToInteger(w);
    return true;
}

void runCommandLoop() {
    for (;;) {
        Word command;
        // An input of only ';' must not run the word read before it again.
        currentWord.length = 0;
        bacaInput(&command);
        if (command.length == 0 && isInputEnded())
            return;

        if (!isAKeyWord(command)) {
            dropRestOfInput();
            checkSpellingError(command);
            putchar('\n');
            continue;
        }
        int slot = findCommand(command);
        if (slot < 0) {
            dropRestOfInput();
            puts("Input tidak dikenali!");
            putchar('\n');
            continue;
        }
        const Command& entry = COMMAND_TABLE[slot];
        if (entry.run == nullptr)
            return;

        CommandArgs args{};
        bool argumentsOk = readArguments(entry.args, &args);
        dropRestOfInput();
        if (!argumentsOk)
            puts(entry.form);
        else if (entry.needsLogin && !isLoggedIn)
            puts("Maaf, anda belum login!");
        else
            entry.run(args);
        putchar('\n');
    }
}
