// fuzz_board: libFuzzer's entry. Any bytes are a custom board file, taken
// through the board selection, a game when valid and the editor; a fault
// the game shows from outside aborts like a crash, so the fuzzer keeps it.
#include <cstdio>
#include <cstdlib>

#include "board_case.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The offscreen picture and no sound device, as the tests run.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = zp::robust::run_board_case(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz_board: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
