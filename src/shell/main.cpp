// ciprik: the program a user runs: the logo and banner, the folder prompt, then the commands.
#include "shell/commandloop.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "shell/state.hpp"

int main() {
    initGlobalState();
    initializeKeyWords();
    displayLogoCiprik();
    displayCiprik();
    if (inputConfigFile())
        runCommandLoop();
    releaseGlobalState();
    return 0;
}
