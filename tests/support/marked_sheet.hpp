// Sprite sheet 1 for tests that read the picture back: the shapes of the
// game's own sheet (so collisions are the real ones), each visible pixel of
// frame f painted in frame_rgb(f), so a pixel read back names the frame on top.
#pragma once

#include <cstdint>

#include "platform/platform.hpp"

namespace zp::test {

constexpr uint32_t frame_rgb(int f) { return (static_cast<uint32_t>(40 + f) << 16) | 0x5A1Eu; }
// The frame whose colour `px` is: 0 for black, -1 for a colour no frame has.
int frame_of_rgb(uint32_t px);

// Sprite sheet 1 as packed into the program (the embedded files registered).
Picture real_sheet1(const Platform& pf);
// The same sheet, every visible pixel recoloured by its frame.
Picture marked_sheet1(const Platform& pf);

// Frame `frame` of `sheet` becomes a box (inclusive, in frame coordinates)
// of frame_rgb(frame): for a test whose point needs a shape the real frame
// does not have, such as one that shows which way it is turned.
void cut_marked_box(Platform& pf, ImageId sheet, int frame, int x0, int y0, int x1, int y1);

}  // namespace zp::test
