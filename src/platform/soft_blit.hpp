// Everything a frame's picture holds is drawn here, straight into it: image
// frames, glyphs and filled rectangles (pure code, no SDL). Windows, full
// screen, tests and benchmarks all show what this draws.
//
// SDL's software renderer copies a turned or scaled frame through temporary
// surfaces made and freed at every copy, and blends modulated or additive
// pixels in its generic per-pixel code: a small turned spark cost seven times
// a plain 46x46 copy, and a busy game frame spent most of its time there.
// Drawing here places every pixel as the overlap test does (a screen pixel
// takes the frame pixel its centre maps back to through the rotation and
// scale about the handle) and blends with SDL's own arithmetic, so pictures
// keep their look and agree with the collisions.
#pragma once

#include <cstdint>
#include <vector>

namespace zp {

// A 32-bit 0x00RRGGBB picture, `pitch` pixels a row.
struct BlitTarget {
    uint32_t* px = nullptr;
    int pitch = 0;
    int w = 0, h = 0;
};

// The opaque runs of each row of one frame, for copying masked frames.
struct FrameRuns {
    struct Run {
        uint16_t x, n;
    };
    std::vector<uint32_t> row_first;  // h + 1 entries into `runs`
    std::vector<Run> runs;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the box of opaque pixels, inclusive
    bool built = false;
};

// One frame of an atlas of 0xAARRGGBB pixels (alpha 0 where transparent).
struct BlitFrame {
    const uint32_t* argb = nullptr;  // the frame's top-left pixel
    int stride = 0;                  // atlas pixels a row
    int w = 0, h = 0;
    int hx = 0, hy = 0;              // the handle (may lie outside the frame)
    FrameRuns* runs = nullptr;       // built on first use
    bool soft = false;               // alpha between 0 and 255 too (glyph coverage)
};

// How pixels are blended, as SDL numbers its modes, and the modulation.
enum class BlitOp { blend, add, none, mod };
struct BlitInk {
    BlitOp op = BlitOp::blend;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The frame upright at scale 1 with its top-left corner at (left, top).
void blit_upright(const BlitTarget& t, const BlitFrame& f, int left, int top, const BlitInk& ink);
// The frame with its handle at (x, y), turned `rot` degrees clockwise and
// scaled (sx, sy) about the handle; sx and sy finite and non-zero. Images are
// placed at whole points; a scaled line of text keeps its fraction.
void blit_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx, double sy,
                 const BlitInk& ink);
// The rectangle of w x h pixels at (left, top) in the ink's colour; mask
// and solid fill it opaque, the others blend as a frame's pixels would.
void fill_upright(const BlitTarget& t, int left, int top, int w, int h, const BlitInk& ink);

}  // namespace zp
