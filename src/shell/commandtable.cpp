/*
 * Binds each command word to a small captureless function that unpacks the parsed arguments and
 * calls the handler behind it. The command loop turns a typed word into a slot, reads arguments by
 * the row's kind, tests the login if the row asks for it, and then calls through the pointer. A
 * handler may therefore rely only on the argument fields its kind fills. The draft commands take a
 * detour through a helper that lends them the user's own draft stack and refreshes the session's
 * copy afterwards.
 */
#include "shell/commandtable.hpp"

#include <iterator>

#include "drafts/Command_Draf.hpp"
#include "friends/graf_teman.hpp"
#include "persistence/load.hpp"
#include "replies/Command_Balasan.hpp"
#include "shell/sessionload.hpp"
#include "shell/unsavedchanges.hpp"
#include "state/globalvar.hpp"
#include "threads/Command_Utas.hpp"
#include "tweets/Command_Kicauan.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/pengguna.hpp"
#include "users/profil.hpp"
#include "users/sesi.hpp"

namespace {

// Both draft handlers share this signature, so one wrapper serves them. They work on the stack
// inside the user's record through a pointer, while currentPengguna is a separate copy that goes
// stale as soon as they push or pop.
void drafCommand(void (*handler)(StackDraf*, Word)) {
    Pengguna* slot = slotCurrentPengguna();
    // Without a record there is no stack to lend: the handler is not called and nothing is printed
    // here.
    if (slot == nullptr)
        return;
    handler(&slot->draf, currentPengguna.nama);
    // The copy of the logged-in record must not keep pointing at a draft node just popped.
    syncCurrentPengguna();
}

}  // namespace

