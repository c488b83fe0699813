// Save, load and save again: the input is a command script run from the sample state; the state
// it builds is saved, loaded back and saved again, and the two saves must be the same bytes.
#include <cstdint>
#include <string>

#include "harness.hpp"
#include "shell/commandloop.hpp"
#include "state/state.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runScriptOnSample(data, size);

    // The script may have used these names itself.
    fuzz::removeTree("rt_first");
    fuzz::removeTree("rt_second");
    fuzz::simpan("rt_first");
    bool complete = false;
    std::string first = fuzz::folderFiles("rt_first", &complete);
    if (!complete)
        fuzz::fail("a save into a new folder left files missing", first);

    releaseGlobalState();
    if (!fuzz::muat("rt_first"))
        fuzz::fail("the load refused what the save wrote", first);
    fuzz::simpan("rt_second");
    std::string second = fuzz::folderFiles("rt_second", &complete);
    if (first != second)
        fuzz::fail("save, load, save gave different files",
                   "--- first save\n" + first + "--- second save\n" + second);
    releaseGlobalState();
    fuzz::leaveScratch();
    return 0;
}
