// The overlap test: bounding boxes first, then masks ANDed row by row: the
// exact quarter-turn masks at scale 1 (the common case), else the frames'
// pixels under the inverse mapping, worked out once per rotation and scale
// and kept with the frame (pixel by pixel only for mappings too large to keep).
#include "platform/collision.hpp"

#include <algorithm>
#include <bit>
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

// Whether two masks share an opaque pixel, each with its pixel (0, 0) at
// the given screen point.
bool masks_overlap(const BitMask& ma, int al, int at, const BitMask& mb, int bl, int bt) {
    if (ma.empty() || mb.empty()) return false;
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

// Exact quarter turn at scale 1: every frame pixel lands on one screen pixel.
bool quarter_overlap(const Placed& a, const Placed& b, int quarter) {
    const BitMask& ua = a.shape->turn[0];
    const BitMask& ub = b.shape->turn[0];
    int ahx, ahy, bhx, bhy;
    turned_handle(ua.w, ua.h, a.hx, a.hy, quarter, ahx, ahy);
    turned_handle(ub.w, ub.h, b.hx, b.hy, quarter, bhx, bhy);
    // Each turned mask by its top-left corner.
    return masks_overlap(a.shape->turn[quarter], a.x - ahx, a.y - ahy, b.shape->turn[quarter], b.x - bhx, b.y - bhy);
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

// How far from the handle a counting pixel's centre can lie, at any angle.
double reach(const Placed& f, double sx, double sy) {
    const BitMask& u = f.shape->turn[0];
    const double rx = std::max(std::abs(u.min_x - f.hx), std::abs(u.max_x + 1 - f.hx)) * std::abs(sx);
    const double ry = std::max(std::abs(u.min_y - f.hy), std::abs(u.max_y + 1 - f.hy)) * std::abs(sy);
    return std::sqrt(rx * rx + ry * ry);
}

bool usable(double rot, double sx, double sy) {
    return std::isfinite(rot) && std::isfinite(sx) && std::isfinite(sy) && sx != 0.0 && sy != 0.0;
}

bool same_bits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool same_key(const MappedMask& e, const Mapping& m, int hx, int hy) {
    return e.hx == hx && e.hy == hy && same_bits(e.c, m.c) && same_bits(e.s, m.s) && same_bits(e.sx, m.sx) &&
           same_bits(e.sy, m.sy);
}

// Placed at (0, 0), the mapping gives the same pixels as anywhere else: the
// centre offsets px + 0.5 - x are exact for whole x.
const MappedMask* cached_mask(const FrameShape& shape, int hx, int hy, const Mapping& m) {
    const uint64_t now = ++shape.clock;
    for (MappedMask& e : shape.mapped)
        if (same_key(e, m, hx, hy)) {
            e.used = now;
            return &e;
        }
    const Placed f{&shape, 0, 0, hx, hy};
    const Box box = mapped_box(f, m);
    if (box.empty()) return nullptr;
    const int64_t w = int64_t{box.x1} - box.x0 + 1, h = int64_t{box.y1} - box.y0 + 1;
    if (((w + 63) / 64 + 1) * h > mapped_mask_max_words) return nullptr;  // the row layout of BitMask
    // Never reallocated, so a mask handed out stays put while the other
    // frame of a test (maybe this same shape) is looked up.
    if (shape.mapped.capacity() < mapped_masks_kept) shape.mapped.reserve(mapped_masks_kept);
    MappedMask* e = nullptr;
    if (shape.mapped.size() < mapped_masks_kept) {
        e = &shape.mapped.emplace_back();
    } else {
        e = &*std::min_element(shape.mapped.begin(), shape.mapped.end(),
                               [](const MappedMask& p, const MappedMask& q) { return p.used < q.used; });
    }
    *e = MappedMask{m.c, m.s, m.sx, m.sy, hx, hy, box.x0, box.y0, BitMask(static_cast<int>(w), static_cast<int>(h)),
                    now};
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (counts(f, m, box.x0 + i, box.y0 + j)) e->mask.set(i, j);
    return e;
}

}  // namespace

const MappedMask* mapped_mask(const FrameShape& shape, int hx, int hy, double rot, double sx, double sy) {
    if (!usable(rot, sx, sy)) return nullptr;
    return cached_mask(shape, hx, hy, {cos_deg(rot), sin_deg(rot), sx, sy});
}

bool pixel_counts(const Placed& f, int px, int py, double rot, double sx, double sy) {
    if (!f.shape || !usable(rot, sx, sy)) return false;
    return counts(f, {cos_deg(rot), sin_deg(rot), sx, sy}, px, py);
}

int quarter_of(double rot) {
    // Most draws are at 0..359 already, where fmod changes nothing.
    double r = rot >= 0.0 && rot < 360.0 ? rot : std::fmod(rot, 360.0);
    if (r < 0.0) r += 360.0;
    if (r == 0.0 || r == 90.0 || r == 180.0 || r == 270.0) return static_cast<int>(r) / 90;
    return -1;
}

bool shapes_overlap(const Placed& a, const Placed& b, double rot, double sx, double sy) {
    if (!a.shape || !b.shape || !usable(rot, sx, sy)) return false;
    if (a.shape->turn[0].empty() || b.shape->turn[0].empty()) return false;
    if (sx == 1.0 && sy == 1.0) {
        if (const int q = quarter_of(rot); q >= 0) return quarter_overlap(a, b, q);
    }
    // A pixel both frames count lies within each one's reach of its handle.
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    const double apart = reach(a, sx, sy) + reach(b, sx, sy) + 1.0;
    if (dx * dx + dy * dy > apart * apart) return false;
    const Mapping m{cos_deg(rot), sin_deg(rot), sx, sy};
    const Box box = intersect(mapped_box(a, m), mapped_box(b, m));
    if (box.empty()) return false;
    const MappedMask* ma = cached_mask(*a.shape, a.hx, a.hy, m);
    const MappedMask* mb = ma ? cached_mask(*b.shape, b.hx, b.hy, m) : nullptr;
    if (ma && mb)
        return masks_overlap(ma->mask, a.x + ma->ox, a.y + ma->oy, mb->mask, b.x + mb->ox, b.y + mb->oy);
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            if (counts(a, m, x, y) && counts(b, m, x, y)) return true;
    return false;
}

}  // namespace zp
