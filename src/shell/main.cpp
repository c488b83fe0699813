// ciprik: the program a user runs: the logo and banner, the folder prompt (or the folder named
// on the command line), then the commands.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "shell/commandloop.hpp"
#include "shell/completion.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "state/nodepool.hpp"
#include "state/state.hpp"
#include "text/lineeditor.hpp"
#include "text/wordoperations.hpp"

// The process gives all its memory back when it ends, so freeing the state node by node only
// spends time; under the address sanitizer it is freed, so the leak checker sees a clean exit.
constexpr bool RELEASE_AT_EXIT = ADDRESS_SANITIZED_BUILD;

namespace {

void printUsage(FILE* out) {
    fputs(
        "Pemakaian: ciprik [FOLDER]\n"
        "           ciprik --help | --version\n"
        "\n"
        "CipRik adalah aplikasi micro-blogging untuk satu terminal. Tanpa FOLDER, CipRik\n"
        "menanyakan folder konfigurasi yang akan dimuat; dengan FOLDER, folder itu langsung\n"
        "dimuat (bila tidak bisa, alasannya ditampilkan lalu CipRik bertanya seperti biasa).\n"
        "\n"
        "Opsi:\n"
        "  --help     menampilkan bantuan ini, lalu keluar\n"
        "  --version  menampilkan versi, lalu keluar\n"
        "\n"
        "Setiap masukan diakhiri dengan ';' (Enter saja belum mengirim masukan), misalnya\n"
        "MASUK; atau SUKA_KICAUAN 3;. Daftar perintah ada di README.md.\n",
        out);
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
    if (argc > 2) {
        printUsage(stderr);
        return 2;
    }
    if (argc == 2) {
        if (strcmp(argv[1], "--help") == 0) {
            printUsage(stdout);
            return 0;
        }
        if (strcmp(argv[1], "--version") == 0) {
            printVersion();
            return 0;
        }
        if (argv[1][0] == '-') {
            fprintf(stderr, "ciprik: opsi tidak dikenal: %s\n\n", argv[1]);
            printUsage(stderr);
            return 2;
        }
        folder = argv[1];
    }

    // Output into a file or a pipe goes out in large writes; a terminal keeps its own buffering.
    static char outputBuffer[1 << 16];
    if (!isatty(STDOUT_FILENO))
        setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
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