// Row order also decides spelling hints, because the first keyword within distance 2 is suggested:
// KICAUN is one edit from both KICAU and KICAUAN, and KICAU wins by standing earlier. A row that
// takes arguments needs a form, since the loop prints it when reading them fails; ArgKind::None
// cannot fail, so null is fine there. Keywords must be in capitals, as only the typed side is
// raised for comparison. For example, "BALAS 3 -1;" fills number1 with 3 and number2 with -1,
// which replies to tweet 3 itself.
const Command COMMAND_TABLE[] = {
    {"MASUK", ArgKind::None, false, nullptr, "masuk sebagai pengguna (nama, kata sandi)",
     [](const CommandArgs&) { Masuk(); }},
    {"DAFTAR", ArgKind::None, false, nullptr, "mendaftarkan pengguna baru (paling banyak 20)",
     [](const CommandArgs&) { Daftar(); }},
    {"TUTUP_PROGRAM", ArgKind::None, false, nullptr, "mengakhiri CipRik tanpa menyimpan", nullptr},
    {"MUAT", ArgKind::Folder, false, "MUAT <folder>;", "memuat seluruh keadaan dari folder",
     [](const CommandArgs& a) { loadFolderInSession(a.text); }},
    {"KELUAR", ArgKind::None, false, nullptr, "keluar dari akun yang sedang masuk",
     [](const CommandArgs&) { Keluar(); }},
    {"GANTI_PROFIL", ArgKind::None, false, nullptr, "mengubah bio, nomor HP dan weton",
     [](const CommandArgs&) { Ganti_Profil(); }},
    {"LIHAT_PROFIL", ArgKind::Name, false, "LIHAT_PROFIL <nama pengguna>;",
     "menampilkan profil seorang pengguna", [](const CommandArgs& a) { Lihat_Profil(a.text); }},
    {"ATUR_JENIS_AKUN", ArgKind::None, false, nullptr, "mengganti akun menjadi publik atau privat",
     [](const CommandArgs&) { Atur_Jenis_Akun(); }},
    {"UBAH_FOTO_PROFIL", ArgKind::None, false, nullptr, "mengganti foto profil 5 x 5 berwarna",
     [](const CommandArgs&) { Ubah_Foto_Profil(); }},
    {"DAFTAR_TEMAN", ArgKind::None, true, nullptr, "menampilkan daftar teman",
     [](const CommandArgs&) { DAFTAR_TEMAN(); }},
    {"HAPUS_TEMAN", ArgKind::None, true, nullptr, "menghapus seorang teman",
     [](const CommandArgs&) { HAPUS_TEMAN(); }},
    {"TAMBAH_TEMAN", ArgKind::None, true, nullptr, "mengirim permintaan pertemanan",
     [](const CommandArgs&) { TAMBAH_TEMAN(); }},
    {"DAFTAR_PERMINTAAN_PERTEMANAN", ArgKind::None, true, nullptr,
     "menampilkan permintaan pertemanan yang masuk",
     [](const CommandArgs&) { DAFTAR_PERMINTAAN_PERTEMANAN(); }},
    {"SETUJUI_PERTEMANAN", ArgKind::None, true, nullptr,
     "menyetujui atau menolak permintaan teratas",
     [](const CommandArgs&) { SETUJUI_PERTEMANAN(); }},
    {"KICAU", ArgKind::None, true, nullptr, "menerbitkan kicauan",
     [](const CommandArgs&) { KICAU(); }},
    {"KICAUAN", ArgKind::None, true, nullptr, "menampilkan kicauan sendiri dan teman",
     [](const CommandArgs&) { KICAUAN(); }},
    {"SUKA_KICAUAN", ArgKind::Number, true, "SUKA_KICAUAN <id kicauan>;", "menyukai kicauan",
     [](const CommandArgs& a) { SUKA_KICAUAN(a.number1); }},
    {"UBAH_KICAUAN", ArgKind::Number, true, "UBAH_KICAUAN <id kicauan>;",
     "mengubah teks kicauan sendiri", [](const CommandArgs& a) { UBAH_KICAUAN(a.number1); }},
    {"BALAS", ArgKind::TwoNumbers, true, "BALAS <id kicauan> <id balasan>;",
     "membalas kicauan (id balasan -1) atau balasan",
     [](const CommandArgs& a) { BALAS(a.number1, a.number2); }},
    {"BALASAN", ArgKind::Number, true, "BALASAN <id kicauan>;",
     "menampilkan pohon balasan sebuah kicauan", [](const CommandArgs& a) { BALASAN(a.number1); }},
    {"HAPUS_BALASAN", ArgKind::TwoNumbers, true, "HAPUS_BALASAN <id kicauan> <id balasan>;",
     "menghapus balasan sendiri beserta balasannya",
     [](const CommandArgs& a) { HAPUS_BALASAN(a.number1, a.number2); }},
    {"BUAT_DRAF", ArgKind::None, true, nullptr, "menulis draf: hapus, simpan atau terbitkan",
     [](const CommandArgs&) { drafCommand(BUAT_DRAF); }},
    {"LIHAT_DRAF", ArgKind::None, true, nullptr, "menampilkan draf terbaru: ubah, hapus, terbit",
     [](const CommandArgs&) { drafCommand(LIHAT_DRAF); }},
    {"UTAS", ArgKind::Number, true, "UTAS <id kicauan>;", "menjadikan kicauan sendiri sebuah utas",
     [](const CommandArgs& a) { UTAS(a.number1); }},
    {"SAMBUNG_UTAS", ArgKind::TwoNumbers, true, "SAMBUNG_UTAS <id utas> <index>;",
     "menyisipkan sambungan sebelum yang ke-index",
     [](const CommandArgs& a) { SAMBUNG_UTAS(a.number1, a.number2); }},
    {"HAPUS_UTAS", ArgKind::TwoNumbers, true, "HAPUS_UTAS <id utas> <index>;",
     "menghapus sambungan ke-index",
     [](const CommandArgs& a) { HAPUS_UTAS(a.number1, a.number2); }},
    {"CETAK_UTAS", ArgKind::Number, true, "CETAK_UTAS <id utas>;", "mencetak sebuah utas",
     [](const CommandArgs& a) { CETAK_UTAS(a.number1); }},
    {"SIMPAN", ArgKind::Folder, false, "SIMPAN <folder>;", "menyimpan seluruh keadaan ke folder",
     [](const CommandArgs& a) {
         // The saved state is remembered only when SIMPAN reports success; after a failed save the
         // earlier mark stands, so the changes still count as unsaved.
         if (SIMPAN(a.text))
             rememberSavedState();
     }},
};

// Other files see the array without its size and loop up to KEYWORD_COUNT: a missing row would
// make them read past the end, and an extra one would never be found.
static_assert(std::size(COMMAND_TABLE) == KEYWORD_COUNT, "one row per command keyword");
