// ciprik: the program a user runs: the logo and banner, the folder prompt, then the commands.
#include "shell/commandloop.hpp"
#include "shell/completion.hpp"
#include "shell/inisialisasiperintah.hpp"
#include "shell/state.hpp"

// The process gives all its memory back when it ends, so freeing the state node by node only
// spends time; under the address sanitizer it is freed, so the leak checker sees a clean exit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool RELEASE_AT_EXIT = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool RELEASE_AT_EXIT = true;
#else
constexpr bool RELEASE_AT_EXIT = false;
#endif
#else
constexpr bool RELEASE_AT_EXIT = false;
#endif

int main() {
    initGlobalState();
    initializeKeyWords();
    installCommandCompletion();
    displayLogoCiprik();
    displayCiprik();
    if (inputConfigFile())
        runCommandLoop();
    if (RELEASE_AT_EXIT)
        releaseGlobalState();
    return 0;
}
