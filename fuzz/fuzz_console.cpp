// The whole command loop under any bytes: the sample state is loaded, the input becomes
// standard input, and the loop runs until TUTUP_PROGRAM or the end of input. Each input runs in
// an emptied scratch directory; SIMPAN and MUAT of a folder outside it are rewritten first.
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
    releaseGlobalState();
    fuzz::leaveScratch();
    return 0;
}
