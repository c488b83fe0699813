// ciprik: the program a user runs: the logo and banner, the folder prompt (or the folder named
// on the command line), then the commands.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "shell/commandloop.hpp"
#include "shell/commandtable.hpp"
#include "shell/completion.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "state/nodepool.hpp"
#include "state/state.hpp"
#include "text/lineeditor.hpp"
#include "text/pcolor.hpp"
#include "text/terminal.hpp"
#include "text/visibletext.hpp"
#include "text/wordoperations.hpp"

// The process gives all its memory back when it ends, so freeing the state node by node only
// spends time; under the address sanitizer it is freed, so the leak checker sees a clean exit.
constexpr bool RELEASE_AT_EXIT = ADDRESS_SANITIZED_BUILD;

namespace {

constexpr const char* USAGE =
    "Pemakaian: ciprik [FOLDER]\n"
    "           ciprik -- FOLDER\n"
    "           ciprik -h | --help\n"
    "           ciprik -V | --version\n";

// A wrong command line: what was wrong on the first line, then the usage, all on stderr.
int refuseArguments(const char* what, const char* argument) {
    fprintf(stderr, "ciprik: %s: ", what);
    printVisibleText(stderr, argument, strlen(argument));
    fputc('\n', stderr);
    fputs(USAGE, stderr);
    fputs("Lihat 'ciprik --help' untuk keterangan lebih lanjut.\n", stderr);
    return 2;
}

// A command with its arguments: its form without the closing ';', or the keyword alone.
void printCommandLine(const Command& c) {
    int shown = 0;
    if (c.form != nullptr) {
        int n = static_cast<int>(strlen(c.form)) - 1;
        shown = printf("  %.*s", n, c.form);
    } else {
        shown = printf("  %s", c.keyword);
    }
    // A long form gets its summary on the next line, under the column of the others.
    constexpr int SUMMARY_COLUMN = 34;
    if (shown >= SUMMARY_COLUMN - 1)
        printf("\n%*s", SUMMARY_COLUMN, "");
    else
        printf("%*s", SUMMARY_COLUMN - shown, "");
    puts(c.summary);
}

void printHelp() {
    fputs(USAGE, stdout);
    fputs(
        "\n"
        "CipRik adalah aplikasi micro-blogging untuk satu terminal. Tanpa FOLDER,\n"
        "CipRik menanyakan folder konfigurasi yang akan dimuat; dengan FOLDER, folder\n"
        "itu langsung dimuat (bila tidak bisa, alasannya ditampilkan lalu CipRik\n"
        "bertanya seperti biasa).\n"
        "\n"
        "Opsi:\n"
        "  -h, --help     menampilkan bantuan ini, lalu keluar\n"
        "  -V, --version  menampilkan versi dan penyunting baris, lalu keluar\n"
        "  --             akhir opsi: argumen sesudahnya FOLDER, juga bila diawali '-'\n"
        "\n"
        "Setiap masukan diakhiri dengan ';' (Enter saja belum mengirim masukan),\n"
        "misalnya MASUK; atau SUKA_KICAUAN 3;.\n"
        "\n"
        "Perintah:\n",
        stdout);
    for (int i = 0; i < KEYWORD_COUNT; i++) printCommandLine(COMMAND_TABLE[i]);
    fputs(
        "\n"
        "Tombol di terminal:\n"
        "  Ctrl-C        membatalkan masukan yang belum dikirim atau pertanyaan yang\n"
        "                belum dijawab; kembali ke >>>\n"
        "  Ctrl-D        pada baris kosong: akhir masukan, CipRik selesai\n"
        "  Tab           melengkapi perintah, nama pengguna dan folder\n"
        "  Atas, Bawah   masukan sebelumnya pada sesi ini\n"
        "  Ctrl-Z, fg    menghentikan CipRik sejenak, lalu melanjutkannya\n"
        "  Keluaran yang lebih panjang dari layar ditampilkan lewat PAGER.\n"
        "\n"
        "Lingkungan:\n"
        "  NO_COLOR      bila diisi (tidak kosong): tanpa kode warna sama sekali,\n"
        "                juga pada logo dan foto profil\n"
        "  PAGER         penampil keluaran yang lebih panjang dari layar; tanpa PAGER:\n"
        "                less, PAGER kosong: tanpa penampil\n"
        "\n"
        "Lihat juga: man ciprik\n",
        stdout);
}

void printVersion() {
    const char* editor = lineEditorLibrary();
    printf("CipRik %s\n", CIPRIK_VERSION);
    printf("Penyunting baris: %s\n", editor != nullptr ? editor : "tidak ada");
}

// A folder named on the command line; one too long for a Word cannot be a folder of ours.
bool loadFolderArgument(const char* name) {
    size_t n = strlen(name);
    if (n > static_cast<size_t>(NMax)) {
        puts("Tidak ada folder yang dimaksud!");
        putchar('\n');
        return false;
    }
    return loadStartFolder(stringToWord(name, static_cast<int>(n)));
}

}  // namespace

int main(int argc, char** argv) {
    const char* folder = nullptr;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            if (strcmp(arg, "--") == 0)
                optionsEnded = true;
            else if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0)
                help = true;
            else if (strcmp(arg, "-V") == 0 || strcmp(arg, "--version") == 0)
                version = true;
            else
                return refuseArguments("opsi tidak dikenal", arg);
        } else if (folder != nullptr) {
            return refuseArguments("argumen berlebih", arg);
        } else {
            folder = arg;
        }
    }
    if (help) {
        printHelp();
        return 0;
    }
    if (version) {
        printVersion();
        return 0;
    }
    useColoursFromEnvironment();

    // Output into a file or a pipe goes out in large writes; a terminal keeps its own buffering.
    static char outputBuffer[1 << 16];
    if (!isatty(STDOUT_FILENO))
        setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    // Decided before the logo, so that the editor knows every prompt, the first one too.
    startConsole();
    setBoxedTextLines(isConsoleTerminal());
    initGlobalState();
    initializeKeyWords();
    installCommandCompletion();
    displayLogoCiprik();
    displayCiprik();
    if ((folder != nullptr && loadFolderArgument(folder)) || inputConfigFile())
        runCommandLoop();
    if (RELEASE_AT_EXIT)
        releaseGlobalState();
    return 0;
}
