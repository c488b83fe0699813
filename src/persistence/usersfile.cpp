#include "persistence/usersfile.hpp"

#include <cstring>
#include <memory>
#include <new>

#include "drafts/StackDraf.hpp"
#include "friends/matrix.hpp"
#include "persistence/MBarisFile.hpp"
#include "persistence/configline.hpp"
#include "persistence/fieldcodec.hpp"
#include "state/globalvar.hpp"
#include "state/state.hpp"
#include "text/utf8.hpp"
#include "users/liststatikpengguna.hpp"
#include "users/pengguna.hpp"

namespace {

// A picture row: at least 19 characters (a character may take several bytes), the cells at the
// even positions; what stands between the cells is not read.
bool readPictureRow(const char* row, int length, Word* cells) {
    int at = 0;
    for (int k = 0; k < 2 * PROFIL_COLS - 1; k++) {
        int n = characterLength(row + at, length - at);
        if (n == 0)
            return false;
        if (k % 2 == 0) {
            memcpy(cells[k / 2].chars, row + at, static_cast<size_t>(n));
            cells[k / 2].length = n;
        }
        at += n;
    }
    // What stands after the last cell (a trailing blank of a hand edit) is not read.
    return true;
}

// A cell's character, its first whole UTF-8 character, into out; its number of bytes. One that
// would end the line is written as a blank.
int pictureCell(const Word& cell, char* out) {
    if (cell.length < 1 || cell.chars[0] == '\n' || cell.chars[0] == '\r') {
        out[0] = ' ';
        return 1;
    }
    int n = characterLength(cell.chars, cell.length);
    memcpy(out, cell.chars, static_cast<size_t>(n));
    return n;
}

}  // namespace

bool WritePenggunaConfig(const char* path) {
    SaveFile s;
    if (!startConfigWrite(path, &s))
        return false;
    SaveFile* f = &s;
    int n = banyakPengguna;
    putInt(f, n);
    for (int i = 0; i < n; i++) {
        const Pengguna& p = dataPengguna.contents[i];
        putText(f, p.nama);
        putText(f, p.kataSandi);
        putText(f, p.bio);
        putText(f, p.noHP);
        putText(f, p.weton);
        putLine(f, p.jenisAkun == 0 ? "Publik" : "Privat", 6);
        for (int r = 0; r < PROFIL_ROWS; r++) {
            char row[PROFIL_COLS * 5];
            int length = 0;
            for (int c = 0; c < PROFIL_COLS; c++) {
                length += pictureCell(p.fotoProfil.contents[r][c], row + length);
                if (c + 1 < PROFIL_COLS)
                    row[length++] = ' ';
            }
            putLine(f, row, length);
        }
    }
    // The friendship matrix has one row and one column per user, whatever size it was given.
    for (int i = 0; i < n; i++) putRow(f, matrixPertemanan.contents[i], n);
    int m = matrixPermintaan.rowEff;
    putInt(f, m);
    for (int r = 0; r < m; r++) putRow(f, matrixPermintaan.contents[r], REQUEST_COLS);
    return finishConfigWrite(&s);
}

bool ReadPenggunaConfig(const char* path) {
    // A reader called on state that is not empty gives up what that state held.
    releasePart(&dataPengguna);
    banyakPengguna = 0;
    ConfigLines in(path);
    int n;
    if (!in.count(&n))
        return false;
    if (n > MAX_PENGGUNA)
        return in.refuse("lebih dari 20 pengguna");
    createMatrix(n, n, &matrixPertemanan);

    std::unique_ptr<FotoProfil> foto(new (std::nothrow) FotoProfil());
    if (!foto)
        return in.refuseMemory();
    for (int u = 0; u < n; u++) {
        Word nama, sandi, kataSandi, bio, noHP, weton;
        if (!in.text(&nama))
            return false;
        if (getIdPengguna(nama) >= 0)
            return in.refuse("nama pengguna berulang");
        if (!in.text(&sandi))
            return false;
        // A clear-text password of an older file is hashed here; it is never kept as it was.
        if (!toStoredPassword(sandi, &kataSandi))
            return in.refuse("kata sandi tidak dapat dibuat hash-nya");
        if (!in.text(&bio) || !in.text(&noHP) || !in.text(&weton))
            return false;
        if (!in.next())
            return false;
        int jenisAkun = in.is("Publik") ? 0 : 1;
        for (int r = 0; r < PROFIL_ROWS; r++) {
            if (!in.next())
                return false;
            if (!readPictureRow(in.line(), in.length(), foto->contents[r]))
                return in.refuse("baris foto profil tidak sah");
        }
        StackDraf draf;
        CreateStackDraf(&draf);
        InsertPengguna(CreatePengguna(nama, kataSandi, bio, noHP, weton, jenisAkun, *foto, draf));
    }

    for (int i = 0; i < n; i++) {
        if (!in.next())
            return false;
        if (!parseIntegerRow(in.line(), in.length(), matrixPertemanan.contents[i], n))
            return in.refuse("baris matriks pertemanan tidak sah");
    }

    int m;
    if (!in.count(&m))
        return false;
    // Each user can wait for at most one request from every other user.
    if (m > n * (n - 1))
        return in.refuse("jumlah permintaan pertemanan terlalu besar");
    createMatrix(m, REQUEST_COLS, &matrixPermintaan);
    bool pending[MAX_PENGGUNA][MAX_PENGGUNA] = {};
    for (int r = 0; r < m; r++) {
        if (!in.next())
            return false;
        int* row = matrixPermintaan.contents[r];
        if (!parseIntegerRow(in.line(), in.length(), row, REQUEST_COLS))
            return in.refuse("baris permintaan pertemanan tidak sah");
        int to = row[0], from = row[1];
        if (to < 0 || to >= n || from < 0 || from >= n)
            return in.refuse("id pengguna di luar daftar pengguna");
        if (to == from)
            return in.refuse("permintaan pertemanan kepada diri sendiri");
        if (matrixPertemanan.contents[to][from] != 0 || matrixPertemanan.contents[from][to] != 0)
            return in.refuse("permintaan pertemanan antara dua teman");
        if (pending[to][from])
            return in.refuse("permintaan pertemanan berulang");
        pending[to][from] = true;
    }
    return in.finish();
}
