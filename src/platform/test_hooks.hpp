// What tests ask of the platform beyond the game's view and a scripted run's
// (scripted.hpp, included here). The game never includes this header
// (cmake/layers.cmake).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "platform/scripted.hpp"

namespace zp {

// -- input
// Offscreen, wait_event runs this instead of waiting: what another program
// would do while the game waits, on the game's own thread.
void inject_while_waiting(Platform& pf, std::function<void()> what);
// A virtual joystick through SDL's real event path (2 axes, 4 buttons); it
// becomes the first joystick if none is open. False without SDL input.
bool attach_virtual_joystick(Platform& pf);
void virtual_joystick_axis(Platform& pf, int axis, int raw);  // raw -32768 .. 32767
void virtual_joystick_button(Platform& pf, int button, bool down);
// Unplugs it, as SDL reports a removed device (the stick reads centred).
void detach_virtual_joystick(Platform& pf);

// -- graphics, images and drawing state as the platform holds them
GraphicsMode mode(const Platform& pf);
void set_handle(Platform& pf, ImageId img, int hx, int hy);
// The frame's colours as stored (black where transparent).
Picture frame_pixels(const Platform& pf, ImageId img, int frame);
float rotation(const Platform& pf);
int blend(const Platform& pf);
float alpha(const Platform& pf);

// -- audio and files
bool has_audio_device(const Platform& pf);
// The file names (without folders) of the tunes sounding now, so a test can
// tell which tune plays and that no other loops beside it.
std::vector<std::string> sounding_tunes(Platform& pf);
// The folder game paths are resolved in, with its trailing slash.
const std::string& program_dir(const Platform& pf);

}  // namespace zp
