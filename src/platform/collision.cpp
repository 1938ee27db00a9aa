// The overlap test: bounding boxes first, then either the exact quarter-turn
// masks ANDed row by row (scale 1, the common case) or the inverse mapping
// pixel by pixel (any other rotation or scale).
#include "platform/collision.hpp"

#include <algorithm>
#include <cmath>

#include "platform/platform.hpp"

namespace zp {

BitMask::BitMask(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)), words((w + 63) / 64 + 1),
      bits(static_cast<size_t>(words) * h, 0) {}

void BitMask::set(int x, int y) {
    bits[static_cast<size_t>(y) * words + (x >> 6)] |= uint64_t{1} << (x & 63);
    min_x = empty() ? x : std::min(min_x, x);
    max_x = std::max(max_x, x);
    if (max_y < min_y) {
        min_y = max_y = y;
    } else {
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
    }
}

bool BitMask::opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    return (bits[static_cast<size_t>(y) * words + (x >> 6)] >> (x & 63)) & 1u;
}

FrameShape make_shape(const BitMask& m) {
    FrameShape s;
    s.turn[0] = m;
    s.turn[1] = BitMask(m.h, m.w);
    s.turn[2] = BitMask(m.w, m.h);
    s.turn[3] = BitMask(m.h, m.w);
    for (int v = m.min_y; v <= m.max_y; ++v)
        for (int u = m.min_x; u <= m.max_x; ++u) {
            if (!m.opaque(u, v)) continue;
            s.turn[1].set(m.h - 1 - v, u);
            s.turn[2].set(m.w - 1 - u, m.h - 1 - v);
            s.turn[3].set(v, m.w - 1 - u);
        }
    return s;
}

void turned_handle(int w, int h, int hx, int hy, int quarter, int& ox, int& oy) {
    switch (quarter & 3) {
        case 0: ox = hx; oy = hy; break;
        case 1: ox = h - hy; oy = hx; break;
        case 2: ox = w - hx; oy = h - hy; break;
        default: ox = hy; oy = w - hx; break;
    }
}

namespace {

struct Box {
    int x0, y0, x1, y1;  // inclusive
    bool empty() const { return x1 < x0 || y1 < y0; }
};

Box intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// 64 bits of a row from column `start` on (start >= 0; the spare word makes
// the read past the last column safe, and it reads zeros).
uint64_t bits64(const uint64_t* row, int start) {
    const int w = start >> 6, off = start & 63;
    if (off == 0) return row[w];
    return (row[w] >> off) | (row[w + 1] << (64 - off));
}

// Exact quarter turn at scale 1: every frame pixel lands on one screen pixel.
bool quarter_overlap(const Placed& a, const Placed& b, int quarter) {
    const BitMask& ma = a.shape->turn[quarter];
    const BitMask& mb = b.shape->turn[quarter];
    if (ma.empty() || mb.empty()) return false;
    const BitMask& ua = a.shape->turn[0];
    const BitMask& ub = b.shape->turn[0];
    int ahx, ahy, bhx, bhy;
    turned_handle(ua.w, ua.h, a.hx, a.hy, quarter, ahx, ahy);
    turned_handle(ub.w, ub.h, b.hx, b.hy, quarter, bhx, bhy);
    const int al = a.x - ahx, at = a.y - ahy;  // top-left of each turned mask
    const int bl = b.x - bhx, bt = b.y - bhy;
    const Box box = intersect({al + ma.min_x, at + ma.min_y, al + ma.max_x, at + ma.max_y},
                              {bl + mb.min_x, bt + mb.min_y, bl + mb.max_x, bt + mb.max_y});
    if (box.empty()) return false;
    const int n = box.x1 - box.x0 + 1;
    for (int y = box.y0; y <= box.y1; ++y) {
        const uint64_t* ra = ma.row(y - at);
        const uint64_t* rb = mb.row(y - bt);
        for (int done = 0; done < n; done += 64) {
            uint64_t hit = bits64(ra, box.x0 - al + done) & bits64(rb, box.x0 - bl + done);
            if (n - done < 64) hit &= (uint64_t{1} << (n - done)) - 1;
            if (hit) return true;
        }
    }
    return false;
}

struct Mapping {
    double c, s, sx, sy;
};

// The screen box that can hold counting pixels of a frame (one pixel to spare).
Box mapped_box(const Placed& f, const Mapping& m) {
    const BitMask& u = f.shape->turn[0];
    double lo_x = 1e300, lo_y = 1e300, hi_x = -1e300, hi_y = -1e300;
    const double xs[2] = {static_cast<double>(u.min_x - f.hx), static_cast<double>(u.max_x + 1 - f.hx)};
    const double ys[2] = {static_cast<double>(u.min_y - f.hy), static_cast<double>(u.max_y + 1 - f.hy)};
    for (double fx : xs)
        for (double fy : ys) {
            const double dx = fx * m.sx, dy = fy * m.sy;
            const double X = f.x + m.c * dx - m.s * dy;
            const double Y = f.y + m.s * dx + m.c * dy;
            lo_x = std::min(lo_x, X), hi_x = std::max(hi_x, X);
            lo_y = std::min(lo_y, Y), hi_y = std::max(hi_y, Y);
        }
    const double limit = 1e9;
    if (!(hi_x - lo_x < limit && hi_y - lo_y < limit)) return {0, 0, -1, -1};
    return {static_cast<int>(std::floor(lo_x)) - 1, static_cast<int>(std::floor(lo_y)) - 1,
            static_cast<int>(std::ceil(hi_x)) + 1, static_cast<int>(std::ceil(hi_y)) + 1};
}

bool counts(const Placed& f, const Mapping& m, int px, int py) {
    const double dx = px + 0.5 - f.x;
    const double dy = py + 0.5 - f.y;
    const double u = f.hx + (m.c * dx + m.s * dy) / m.sx;
    const double v = f.hy + (m.c * dy - m.s * dx) / m.sy;
    const BitMask& mask = f.shape->turn[0];
    if (!(u >= 0.0 && v >= 0.0 && u < mask.w && v < mask.h)) return false;
    return mask.opaque(static_cast<int>(u), static_cast<int>(v));
}

bool usable(double rot, double sx, double sy) {
    return std::isfinite(rot) && std::isfinite(sx) && std::isfinite(sy) && sx != 0.0 && sy != 0.0;
}

}  // namespace

bool pixel_counts(const Placed& f, int px, int py, double rot, double sx, double sy) {
    if (!f.shape || !usable(rot, sx, sy)) return false;
    return counts(f, {cos_deg(rot), sin_deg(rot), sx, sy}, px, py);
}

bool shapes_overlap(const Placed& a, const Placed& b, double rot, double sx, double sy) {
    if (!a.shape || !b.shape || !usable(rot, sx, sy)) return false;
    if (a.shape->turn[0].empty() || b.shape->turn[0].empty()) return false;
    if (sx == 1.0 && sy == 1.0) {
        double r = std::fmod(rot, 360.0);
        if (r < 0.0) r += 360.0;
        if (r == 0.0 || r == 90.0 || r == 180.0 || r == 270.0)
            return quarter_overlap(a, b, static_cast<int>(r) / 90);
    }
    const Mapping m{cos_deg(rot), sin_deg(rot), sx, sy};
    const Box box = intersect(mapped_box(a, m), mapped_box(b, m));
    if (box.empty()) return false;
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (counts(a, m, x, y) && counts(b, m, x, y)) return true;
    return false;
}

}  // namespace zp
