// Frames drawn straight into the offscreen picture: upright copies by opaque
// runs, turned and scaled frames by the overlap test's inverse mapping.
#include "platform/soft_blit.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "platform/platform.hpp"

namespace zp {

namespace {

bool plain(const BlitInk& k) { return k.op == BlitOp::blend && (k.r & k.g & k.b & k.a) == 255; }

// One source pixel onto one destination pixel with the arithmetic of SDL's
// generic software blitter: modulate, premultiply, blend, each a truncating
// division by 255.
template <BlitOp op>
inline void put(uint32_t& d, uint32_t s, const BlitInk& k) {
    uint32_t sr = ((s >> 16) & 255) * k.r / 255;
    uint32_t sg = ((s >> 8) & 255) * k.g / 255;
    uint32_t sb = (s & 255) * k.b / 255;
    const uint32_t sa = (s >> 24) * k.a / 255;
    const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    uint32_t r, g, b;
    if constexpr (op == BlitOp::blend || op == BlitOp::add) {
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
    }
    if constexpr (op == BlitOp::blend) {
        r = sr + (255 - sa) * dr / 255;
        g = sg + (255 - sa) * dg / 255;
        b = sb + (255 - sa) * db / 255;
    } else if constexpr (op == BlitOp::add) {
        r = std::min(sr + dr, 255u);
        g = std::min(sg + dg, 255u);
        b = std::min(sb + db, 255u);
    } else if constexpr (op == BlitOp::none) {
        r = sr, g = sg, b = sb;
    } else {
        r = sr * dr / 255;
        g = sg * dg / 255;
        b = sb * db / 255;
    }
    d = (r << 16) | (g << 8) | b;
}

// Blend and add leave the picture alone where the frame is transparent.
constexpr bool skips_clear(BlitOp op) { return op == BlitOp::blend || op == BlitOp::add; }

void build_runs(const BlitFrame& f) {
    FrameRuns& fr = *f.runs;
    fr.row_first.assign(1, 0);
    fr.runs.clear();
    for (int v = 0; v < f.h; ++v) {
        const uint32_t* row = f.argb + static_cast<size_t>(v) * f.stride;
        for (int u = 0; u < f.w;) {
            if ((row[u] >> 24) == 0) {
                ++u;
                continue;
            }
            const int start = u;
            while (u < f.w && (row[u] >> 24) != 0) ++u;
            fr.runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(u - start)});
        }
        fr.row_first.push_back(static_cast<uint32_t>(fr.runs.size()));
    }
    fr.built = true;
}

template <BlitOp op>
void span(uint32_t* dst, const uint32_t* src, int n, const BlitInk& k) {
    for (int i = 0; i < n; ++i) {
        if (skips_clear(op) && (src[i] >> 24) == 0) continue;
        put<op>(dst[i], src[i], k);
    }
}

template <BlitOp op>
void upright(const BlitTarget& t, const BlitFrame& f, int left, int top, const BlitInk& k) {
    const int x0 = std::max(0, left), x1 = std::min(t.w, left + f.w);
    const int y0 = std::max(0, top), y1 = std::min(t.h, top + f.h);
    if (x0 >= x1 || y0 >= y1) return;
    const bool copy = plain(k);
    for (int y = y0; y < y1; ++y) {
        const int v = y - top;
        uint32_t* drow = t.px + static_cast<size_t>(y) * t.pitch;
        const uint32_t* srow = f.argb + static_cast<size_t>(v) * f.stride;
        if (!skips_clear(op) || !f.runs) {
            span<op>(drow + x0, srow + (x0 - left), x1 - x0, k);
            continue;
        }
        const FrameRuns& fr = *f.runs;
        for (uint32_t i = fr.row_first[v]; i < fr.row_first[v + 1]; ++i) {
            const int a = std::max<int>(fr.runs[i].x, x0 - left);
            const int b = std::min<int>(fr.runs[i].x + fr.runs[i].n, x1 - left);
            if (a >= b) continue;
            uint32_t* d = drow + left + a;
            const uint32_t* s = srow + a;
            if (copy) {
                for (int j = 0; j < b - a; ++j) d[j] = s[j] & 0xFFFFFFu;  // opaque, unmodulated
            } else {
                span<op>(d, s, b - a, k);
            }
        }
    }
}

