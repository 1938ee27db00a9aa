// Plain SDL drawing onto the platform's own picture, so benchmarks can weigh
// what our blitter costs against SDL's, and what the pacer gave away (no SDL
// type in this header).
#pragma once

#include "platform/platform.hpp"

namespace zp {

// `count` plain SDL surface blits of a frame at whole-pixel positions along a
// row pattern onto the picture, blended as a masked frame; false without
// open graphics or with no such frame.
bool plain_sdl_copies(Platform& pf, ImageId img, int frame, int count);
// All the time the frame pacer has spent asleep, waking included, in
// milliseconds: a paced frame's own time is its span less what this grew by.
double pace_asleep_ms(const Platform& pf);
// The frame's drawing made now (it waits for the flip or a read of the
// picture): where a timed pass of drawing ends.
void flush_drawing(Platform& pf);

}  // namespace zp
