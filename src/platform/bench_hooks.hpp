// Plain SDL drawing onto the platform's own picture, so benchmarks can weigh
// what our blitter costs against SDL's (no SDL type in this header).
#pragma once

#include "platform/platform.hpp"

namespace zp {

// `count` plain SDL surface blits of a frame at whole-pixel positions along a
// row pattern onto the picture, blended as a masked frame; false without
// open graphics or with no such frame.
bool plain_sdl_copies(Platform& pf, ImageId img, int frame, int count);
// Nothing is queued any more (the blitter draws at once); kept for callers
// that mark where a frame's drawing ends.
void flush_drawing(Platform& pf);

}  // namespace zp
