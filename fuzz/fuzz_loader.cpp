// The loader under any bytes: one input is split at each line "#####" into the five
// configuration files of a folder (pengguna, kicauan, balasan, draf, utas; an input of fewer
// parts leaves the later files missing), optionally followed by the five temporary files and the
// commit mark of an interrupted save; then MUAT loads the folder over the sample state.
// A load either succeeds or is refused; a refusal must leave the state exactly as it was, and a
// state that loaded must save, load and save again to the same bytes.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.hpp"
#include "shell/state.hpp"

namespace {

const std::string SEPARATOR = "#####\n";

std::vector<std::string> splitParts(const uint8_t* data, size_t size) {
    std::string s(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(SEPARATOR, start);
        if (at == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + SEPARATOR.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Loading the sample costs more than most inputs: after a refusal the state is the sample's
    // still (the digest proves it), so it is loaded again only after a load that replaced it.
    static bool sampleLoaded = false;
    static std::string before;
    if (!sampleLoaded) {
        fuzz::wipeScratch();
        fuzz::loadSample("base");
        before = fuzz::stateDigest();
        sampleLoaded = true;
    }
    fuzz::enterScratch();
    for (const char* folder : {"f", "g", "h"}) fuzz::removeTree(folder);

    std::vector<std::string> parts = splitParts(data, size);
    if (mkdir("f", 0700) != 0)
        fuzz::fail("cannot make the input folder");
    for (size_t i = 0; i < parts.size() && i < 5; i++) {
        if (!fuzz::writeFile(std::string("f/") + fuzz::CONFIG_FILES[i], parts[i]))
            fuzz::fail("cannot write an input file");
    }
    // Further parts are what a save killed halfway leaves: the temporary files and the commit
    // mark. Present only when not empty.
    for (size_t i = 5; i < parts.size() && i < 11; i++) {
        if (parts[i].empty())
            continue;
        std::string name =
            i < 10 ? std::string(fuzz::CONFIG_FILES[i - 5]) + ".tmp" : "simpan.commit";
        if (!fuzz::writeFile("f/" + name, parts[i]))
            fuzz::fail("cannot write an input file");
    }

    if (!fuzz::muat("f")) {
        std::string after = fuzz::stateDigest();
        if (after != before)
            fuzz::fail("a refused load changed the state",
                       "--- before\n" + before + "--- after\n" + after);
    } else {
        sampleLoaded = false;
        fuzz::simpan("g");
        releaseGlobalState();
        if (!fuzz::muat("g"))
            fuzz::fail("a loaded state was saved to files that the load refuses",
                       fuzz::folderFiles("g"));
        fuzz::simpan("h");
        std::string first = fuzz::folderFiles("g");
        std::string second = fuzz::folderFiles("h");
        if (first != second)
            fuzz::fail("save, load, save of a loaded state gave different files",
                       "--- first save\n" + first + "--- second save\n" + second);
    }
    if (!sampleLoaded)
        releaseGlobalState();
    fuzz::leaveScratch();
    return 0;
}
