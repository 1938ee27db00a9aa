// The pixel-exact overlap test of two frames (pure code, no SDL).
//
// A screen pixel counts for a frame when its centre, mapped back through the
// frame's rotation (degrees, clockwise on screen) and scale about the frame's
// handle, lands on an opaque pixel of the frame. Two placed frames overlap
// when some screen pixel counts for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zp {

// Opaque pixels of one frame as rows of bits (bit x of a row is column x),
// with the box that holds them.
struct BitMask {
    int w = 0, h = 0;
    int words = 0;  // 64-bit words a row, one more than needed so reads may run over
    std::vector<uint64_t> bits;
    int min_x = 0, min_y = 0, max_x = -1, max_y = -1;  // inclusive; empty when max_x < min_x

    BitMask() = default;
    BitMask(int width, int height);
    void set(int x, int y);
    bool opaque(int x, int y) const;
    bool empty() const { return max_x < min_x; }
    const uint64_t* row(int y) const { return &bits[static_cast<size_t>(y) * words]; }
};

// A frame's mask in its four clockwise quarter turns, for the exact fast path.
struct FrameShape {
    BitMask turn[4];
};

FrameShape make_shape(const BitMask& upright);

// The handle's place in a frame of size w x h turned by `quarter` quarter turns.
void turned_handle(int w, int h, int hx, int hy, int quarter, int& out_x, int& out_y);

// A frame placed with its handle (hx, hy) at the integer screen point (x, y).
struct Placed {
    const FrameShape* shape = nullptr;
    int x = 0, y = 0;
    int hx = 0, hy = 0;
};

// Both frames under the same rotation and scale.
bool shapes_overlap(const Placed& a, const Placed& b, double rot_deg, double sx, double sy);

// Whether screen pixel (px, py) counts for a placed frame (the definition
// itself; the overlap test's general path uses the same arithmetic).
bool pixel_counts(const Placed& f, int px, int py, double rot_deg, double sx, double sy);

}  // namespace zp
