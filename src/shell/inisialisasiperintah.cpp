#include "shell/inisialisasiperintah.hpp"

#include <cstdio>
#include <cstring>

#include "shell/sessionload.hpp"
#include "state/globalvar.hpp"
#include "text/answers.hpp"
#include "text/charmachine.hpp"
#include "text/pcolor.hpp"
#include "text/utf8.hpp"
#include "text/wordoperations.hpp"
#include "text/wordsimilarity.hpp"

namespace {

constexpr const char* FILLER_TEXT = "NULL";
constexpr int SUGGESTION_DISTANCE = 2;

constexpr int LOGO_LINES = 11;
constexpr const char* LOGO[LOGO_LINES] = {
    "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⣀⣤⣤⣤⣀⠀⠀⠀⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⢀⣾⣿⣿⣿⣿⣿⣷⣀⡀⠀⠀", "⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀⢸⣿⣿⣿⣿O⣿⣿⣿⡿⠗⠒",
    "⠀⠀⠀⠀⠀⠀⠀⣀⣤⣤⣤⣤⣾⣿⣿⣿⣿⣿⣿⡿⠁⠀⠀⠀", "⠀⠀⠀⠀⢀⣴⠟⣩⣴⣶⣶⣦⣍⠻⣿⣿⣿⣿⡟⠀⠀⠀⠀⠀", "⠀⠀⠀⠀⣾⡇⢸⣿⣿⣿⣿⣿⣿⡇⢸⣿⣿⣿⠁⠀⠀⠀⠀⠀",
    "⠀⠀⠀⣰⣿⣿⣦⣙⠻⠿⠿⠟⣋⣴⣿⣿⣿⡿⠀⠀⠀⠀⠀⠀", "⠀⢀⣼⣿⣿⣿⣿⣿⣿⣿⣿⣿⣿⣿⣿⣿⠟⠁⠀⠀⠀⠀⠀⠀", "⣠⣿⣿⣿⣿⣿⠟⠉⠛⠛⢻⠛⠛⡟⠉⠀⠀⠀⠀⠀⠀⠀⠀⠀",
    "⠀⣹⣿⣿⠟⠁⠀⠀⠀⠀⢸⠀⠀⡇⠀⠀⠀⠀⠀⠀⠀⠀⠀⠀", "⠐⠛⠛⠁⠀⠀⠀⠀⠀⠈⠉⠉⠉⠉⠁⠀⠀⠀⠀⠀⠀⠀⠀⠀",
};

constexpr int BANNER_LINES = 6;
constexpr const char* BANNER[BANNER_LINES] = {
    "._______. ._______. ._______. ._______. ._______. ._.    ._.",
    "|  _____| |__. .__| |  ___  | |  ___  | |__. .__| | |   / /",
    "| |          | |    | |___| | | |___| |    | |    | |__/ /",
    "| |          | |    |  _____| |  __  /     | |    |  __  \\",
    "| |_____. .__| |__. | |       | |  \\ \\  .__| |__. | |  \\  \\",
    "|_______| |_______| |_|       |_|   \\_\\ |_______| |_|   \\__\\",
};

}  // namespace

void initializeKeyWords() {
    for (Word& slot : KeyWords) slot = stringToWord(FILLER_TEXT, 4);
    for (int i = 0; i < KEYWORD_COUNT; i++) {
        const char* keyword = COMMAND_TABLE[i].keyword;
        KeyWords[i] = stringToWord(keyword, static_cast<int>(strlen(keyword)));
    }
}

void bacaInput(Word* command) {
    printf(">>> ");
    startValueWord(InputKind::Command);
    *command = currentWord;
}

bool isAKeyWord(Word w) {
    for (const Word& slot : KeyWords)
        if (isSameWord(w, slot))
            return true;
    return false;
}

void checkSpellingError(const Word& w) {
    for (int i = 0; i < KEYWORD_SLOTS; i++) {
        const Word& slot = KeyWords[i];
        // A slot equal to the one before it is just as far: the filler slots are asked once.
        if (i > 0 && isSameWord(slot, KeyWords[i - 1]))
            continue;
        if (CalculateLevenshteinDistance(0, w, slot) <= SUGGESTION_DISTANCE) {
            printf("Input tidak dikenali!");
            putchar('\n');
            printf("Apakah Anda bermaksud untuk mengetik '");
            displayWord(slot);
            printf("'..?\n");
            return;
        }
    }
    printf("Input tidak dikenali!\n");
}

void clearFirstCharacter(Word* w) {
    for (int i = 1; i < w->length; i++) w->chars[i - 1] = w->chars[i];
    w->length--;
}

// A character of several UTF-8 bytes gets one pair of sequences around all its bytes: a colour
// sequence between them would break the character on the terminal.
void displayWordBlue(Word w) {
    for (int i = 0; i < w.length;) {
        int n = characterLength(w.chars + i, w.length - i);
        if (n == 1)
            print_blue(w.chars[i]);
        else
            printColouredBytes(Colour::Blue, w.chars + i, n);
        i += n;
    }
    putchar('\n');
}

void displayLogoCiprik() {
    for (const char* line : LOGO)
        displayWordBlue(stringToWord(line, static_cast<int>(strlen(line))));
    putchar('\n');
}

void displayCiprik() {
    for (const char* line : BANNER) {
        printf("%s", line);
        putchar('\n');
    }
    puts("\n\nSelamat datang di CipRik.");
    printf("Aplikasi untuk studi kualitatif mengenai perilaku manusia dengan menggunakan metode");
    // The unopened parenthesis is in the system's banner.
    puts(" pengambilan data berupa) Focused Group Discussion kedua di zamannya.");
}

bool inputConfigFile() {
    for (;;) {
        takeInputCancel();
        printf("Silahkan masukan folder konfigurasi untuk dimuat: ");
        // An empty answer is the empty name, never the name typed before it.
        Word folder = readValueWord(InputKind::Folder);
        if (isInputCancelled())
            continue;
        if (folder.length == 0 && isInputEnded())
            return false;

        if (loadStartFolder(folder))
            return true;
    }
}

bool loadStartFolder(const Word& folder) {
    if (loadNamedFolder(folder))
        return true;
    // The empty line sets the next prompt apart from the reason.
    putchar('\n');
    return false;
}
