// The program: the real platform, then the game's start-up and frame loop.
#include "support/window_mode.hpp"
#include "platform/platform.hpp"
#include "shell/startup.hpp"

int main(int argc, char** argv) {
    zp::Platform pf;
    zp::PlatformOptions opt;
    opt.mode = zp::GraphicsMode::window;  // the window question picks window or full screen
    if (zp::bench_frames_asked(argc, argv)) return zp::bench_frames_main(pf, opt, argc, argv);
    return zp::game_main(pf, opt);
}
