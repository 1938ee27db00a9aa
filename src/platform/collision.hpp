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

// The screen pixels that count for a frame placed with its handle at (0, 0)
// under one rotation and scale: bit (i, j) of `mask` is screen pixel
// (ox + i, oy + j). Keyed by what the mapping reads, so two angles with the
// same sine and cosine share one.
struct MappedMask {
    double c = 0, s = 0, sx = 0, sy = 0;
    int hx = 0, hy = 0;
    int ox = 0, oy = 0;
    BitMask mask;
    uint64_t used = 0;  // when it last served, for eviction
};

// A frame's mask in its four clockwise quarter turns, for the exact fast path,
// and the masks it was last tested under at other rotations and scales (a
// few, each of bounded size, so the memory stays bounded whatever the game
// asks; one thread only).
struct FrameShape {
    BitMask turn[4];
    mutable std::vector<MappedMask> mapped;
    mutable uint64_t clock = 0;
};

// At most this many mapped masks a frame; the least recently used goes first.
inline constexpr size_t mapped_masks_kept = 8;
// A mapping whose mask would take more 64-bit words than this (4 KB, a
// 128x128 box) is tested pixel by pixel instead of being kept: far above
// any scale the game tests at, and a frame's masks stay within 32 KB.
inline constexpr int64_t mapped_mask_max_words = 512;

FrameShape make_shape(const BitMask& upright);

// A rotation (degrees) as a whole number of clockwise quarter turns, 0..3,
// else -1: drawing and the overlap test take their exact paths for the same
// rotations.
int quarter_of(double rot_deg);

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

// The cached mask of a frame (handle hx, hy) under a rotation and scale,
// made on first use; null when the mapping is not cached (too large, or not
// a usable rotation and scale). Valid until the next call on the same shape.
const MappedMask* mapped_mask(const FrameShape& shape, int hx, int hy, double rot_deg, double sx, double sy);

// Whether screen pixel (px, py) counts for a placed frame (the definition
// itself; the overlap test's general path uses the same arithmetic).
bool pixel_counts(const Placed& f, int px, int py, double rot_deg, double sx, double sy);

}  // namespace zp
