// The plain programs that the session benchmark measures CipRik against: each does the same
// input and output as one CipRik session in the most direct way, and nothing else. Every mode
// starts by writing the console output that the session printed before the measured work (the
// head) and ends with what it printed after it (the tail), so both processes write the same
// bytes.
//
//   plain_pass read HEAD TAIL FILE...         getc_unlocked over every byte of the files
//   plain_pass save HEAD TAIL DEST FILE...    the same read, then each file written to DEST
//                                             with fwrite and synced, DEST synced at the end
//   plain_pass print HEAD TAIL UNIT K         the unit written K times, one fwrite each
//   plain_pass spell HEAD TAIL                the bounded edit distance of every word on
//                                             standard input after the first against the 28
//                                             keywords, on pointer and length
//   plain_pass write HEAD TAIL                the head and the tail, nothing in between
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Bytes {
    char* data = nullptr;
    size_t size = 0;
};

void die(const char* what, const char* arg) {
    fprintf(stderr, "plain_pass: %s %s\n", what, arg);
    exit(1);
}

Bytes slurp(const char* path) {
    Bytes b;
    FILE* f = fopen(path, "rb");
    if (f == nullptr)
        die("cannot read", path);
    size_t cap = 1 << 16;
    b.data = static_cast<char*>(malloc(cap));
    size_t n;
    while ((n = fread(b.data + b.size, 1, cap - b.size, f)) > 0) {
        b.size += n;
        if (b.size == cap) {
            cap *= 2;
            b.data = static_cast<char*>(realloc(b.data, cap));
        }
    }
    fclose(f);
    return b;
}

void put(const Bytes& b) {
    fwrite(b.data, 1, b.size, stdout);
}

// Every byte through getc_unlocked, with the lines counted as a scanner would see them.
Bytes readPass(const char* path, bool keep, long long* lines) {
    Bytes b;
    FILE* f = fopen(path, "r");
    if (f == nullptr)
        die("cannot read", path);
    size_t cap = keep ? 1 << 20 : 0;
    if (keep)
        b.data = static_cast<char*>(malloc(cap));
    int c;
    while ((c = getc_unlocked(f)) != EOF) {
        if (c == '\n')
            (*lines)++;
        if (keep) {
            if (b.size == cap) {
                cap *= 2;
                b.data = static_cast<char*>(realloc(b.data, cap));
            }
            b.data[b.size++] = static_cast<char>(c);
        }
    }
    fclose(f);
    return b;
}

void syncPath(const char* path, int flags) {
    int fd = open(path, flags);
    if (fd < 0)
        die("cannot open", path);
    fsync(fd);
    close(fd);
}

void writeFile(const char* dir, const char* source, const Bytes& b) {
    const char* name = strrchr(source, '/');
    name = name == nullptr ? source : name + 1;
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE* f = fopen(path, "w");
    if (f == nullptr)
        die("cannot write", path);
    static char buffer[1 << 18];
    setvbuf(f, buffer, _IOFBF, sizeof buffer);
    fwrite(b.data, 1, b.size, f);
    fflush(f);
    fsync(fileno(f));
    fclose(f);
}

constexpr int FAR = 727322;
// The keywords are written out here because a baseline links none of the program it is set against.
const char* const KEYWORDS[28] = {
    "MASUK",
    "DAFTAR",
    "TUTUP_PROGRAM",
    "MUAT",
    "KELUAR",
    "GANTI_PROFIL",
    "LIHAT_PROFIL",
    "ATUR_JENIS_AKUN",
    "UBAH_FOTO_PROFIL",
    "DAFTAR_TEMAN",
    "HAPUS_TEMAN",
    "TAMBAH_TEMAN",
    "DAFTAR_PERMINTAAN_PERTEMANAN",
    "SETUJUI_PERTEMANAN",
    "KICAU",
    "KICAUAN",
    "SUKA_KICAUAN",
    "UBAH_KICAUAN",
    "BALAS",
    "BALASAN",
    "HAPUS_BALASAN",
    "BUAT_DRAF",
    "LIHAT_DRAF",
    "UTAS",
    "SAMBUNG_UTAS",
    "HAPUS_UTAS",
    "CETAK_UTAS",
    "SIMPAN",
};

int distance(int depth, const char* a, int na, const char* b, int nb) {
    if (depth > 3)
        return FAR;
    if (na == 0)
        return nb;
    if (nb == 0)
        return na;
    if (*a == *b)
        return distance(depth, a + 1, na - 1, b + 1, nb - 1);
    int x = distance(depth + 1, a + 1, na - 1, b, nb);
    int y = distance(depth + 1, a, na, b + 1, nb - 1);
    int z = distance(depth + 1, a + 1, na - 1, b + 1, nb - 1);
    int m = x < y ? x : y;
    return 1 + (m < z ? m : z);
}

void spell() {
    char word[280];
    int n = 0;
    bool first = true;
    int c;
    while ((c = getc_unlocked(stdin)) != EOF) {
        if (c == '\n' || c == ' ')
            continue;
        if (c != ';') {
            if (n < 280)
                word[n++] = static_cast<char>(c);
            continue;
        }
        if (first) {
            first = false;
        } else {
            int found = -1;
            for (int k = 0; k < 28 && found < 0; k++)
                if (distance(0, word, n, KEYWORDS[k], static_cast<int>(strlen(KEYWORDS[k]))) <= 2)
                    found = k;
            if (found < 0) {
                fputs("Input tidak dikenali!\n\n>>> ", stdout);
            } else {
                printf(
                    "Input tidak dikenali!\nApakah Anda bermaksud untuk mengetik '%s'..?\n\n>>> ",
                    KEYWORDS[found]);
            }
        }
        n = 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        die("usage:", "plain_pass MODE HEAD TAIL ...");
    const char* mode = argv[1];
    Bytes head = slurp(argv[2]);
    Bytes tail = slurp(argv[3]);
    put(head);
    long long lines = 0;
    if (strcmp(mode, "read") == 0) {
        for (int i = 4; i < argc; i++) readPass(argv[i], false, &lines);
    } else if (strcmp(mode, "save") == 0) {
        for (int i = 5; i < argc; i++) {
            Bytes b = readPass(argv[i], true, &lines);
            writeFile(argv[4], argv[i], b);
            free(b.data);
        }
        syncPath(argv[4], O_RDONLY | O_DIRECTORY);
    } else if (strcmp(mode, "print") == 0) {
        Bytes unit = slurp(argv[4]);
        long k = strtol(argv[5], nullptr, 10);
        for (long i = 0; i < k; i++) put(unit);
    } else if (strcmp(mode, "spell") == 0) {
        spell();
    } else if (strcmp(mode, "write") != 0) {
        die("unknown mode", mode);
    }
    put(tail);
    // The line count is part of the work; a line count of -1 cannot happen, so nothing prints.
    if (lines == -1)
        putchar('\n');
    return 0;
}
