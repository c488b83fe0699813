// The whole command loop under any bytes: the sample state is loaded, the input becomes
// standard input, and the loop runs until TUTUP_PROGRAM or the end of input. Each input runs in
// an emptied scratch directory; SIMPAN and MUAT of a folder outside it are rewritten first.
#include <cstdint>
#include <string>

#include "harness.hpp"
#include "shell/commandloop.hpp"
#include "shell/state.hpp"

namespace {
// Inputs (';'-ended) run per fuzz input: enough for a session of a few dozen commands with
// their answers, and a bound on the time one input takes.
constexpr int MAX_INPUTS = 120;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runScriptOnSample(data, size, MAX_INPUTS);
    releaseGlobalState();
    fuzz::leaveScratch();
    return 0;
}
