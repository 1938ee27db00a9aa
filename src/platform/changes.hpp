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

// The same for rows row0..row1 alone, row0 a band's first: each of their
// bands writes its box into bands[its number], an empty one (w 0) where
// nothing changed. Rows of other bands and their boxes are not touched, so
// threads may take a picture's bands apart.
void copy_changed_rows(const uint32_t* from, int from_pitch, uint32_t* to, int to_pitch, int w, int row0, int row1,
                       ChangedBox* bands);
// The bands' boxes that hold a change moved to the front, in order; returns
// their count.
int gather_boxes(ChangedBox* bands, int count);

}  // namespace zp
