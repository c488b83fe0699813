// The loader under any bytes: one input is split at each line "#####" into the configuration
// files of a folder, in the order of the table of files (pengguna, kicauan, balasan, draf, utas;
// an input of fewer parts leaves the later files missing), optionally followed by their temporary
// files and the commit mark of an interrupted save; then MUAT loads the folder over the sample
// state. A load either succeeds or is refused; a refusal must leave the state exactly as it was,
// and a state that loaded must save, load and save again to the same bytes.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.hpp"
#include "persistence/atomicsave.hpp"
#include "persistence/configfiles.hpp"
#include "state/state.hpp"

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
    // The parts in table order: the files, then what a save killed halfway leaves (the temporary
    // files and the commit mark), present only when not empty.
    std::vector<std::string> paths;
    for (const ConfigFileEntry& c : CONFIG_FILES) paths.push_back(configPath("f", c.file));
    for (const ConfigFileEntry& c : CONFIG_FILES) paths.push_back(configTempPath("f", c.file));
    paths.push_back(commitMarkPath("f"));
    for (size_t i = 0; i < parts.size() && i < paths.size(); i++) {
        if (i >= CONFIG_FILE_COUNT && parts[i].empty())
            continue;
        if (!fuzz::writeFile(paths[i], parts[i]))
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
