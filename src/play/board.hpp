// The 100 board cells, the pushable blocks, board files, the cells' drawing
// and projectile tests, and the board's hazard cycle (`board_tag` and
// `plug_tag` are declared with the other records in core/records.hpp).
#pragma once

#include "core/records.hpp"

namespace zp {

// Pixel-exact overlap of two sheet frames at integer points under the current
// rotation and scale; a frame the sheet does not have never overlaps.
bool sheet_frames_overlap(Game& g, int frame_a, int ax, int ay, int frame_b, int bx, int by);

// Cell centre of column c, row r.
constexpr int cell_x(int c) { return 113 + 46 * c; }
constexpr int cell_y(int r) { return 33 + 46 * r; }

}  // namespace zp