// Narrows [lo, hi] to the steps k where 0 <= a0 + k * da < limit, with a
// step to spare each side (the caller tests every pixel exactly).
void narrow(double a0, double da, int limit, int& lo, int& hi) {
    if (da == 0.0) {
        if (!(a0 >= 0.0 && a0 < limit)) hi = lo - 1;
        return;
    }
    double k0 = -a0 / da, k1 = (limit - a0) / da;
    if (k0 > k1) std::swap(k0, k1);
    k0 = std::max(k0, static_cast<double>(lo)) - 1.0;
    k1 = std::min(k1, static_cast<double>(hi)) + 1.0;
    lo = std::max(lo, static_cast<int>(std::floor(k0)));
    hi = std::min(hi, static_cast<int>(std::ceil(k1)));
}

template <BlitOp op>
void mapped(const BlitTarget& t, const BlitFrame& f, int x, int y, double rot, double sx, double sy,
            const BlitInk& k) {
    const double c = cos_deg(rot), s = sin_deg(rot);
    // The screen box of the frame's rectangle, a pixel to spare.
    double lo_x = 1e300, lo_y = 1e300, hi_x = -1e300, hi_y = -1e300;
    for (const double fx : {static_cast<double>(-f.hx), static_cast<double>(f.w - f.hx)})
        for (const double fy : {static_cast<double>(-f.hy), static_cast<double>(f.h - f.hy)}) {
            const double X = x + c * fx * sx - s * fy * sy;
            const double Y = y + s * fx * sx + c * fy * sy;
            lo_x = std::min(lo_x, X), hi_x = std::max(hi_x, X);
            lo_y = std::min(lo_y, Y), hi_y = std::max(hi_y, Y);
        }
    if (!(hi_x - lo_x < 1e6 && hi_y - lo_y < 1e6)) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(lo_x, -1.0))) - 1);
    const int x1 = std::min(t.w - 1, static_cast<int>(std::ceil(std::min(hi_x, 1e6))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(lo_y, -1.0))) - 1);
    const int y1 = std::min(t.h - 1, static_cast<int>(std::ceil(std::min(hi_y, 1e6))) + 1);
    if (x0 > x1 || y0 > y1) return;
    // Frame coordinates of a pixel centre, and their steps one pixel right.
    const double du = c / sx, dv = -s / sy;
    for (int py = y0; py <= y1; ++py) {
        const double dy = py + 0.5 - y, dx = x0 + 0.5 - x;
        const double u0 = f.hx + (c * dx + s * dy) / sx;
        const double v0 = f.hy + (c * dy - s * dx) / sy;
        int lo = 0, hi = x1 - x0;
        narrow(u0, du, f.w, lo, hi);
        narrow(v0, dv, f.h, lo, hi);
        uint32_t* drow = t.px + static_cast<size_t>(py) * t.pitch + x0;
        for (int i = lo; i <= hi; ++i) {
            const double u = u0 + i * du, v = v0 + i * dv;
            if (!(u >= 0.0 && v >= 0.0 && u < f.w && v < f.h)) continue;
            const uint32_t src = f.argb[static_cast<size_t>(v) * f.stride + static_cast<size_t>(u)];
            if (skips_clear(op) && (src >> 24) == 0) continue;
            put<op>(drow[i], src, k);
        }
    }
}

template <class Fn>
void by_op(BlitOp op, Fn&& fn) {
    switch (op) {
        case BlitOp::blend: fn(std::integral_constant<BlitOp, BlitOp::blend>{}); break;
        case BlitOp::add: fn(std::integral_constant<BlitOp, BlitOp::add>{}); break;
        case BlitOp::none: fn(std::integral_constant<BlitOp, BlitOp::none>{}); break;
        case BlitOp::mod: fn(std::integral_constant<BlitOp, BlitOp::mod>{}); break;
    }
}

}  // namespace

void blit_upright(const BlitTarget& t, const BlitFrame& f, int left, int top, const BlitInk& ink) {
    if (!t.px || !f.argb || f.w <= 0 || f.h <= 0) return;
    if (f.runs && !f.runs->built) build_runs(f);
    by_op(ink.op, [&](auto op) { upright<decltype(op)::value>(t, f, left, top, ink); });
}

void blit_mapped(const BlitTarget& t, const BlitFrame& f, int x, int y, double rot, double sx, double sy,
                 const BlitInk& ink) {
    if (!t.px || !f.argb || f.w <= 0 || f.h <= 0) return;
    if (!std::isfinite(rot) || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0.0 || sy == 0.0) return;
    by_op(ink.op, [&](auto op) { mapped<decltype(op)::value>(t, f, x, y, rot, sx, sy, ink); });
}

}  // namespace zp
