// Plain SDL drawing on the platform's own renderer, so benchmarks can weigh
// what our drawing layer costs over SDL itself (no SDL type in this header).
#pragma once

#include "platform/platform.hpp"

namespace zp {

// `count` plain SDL copies of a frame at whole-pixel positions along a row
// pattern, blended as the image's texture was last set up; then a flush.
// False when the image has no texture yet (draw it once first).
bool plain_sdl_copies(Platform& pf, ImageId img, int frame, int count);
// Runs the drawing commands queued so far (what flip does offscreen).
void flush_drawing(Platform& pf);

}  // namespace zp
