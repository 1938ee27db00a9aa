// The platform driven from outside instead of by a player: no sound device, a
// fake clock, input injected, the sound pulled and the picture read back. For
// the headless runner, tests and benchmarks; the game never includes this
// header (cmake/layers.cmake).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.hpp"

namespace zp {

// -- set before init()
// No sound device: the mixer runs only when mix() pulls it.
void without_audio_device(Platform& pf);
// millis() reads a fake clock starting at start_ms, which only sleep_ms() moves.
void use_fake_clock(Platform& pf, uint32_t start_ms);
// Game paths resolved in `dir` instead of the executable's folder.
void set_program_dir(Platform& pf, std::string dir);

// -- input, counted as a player's would be (no SDL needed)
void inject_key(Platform& pf, int key);
void inject_mouse_move(Platform& pf, int x, int y);
void inject_mouse_button(Platform& pf, int button);
void inject_joy_axes(Platform& pf, float x, float y);
void inject_joy_button(Platform& pf, int button);
void inject_close(Platform& pf);
void inject_focus(Platform& pf, bool gained);
// What ask_ok_cancel answers from now on, without showing anything.
void inject_answer(Platform& pf, bool ok);

// -- output
// Pulls mixed stereo samples (interleaved, 44.1 kHz); silence while a device
// takes the sound.
void mix(Platform& pf, float* out, int frames);
// The picture as last drawn, 0xRRGGBB, at any time and in every mode.
Picture read_back(const Platform& pf);

}  // namespace zp
