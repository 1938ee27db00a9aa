// What a window must be sent of a new picture. Pure code: no library type.
#pragma once

#include <cstdint>

namespace zp {

struct ChangedBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// Rows are compared in bands of this many; a band sends one box.
inline constexpr int change_band_rows = 16;
// The most boxes a picture h rows high can send.
inline constexpr int change_bands(int h) { return (h + change_band_rows - 1) / change_band_rows; }

// Compares the picture `from` with what the window holds, `to` (both w x h
// 32-bit pixels, pitches in pixels), copies every changed run of a row into
// `to`, and writes one box per band of rows around its changes into `boxes`
// (room for change_bands(h)). Returns the count.
// Afterwards `to` equals `from`.
int copy_changes(const uint32_t* from, int from_pitch, uint32_t* to, int to_pitch, int w, int h, ChangedBox* boxes);

}  // namespace zp
