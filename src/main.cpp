// The program: the real platform, then the game's start-up and frame loop.
#include "platform/platform.hpp"
#include "shell/startup.hpp"

int main() {
    zp::Platform pf;
    zp::PlatformOptions opt;
    opt.mode = zp::GraphicsMode::window;  // the window question picks window or full screen
    return zp::game_main(pf, opt);
}
