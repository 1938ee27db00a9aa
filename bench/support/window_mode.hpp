// The program's benchmark mode: the real program in a real window times
// itself on a scripted moment and writes the figures to a file (bench/run
// reads them). Not a player's feature: nothing in the game reaches it.
#pragma once

#include "platform/platform.hpp"

namespace zp {

// True when the command line asks for the benchmark mode (--bench-frames FILE).
bool bench_frames_asked(int argc, char** argv);
// Runs it; the exit status (0, or 1 with a line on standard error).
int bench_frames_main(Platform& pf, const PlatformOptions& opt, int argc, char** argv);

}  // namespace zp
