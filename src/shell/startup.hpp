// Start-up, the frame loop and the exit.
#pragma once

#include "platform/platform.hpp"

namespace zp {

struct Game;

// Start-up's first steps: the embedded files, then the platform's services.
// False with a line on standard error when the platform cannot start.
bool init_platform(Platform& pf, const PlatformOptions& opt);
// The rest of start-up on an initialised platform, the studio logo included,
// up to the main menu's entry values. `mode` offscreen opens the offscreen
// picture (the window question is still asked and its answer kept in
// `windowed`); otherwise the answer picks a window or full screen. False when
// the graphics or the media cannot be had (the message is on standard error).
bool start_game(Game& g, GraphicsMode mode);
// The global objects, lists, blank images, tables and the music channel, in
// start-up's order (needs open graphics).
void create_globals(Game& g);
// The screen of game_state, as the frame loop picks it.
void run_screen(Game& g);
// One pass of the frame loop: its work, the flip, what follows the flip.
void run_frame(Game& g);
// The pass's halves around the flip, for timing the frame's work alone.
void frame_work(Game& g);
void after_flip(Game& g);
// Passes until a quit is requested, tested after each pass.
void run_loop(Game& g);
// The exit: playing music is stopped and given 500 ms to die away. Returns
// the exit status, 0.
int end_game(Game& g);
// Start-up, loop and exit on an initialised platform; the exit status.
int run_program(Game& g, GraphicsMode mode);
// The whole program; the exit status.
int game_main(Platform& pf, const PlatformOptions& opt);

}  // namespace zp
