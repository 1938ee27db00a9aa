// Start-up, the frame loop and the exit.
#pragma once

#include "platform/platform.hpp"

namespace zp {

struct Game;
class Platform;

// Everything start-up does up to the logo; false when the graphics or the
// media cannot be had (the message is already on standard error).
bool start_game(Game& g);
// One pass of the frame loop.
void run_frame(Game& g);
// Start-up, loop and exit; the program's exit status.
// `opt.mode` offscreen runs headless; otherwise the window question decides.
int game_main(Platform& pf, const PlatformOptions& opt);

}  // namespace zp
