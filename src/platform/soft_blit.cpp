// Frames drawn straight into the offscreen picture: upright copies by opaque
// runs, turned and scaled frames by the overlap test's inverse mapping.
#include "platform/soft_blit.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/collision.hpp"
#include "platform/platform.hpp"

namespace zp {

namespace {

// A draw's ink as the pixel loops use it. Frame pixels are opaque (alpha
// 255) or clear (alpha 0), so an opaque pixel's alpha is the drawing alpha.
struct Mix {
    BlitOp op;
    bool copy;   // opaque pixels replace the picture's as they are
    bool white;  // no colour modulation
    uint32_t r, g, b, a;
};

Mix mix_of(const BlitInk& k, bool soft) {
    const bool white = (k.r & k.g & k.b) == 255;
    const bool copy = (k.op == BlitOp::blend || k.op == BlitOp::none) && white && k.a == 255 && !soft;
    return {k.op, copy, white, k.r, k.g, k.b, k.a};
}

// The rows of the picture a draw may touch.
int first_row(const BlitTarget& t) { return std::max(0, t.row0); }
int end_row(const BlitTarget& t) { return std::min(t.h, t.row1); }

// One source pixel onto the picture with the arithmetic of SDL's generic
// software blitter (modulate, premultiply, blend, each a truncating division
// by 255), so that a picture looks as SDL would draw it. A frame's pixels are
// opaque, so their alpha is the drawing alpha; a soft frame's (glyphs) is
// their coverage weighted by it.
template <BlitOp op, bool soft>
inline void put(uint32_t& d, uint32_t s, const Mix& m) {
    uint32_t sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    const uint32_t a = soft ? (s >> 24) * m.a / 255 : m.a;
    if (!m.white) {
        sr = sr * m.r / 255;
        sg = sg * m.g / 255;
        sb = sb * m.b / 255;
    }
    const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    uint32_t r, g, b;
    if constexpr (op == BlitOp::blend || op == BlitOp::add) {
        if (a < 255) {
            sr = sr * a / 255;
            sg = sg * a / 255;
            sb = sb * a / 255;
        }
    }
    if constexpr (op == BlitOp::blend) {
        r = sr + (255 - a) * dr / 255;
        g = sg + (255 - a) * dg / 255;
        b = sb + (255 - a) * db / 255;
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

uint64_t next_runs_id = 0;

void build_runs(const BlitFrame& f) {
    FrameRuns& fr = *f.runs;
    fr = {};
    fr.id = ++next_runs_id;
    fr.row_first.assign(1, 0);
    fr.x0 = f.w, fr.y0 = f.h;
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
            fr.x0 = std::min(fr.x0, start), fr.x1 = std::max(fr.x1, u - 1);
            fr.y0 = std::min(fr.y0, v), fr.y1 = v;
        }
        fr.row_first.push_back(static_cast<uint32_t>(fr.runs.size()));
    }
    fr.built = true;
}

#if defined(__SSE2__)
// x / 255, truncated, in each 16-bit lane: (x * 0x8081) >> 23 is exact for
// every 16-bit x, in one multiply and one shift.
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels (16-bit lanes b g r a b g r a) blended as put() blends them.
// Without branches: a clear pixel's alpha weighs its colour to nothing, and
// an opaque one's premultiplying by 255 changes nothing, so every pixel goes
// through the same arithmetic with the same result.
template <BlitOp op>
inline __m128i mix2(__m128i s, __m128i d, __m128i tint, __m128i ink_a) {
    const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i a = div255(_mm_mullo_epi16(sa, ink_a));
    const __m128i c = div255(_mm_mullo_epi16(div255(_mm_mullo_epi16(s, tint)), a));
    if constexpr (op == BlitOp::blend)
        return _mm_add_epi16(c, div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
    return _mm_add_epi16(c, d);  // add: packing saturates at 255
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// The same eight pixels at a time where the processor has AVX2 (most since
// 2013); returns how many it did, a multiple of eight.
#define ZP_AVX2 __attribute__((target("avx2")))
ZP_AVX2 inline __m256i div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Untinted (white) ink skips the modulation: x * 255 / 255 is x.
template <BlitOp op, bool white>
ZP_AVX2 inline __m256i mix2(__m256i s, __m256i d, __m256i tint, __m256i ink_a) {
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i a = div255(_mm256_mullo_epi16(sa, ink_a));
    const __m256i tinted = white ? s : div255(_mm256_mullo_epi16(s, tint));
    const __m256i c = div255(_mm256_mullo_epi16(tinted, a));
    if constexpr (op == BlitOp::blend)
        return _mm256_add_epi16(c, div255(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
    return _mm256_add_epi16(c, d);
}

template <BlitOp op, bool white>
ZP_AVX2 inline __m256i mix8(__m256i s8, __m256i d8, __m256i tint, __m256i ink_a) {
    const __m256i z = _mm256_setzero_si256();
    // Unpacking and packing both work within 128-bit lanes: the order holds.
    const __m256i lo = mix2<op, white>(_mm256_unpacklo_epi8(s8, z), _mm256_unpacklo_epi8(d8, z), tint, ink_a);
    const __m256i hi = mix2<op, white>(_mm256_unpackhi_epi8(s8, z), _mm256_unpackhi_epi8(d8, z), tint, ink_a);
    return _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
}

// The whole span: the last few pixels loaded and stored under a mask (lanes
// past the end read as zero and are not written), so a short row of a small
// sprite costs one pass of the loop rather than a tail of single pixels.
template <BlitOp op, bool white>
ZP_AVX2 void mix_span_avx2(uint32_t* dst, const uint32_t* src, int n, const Mix& m) {
    const short r = static_cast<short>(m.r), g = static_cast<short>(m.g), b = static_cast<short>(m.b);
    const __m256i tint = _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
    const __m256i ink_a = _mm256_set1_epi16(static_cast<short>(m.a));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), mix8<op, white>(s8, d8, tint, ink_a));
    }
    if (i < n) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i s8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        const __m256i d8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, mix8<op, white>(s8, d8, tint, ink_a));
    }
}

// The same with the source pixels read at offsets `at` from `src` (a turned
// or scaled frame's row), straight into the blend: no row is copied first.
template <BlitOp op, bool white>
ZP_AVX2 void mix_gathered_avx2(uint32_t* dst, const uint32_t* src, const int32_t* at, int n, const Mix& m) {
    const short r = static_cast<short>(m.r), g = static_cast<short>(m.g), b = static_cast<short>(m.b);
    const __m256i tint = _mm256_set_epi16(0, r, g, b, 0, r, g, b, 0, r, g, b, 0, r, g, b);
    const __m256i ink_a = _mm256_set1_epi16(static_cast<short>(m.a));
    const int* base = reinterpret_cast<const int*>(src);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i));
        const __m256i s8 = _mm256_i32gather_epi32(base, k, 4);
        const __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), mix8<op, white>(s8, d8, tint, ink_a));
    }
    if (i < n) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i k = _mm256_maskload_epi32(at + i, mask);
        const __m256i s8 = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, k, mask, 4);
        const __m256i d8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, mix8<op, white>(s8, d8, tint, ink_a));
    }
}

const bool has_avx2 = __builtin_cpu_supports("avx2");
#endif

// A row of source pixels onto the picture. Blend and add leave the picture
// as it is under clear pixels by their arithmetic alone.
template <BlitOp op, bool soft>
void mix_span(uint32_t* dst, const uint32_t* src, int n, const Mix& m) {
    int i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if constexpr (op == BlitOp::blend || op == BlitOp::add) {
        if (has_avx2) {
            return m.white ? mix_span_avx2<op, true>(dst, src, n, m) : mix_span_avx2<op, false>(dst, src, n, m);
        }
    }
#endif
#if defined(__SSE2__)
    if constexpr (op == BlitOp::blend || op == BlitOp::add) {
        const __m128i z = _mm_setzero_si128();
        const __m128i tint = _mm_set_epi16(0, static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b),
                                           0, static_cast<short>(m.r), static_cast<short>(m.g), static_cast<short>(m.b));
        const __m128i ink_a = _mm_set1_epi16(static_cast<short>(m.a));
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        for (; i + 4 <= n; i += 4) {
            const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            const __m128i lo = mix2<op>(_mm_unpacklo_epi8(s4, z), _mm_unpacklo_epi8(d4, z), tint, ink_a);
            const __m128i hi = mix2<op>(_mm_unpackhi_epi8(s4, z), _mm_unpackhi_epi8(d4, z), tint, ink_a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(_mm_packus_epi16(lo, hi), rgb));
        }
        for (; i < n; ++i) {
            const __m128i s1 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(src[i])), z);
            const __m128i d1 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst[i])), z);
            const __m128i r = _mm_packus_epi16(mix2<op>(s1, d1, tint, ink_a), z);
            dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(r)) & 0xFFFFFFu;
        }
        return;
    }
#endif
    for (; i < n; ++i) {
        if (skips_clear(op) && (src[i] >> 24) == 0) continue;
        put<op, soft>(dst[i], src[i], m);
    }
}

template <BlitOp op, bool soft>
void span(uint32_t* dst, const uint32_t* src, int n, const Mix& m) {
    if (!m.copy) return mix_span<op, soft>(dst, src, n, m);
    for (int i = 0; i < n; ++i)
        if (!skips_clear(op) || (src[i] >> 24) != 0) dst[i] = src[i] & 0xFFFFFFu;
}

template <BlitOp op, bool soft>
void upright(const BlitTarget& t, const BlitFrame& f, int left, int top, const Mix& m) {
    const int x0 = std::max(0, left), x1 = std::min(t.w, left + f.w);
    const int y0 = std::max(first_row(t), top), y1 = std::min(end_row(t), top + f.h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        const int v = y - top;
        uint32_t* drow = t.px + static_cast<size_t>(y) * t.pitch;
        const uint32_t* srow = f.argb + static_cast<size_t>(v) * f.stride;
        if (!skips_clear(op) || !f.runs) {
            span<op, soft>(drow + x0, srow + (x0 - left), x1 - x0, m);
            continue;
        }
        const FrameRuns& fr = *f.runs;
        for (uint32_t i = fr.row_first[v]; i < fr.row_first[v + 1]; ++i) {
            const int a = std::max<int>(fr.runs[i].x, x0 - left);
            const int b = std::min<int>(fr.runs[i].x + fr.runs[i].n, x1 - left);
            if (a >= b) continue;
            uint32_t* d = drow + left + a;
            const uint32_t* s = srow + a;
            if (m.copy) {
                // A run is opaque: copied whole, its alpha byte lands in the
                // picture's unused top byte, which nothing reads.
                std::memcpy(d, s, static_cast<size_t>(b - a) * sizeof(uint32_t));
            } else {
                mix_span<op, soft>(d, s, b - a, m);
            }
        }
    }
}

int64_t to_fixed(double v) {
    const double f = std::clamp(v * 65536.0, -1e15, 1e15);
    return static_cast<int64_t>(f < 0.0 ? f - 0.5 : f + 0.5);
}

// One axis of the inverse mapping along a row: a0 + k * step in 16.16, and
// 1 / step for estimating where it crosses a limit.
struct Axis {
    int64_t step;
    double inv;
};

Axis axis_of(double step) {
    const int64_t f = to_fixed(step);
    return {f, f != 0 ? 1.0 / static_cast<double>(f) : 0.0};
}

// Narrows [lo, hi] to the steps k where lim0 <= a0 + k * step < lim1: an
// estimate in floating point made exact by stepping (no division per row:
// rows of a small frame cost only a few pixels).
void narrow(int64_t a0, const Axis& ax, int64_t lim0, int64_t lim1, int64_t& lo, int64_t& hi) {
    auto inside = [&](int64_t k) {
        const int64_t a = a0 + k * ax.step;
        return a >= lim0 && a < lim1;
    };
    if (ax.step == 0) {
        if (!inside(0)) hi = lo - 1;
        return;
    }
    double k0 = static_cast<double>(lim0 - a0) * ax.inv;
    double k1 = static_cast<double>(lim1 - a0) * ax.inv;
    if (k0 > k1) std::swap(k0, k1);
    lo = std::max(lo, static_cast<int64_t>(std::clamp(k0, -1e9, 1e9)) - 1);
    hi = std::min(hi, static_cast<int64_t>(std::clamp(k1, -1e9, 1e9)) + 1);
    while (lo <= hi && !inside(lo)) ++lo;
    while (hi >= lo && !inside(hi)) --hi;
}

// Where a frame at any angle lands: its box (blend and add need only the
// opaque box, the others the whole frame) and that box's screen box, a pixel
// to spare, before clipping.
struct MappedBox {
    double c = 1, s = 0;
    int bx0 = 0, by0 = 0, bx1 = -1, by1 = -1;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

bool mapped_box(const BlitFrame& f, double x, double y, double rot, double sx, double sy, bool skips, MappedBox& b) {
    const double c = cos_deg(rot), s = sin_deg(rot);
    b.c = c, b.s = s;
    b.bx0 = 0, b.by0 = 0, b.bx1 = f.w - 1, b.by1 = f.h - 1;
    if (skips && f.runs) {
        if (f.runs->x1 < f.runs->x0) return false;
        b.bx0 = f.runs->x0, b.by0 = f.runs->y0, b.bx1 = f.runs->x1, b.by1 = f.runs->y1;
    }
    double lo_x = 1e300, lo_y = 1e300, hi_x = -1e300, hi_y = -1e300;
    for (const double fx : {static_cast<double>(b.bx0 - f.hx), static_cast<double>(b.bx1 + 1 - f.hx)})
        for (const double fy : {static_cast<double>(b.by0 - f.hy), static_cast<double>(b.by1 + 1 - f.hy)}) {
            const double X = x + c * fx * sx - s * fy * sy;
            const double Y = y + s * fx * sx + c * fy * sy;
            lo_x = std::min(lo_x, X), hi_x = std::max(hi_x, X);
            lo_y = std::min(lo_y, Y), hi_y = std::max(hi_y, Y);
        }
    if (!(hi_x - lo_x < 1e6 && hi_y - lo_y < 1e6)) return false;
    b.x0 = static_cast<int>(std::floor(std::max(lo_x, -1.0))) - 1;
    b.x1 = static_cast<int>(std::ceil(std::min(hi_x, 1e6))) + 1;
    b.y0 = static_cast<int>(std::floor(std::max(lo_y, -1.0))) - 1;
    b.y1 = static_cast<int>(std::ceil(std::min(hi_y, 1e6))) + 1;
    return true;
}

// The frame's pixels for each screen row of [x0, x1] x [y0, y1] (the box
// above, clipped): `row(py, px, n, pixels)` for the run of pixels whose
// centre lands inside the box, from row `from` on. The mapping starts from
// the box's top-left pixel (x0, y0) even so.
template <class Row>
void mapped_rows(const BlitFrame& f, const MappedBox& b, double x, double y, double sx, double sy, int x0, int x1,
                 int y0, int y1, int from, Row&& row_out) {
    const double c = b.c, s = b.s;
    // Frame coordinates of a pixel centre in 16.16 fixed point (exact at
    // quarter turns and scale 1, where they are half-integers), their steps
    // one pixel right and one row down.
    const Axis au = axis_of(c / sx), av = axis_of(-s / sy);
    const int64_t row_u = to_fixed(s / sx), row_v = to_fixed(c / sy);
    const int64_t u_lo = int64_t{b.bx0} << 16, u_hi = int64_t{b.bx1 + 1} << 16;
    const int64_t v_lo = int64_t{b.by0} << 16, v_hi = int64_t{b.by1 + 1} << 16;
    const double dy = y0 + 0.5 - y, dx = x0 + 0.5 - x;
    int64_t u0 = to_fixed(f.hx + (c * dx + s * dy) / sx);
    int64_t v0 = to_fixed(f.hy + (c * dy - s * dx) / sy);
    const int64_t step_u = au.step, step_v = av.step;
    thread_local std::vector<uint32_t> row;
    row.resize(static_cast<size_t>(x1 - x0 + 1));
    if (from > y0) {  // the rows above, stepped over as the loop would step
        u0 += (from - y0) * row_u, v0 += (from - y0) * row_v;
        y0 = from;
    }
    for (int py = y0; py <= y1; ++py, u0 += row_u, v0 += row_v) {
        // Only the pixels whose centre lands inside the box.
        int64_t lo = 0, hi = x1 - x0;
        narrow(u0, au, u_lo, u_hi, lo, hi);
        narrow(v0, av, v_lo, v_hi, lo, hi);
        if (lo > hi) continue;
        int64_t u = u0 + lo * step_u, v = v0 + lo * step_v;
        const int n = static_cast<int>(hi - lo + 1);
        for (int i = 0; i < n; ++i, u += step_u, v += step_v)
            row[static_cast<size_t>(i)] = f.argb[(v >> 16) * f.stride + (u >> 16)];
        row_out(py, x0 + static_cast<int>(lo), n, row.data());
    }
}

template <BlitOp op, bool soft>
void mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx, double sy,
            const Mix& m) {
    MappedBox b;
    if (!mapped_box(f, x, y, rot, sx, sy, skips_clear(op), b)) return;
    const int x0 = std::max(0, b.x0), x1 = std::min(t.w - 1, b.x1);
    const int y0 = std::max(0, b.y0), y1 = std::min(end_row(t) - 1, b.y1);
    if (x0 > x1 || std::max(y0, first_row(t)) > y1) return;
    mapped_rows(f, b, x, y, sx, sy, x0, x1, y0, y1, first_row(t), [&](int py, int px, int n, const uint32_t* pixels) {
        span<op, soft>(t.px + static_cast<size_t>(py) * t.pitch + px, pixels, n, m);
    });
}

// Turns by whole quarters, at any scale: each screen column then maps to one
// frame column (or row) and each screen row to one frame row (or column), so
// the mapping is two small tables made once a draw, with the overlap test's
// own arithmetic, and the inner loop only looks pixels up.
struct QuarterTables {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // the screen span, inclusive
    int32_t col_step = 1, row_step = 1;    // frame offsets of a column and a row index
    bool filter = false;
    // Frame indices of each screen column and row of the span (columns
    // already times col_step); filtered, the fractions between texels too.
    std::vector<int32_t> cols, rows, col_frac, row_frac;
};

// Fills `qt` for a frame drawn on a picture of w x h; false when nothing of
// it lands there.
bool quarter_tables(const BlitFrame& f, double x, double y, int q, double sx, double sy, bool skips, bool soft,
                    int tw, int th, QuarterTables& qt) {
    int bx0 = 0, by0 = 0, bx1 = f.w - 1, by1 = f.h - 1;
    if (skips && f.runs) {
        if (f.runs->x1 < f.runs->x0) return false;
        bx0 = f.runs->x0, by0 = f.runs->y0, bx1 = f.runs->x1, by1 = f.runs->y1;
    }
    // u = hx + (c dx + s dy) / sx, v = hy + (c dy - s dx) / sy at pixel centres.
    const double c = q == 0 ? 1.0 : q == 2 ? -1.0 : 0.0;
    const double s = q == 1 ? 1.0 : q == 3 ? -1.0 : 0.0;
    const bool swap = q % 2 != 0;  // screen x walks the frame's rows
    // Along a screen axis: the frame coordinate k(p) = h + sign * (p + 0.5 - at) / scale.
    struct Walk {
        double h, sign, at, scale;
        int lo, hi;  // frame limits, inclusive
    };
    const Walk wx = swap ? Walk{static_cast<double>(f.hy), -s, static_cast<double>(x), sy, by0, by1}
                         : Walk{static_cast<double>(f.hx), c, static_cast<double>(x), sx, bx0, bx1};
    const Walk wy = swap ? Walk{static_cast<double>(f.hx), s, static_cast<double>(y), sx, bx0, bx1}
                         : Walk{static_cast<double>(f.hy), c, static_cast<double>(y), sy, by0, by1};
    // The screen span whose centres land inside [lo, hi + 1), and the frame
    // index of each of its pixels.
    // Glyphs grown or shrunk are filtered: their coverage is read between
    // texels (an atlas keeps a clear texel around each glyph to read).
    const bool filter = soft && !(sx == 1.0 && sy == 1.0);
    auto span_of = [](const Walk& w, bool filter, int limit, std::vector<int32_t>& out, std::vector<int32_t>& frac,
                      int& p0, int& p1) {
        const double grow = filter ? 0.5 : 0.0;
        const double e0 = w.at + (w.lo - grow - w.h) * w.sign * w.scale;
        const double e1 = w.at + (w.hi + 1 + grow - w.h) * w.sign * w.scale;
        const double lo = std::max(std::min(e0, e1) - 2.0, -1.0), hi = std::min(std::max(e0, e1) + 2.0, limit + 1.0);
        p0 = std::max(0, static_cast<int>(std::floor(lo)));
        p1 = std::min(limit - 1, static_cast<int>(std::ceil(hi)));
        // Written in place, sized for every candidate; only the first
        // last - first + 1 entries count.
        const size_t most = static_cast<size_t>(std::max(0, p1 - p0 + 1));
        if (out.size() < most) out.resize(most);
        if (filter && frac.size() < most) frac.resize(most);
        int first = -1, last = -2;
        size_t at_n = 0;
        const double k_lo = w.lo - grow, k_hi = w.hi + 1.0 + grow;
        for (int p = p0; p <= p1; ++p) {
            const double k = w.h + w.sign * (p + 0.5 - w.at) / w.scale;
            if (!(k >= k_lo && k < k_hi)) continue;
            if (first < 0) first = p;
            last = p;
            if (filter) {
                const double at = std::floor(k - 0.5);
                out[at_n] = static_cast<int32_t>(at);
                frac[at_n] = static_cast<int32_t>((k - 0.5 - at) * 256.0);
            } else {
                out[at_n] = static_cast<int32_t>(k);
            }
            ++at_n;
        }
        p0 = first, p1 = last;
    };
    span_of(wx, filter, tw, qt.cols, qt.col_frac, qt.x0, qt.x1);
    if (qt.x0 > qt.x1) return false;
    span_of(wy, filter, th, qt.rows, qt.row_frac, qt.y0, qt.y1);
    if (qt.y0 > qt.y1) return false;
    qt.col_step = swap ? f.stride : 1, qt.row_step = swap ? 1 : f.stride;
    qt.filter = filter;
    const int n = qt.x1 - qt.x0 + 1;
    for (int i = 0; i < n; ++i) qt.cols[static_cast<size_t>(i)] *= qt.col_step;
    return true;
}

template <BlitOp op, bool soft>
void quarter(const BlitTarget& t, const BlitFrame& f, double x, double y, int q, double sx, double sy, const Mix& m) {
    thread_local QuarterTables qt;
    if (!quarter_tables(f, x, y, q, sx, sy, skips_clear(op), soft, t.w, t.h, qt)) return;
    const int x0 = qt.x0, y0 = qt.y0, y1 = std::min(qt.y1, end_row(t) - 1);
    const int32_t col_step = qt.col_step, row_step = qt.row_step;
    const std::vector<int32_t>&cols = qt.cols, &rows = qt.rows, &col_frac = qt.col_frac, &row_frac = qt.row_frac;
    const int n = qt.x1 - x0 + 1;
    thread_local std::vector<uint32_t> row;
    row.resize(static_cast<size_t>(n));
    for (int py = std::max(y0, first_row(t)); py <= y1; ++py) {
        const size_t r = static_cast<size_t>(py - y0);
        const uint32_t* src = f.argb + static_cast<ptrdiff_t>(rows[r]) * row_step;
        if (qt.filter) {
            const uint32_t fy = static_cast<uint32_t>(row_frac[r]);
            for (int i = 0; i < n; ++i) {
                const uint32_t* p = src + cols[static_cast<size_t>(i)];
                const uint32_t fx = static_cast<uint32_t>(col_frac[static_cast<size_t>(i)]);
                const uint32_t top = (p[0] >> 24) * (256 - fx) + (p[col_step] >> 24) * fx;
                const uint32_t bottom = (p[row_step] >> 24) * (256 - fx) + (p[row_step + col_step] >> 24) * fx;
                row[static_cast<size_t>(i)] = ((top * (256 - fy) + bottom * fy) >> 16) << 24 | 0xFFFFFFu;
            }
        } else {
#if defined(__x86_64__) && defined(__GNUC__)
            if constexpr (op == BlitOp::blend || op == BlitOp::add) {
                if (has_avx2 && !m.copy) {
                    uint32_t* dst = t.px + static_cast<size_t>(py) * t.pitch + x0;
                    if (m.white) {
                        mix_gathered_avx2<op, true>(dst, src, cols.data(), n, m);
                    } else {
                        mix_gathered_avx2<op, false>(dst, src, cols.data(), n, m);
                    }
                    continue;
                }
            }
#endif
            for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = src[cols[static_cast<size_t>(i)]];
        }
        span<op, soft>(t.px + static_cast<size_t>(py) * t.pitch + x0, row.data(), n, m);
    }
}

// A turned or scaled frame at a whole point, from the cache: the block of
// its mapping, made now when the cache takes it; null when it is not kept
// (drawn directly then).
constexpr int block_side_limit = 512;

bool whole(double v) { return v == std::floor(v) && std::abs(v) < double{1 << 20}; }

uint64_t bits_of(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

BlitCache::Key key_of(const BlitFrame& f, double rot, double sx, double sy) {
    BlitCache::Key k;
    k.frame = f.runs->id;
    k.hx = f.hx, k.hy = f.hy;
    k.rot = bits_of(rot), k.sx = bits_of(sx), k.sy = bits_of(sy);
    return k;
}

// A table's fingerprint (64 bits, splitmix-mixed word by word).
uint64_t digest(const int32_t* v, int n) {
    uint64_t h = 0x243F6A8885A308D3ull ^ static_cast<uint64_t>(n);
    for (int i = 0; i < n; ++i) {
        h = (h ^ static_cast<uint32_t>(v[i])) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

// A quarter turn's first name: by its scale.
BlitCache::Key by_scale_key(const BlitFrame& f, int q, double sx, double sy) {
    return key_of(f, 90.0 * q, sx, sy);  // never an angle drawn by mapped_block
}

const BlitCache::Block* quarter_block(const BlitFrame& f, int q, double sx, double sy) {
    BlitCache& cache = *f.cache;
    const BlitCache::Key by_scale = by_scale_key(f, q, sx, sy);
    if (const BlitCache::Block* b = cache.find(by_scale)) return b;
    // Tables made far from the picture's edges: k(p) depends on p - at alone,
    // so these are the draw's own, unclipped.
    constexpr int far = 1 << 22;
    thread_local QuarterTables qt;
    if (!quarter_tables(f, far, far, q, sx, sy, true, false, 2 * far, 2 * far, qt)) {
        // No pixel centre lands in it anywhere (a trail shrunk almost to
        // nothing): named to an empty block, so drawing it again is a lookup.
        // Scale 0 is never drawn, so no name by scale is this key.
        static const BlitCache::Block nothing{};
        BlitCache::Key none = by_scale;
        none.sx = none.sy = 0;
        if (const BlitCache::Block* b = cache.share(by_scale, none)) return b;
        if (cache.wants(none, 0, 0) && cache.keep(none, 0, 0, 0, 0, nullptr)) cache.share(by_scale, none);
        return &nothing;
    }
    const int w = qt.x1 - qt.x0 + 1, h = qt.y1 - qt.y0 + 1;
    if (w > block_side_limit || h > block_side_limit) return nullptr;
    // The tables and where they start make the block: scales that land on the
    // same pixel centres make the same one. Their fingerprints stand in for
    // the scale (a name by scale has an empty box, this one never).
    BlitCache::Key k = by_scale;
    k.sx = digest(qt.cols.data(), w), k.sy = digest(qt.rows.data(), h);
    k.box[0] = qt.x0 - far, k.box[1] = qt.y0 - far, k.box[2] = w, k.box[3] = h;
    if (const BlitCache::Block* b = cache.share(by_scale, k)) return b;
    if (!cache.wants(k, w, h)) return nullptr;
    thread_local std::vector<uint32_t> rect;
    rect.resize(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        const uint32_t* src = f.argb + static_cast<ptrdiff_t>(qt.rows[static_cast<size_t>(j)]) * qt.row_step;
        uint32_t* out = rect.data() + static_cast<size_t>(j) * w;
        for (int i = 0; i < w; ++i) out[i] = src[qt.cols[static_cast<size_t>(i)]];
    }
    if (!cache.keep(k, k.box[0], k.box[1], w, h, rect.data())) return nullptr;  // no room after all
    return cache.share(by_scale, k);
}

// At any angle the mapping starts from the screen box's top-left pixel, so
// the box's offsets from the handle are part of the key, and a box cut by
// the picture's left or top edge (which moves that start) is drawn directly.
bool mapped_keeps(const MappedBox& mb) {
    if (mb.x0 < 0 || mb.y0 < 0) return false;
    return mb.x1 - mb.x0 + 1 <= block_side_limit && mb.y1 - mb.y0 + 1 <= block_side_limit;
}

BlitCache::Key mapped_key(const BlitFrame& f, double x, double y, double rot, double sx, double sy,
                          const MappedBox& mb) {
    BlitCache::Key k = key_of(f, rot, sx, sy);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    k.box[0] = mb.x0 - ix, k.box[1] = mb.y0 - iy, k.box[2] = mb.x1 - ix, k.box[3] = mb.y1 - iy;
    return k;
}

const BlitCache::Block* mapped_block(const BlitFrame& f, double x, double y, double rot, double sx, double sy,
                                     const MappedBox& mb) {
    if (!mapped_keeps(mb)) return nullptr;
    const int w = mb.x1 - mb.x0 + 1, h = mb.y1 - mb.y0 + 1;
    BlitCache& cache = *f.cache;
    const BlitCache::Key k = mapped_key(f, x, y, rot, sx, sy, mb);
    if (const BlitCache::Block* b = cache.find(k)) return b;
    if (!cache.wants(k, w, h)) return nullptr;
    thread_local std::vector<uint32_t> rect;
    rect.assign(static_cast<size_t>(w) * h, 0u);
    mapped_rows(f, mb, x, y, sx, sy, mb.x0, mb.x1, mb.y0, mb.y1, mb.y0, [&](int py, int px, int n, const uint32_t* pixels) {
        std::memcpy(rect.data() + static_cast<size_t>(py - mb.y0) * w + (px - mb.x0), pixels,
                    static_cast<size_t>(n) * sizeof(uint32_t));
    });
    return cache.keep(k, k.box[0], k.box[1], w, h, rect.data());
}

// Calls fn with `flag` as a compile-time constant, for a template argument.
template <class Fn>
void by_flag(bool flag, Fn&& fn) {
    if (flag) {
        fn(std::true_type{});
    } else {
        fn(std::false_type{});
    }
}

// The runs of one row of a block that fall inside its columns [cx0, cx1):
// each as its first column in the block, its pixels and their count.
class RowRuns {
public:
    RowRuns(const BlitCache::Block& b, int v, int cx0, int cx1)
        : b_(b), cx0_(cx0), cx1_(cx1), i_(b.row_run[v]), end_(b.row_run[v + 1]), s_(b.px + b.row_px[v]) {}
    bool next(int& from, const uint32_t*& src, int& count) {
        while (i_ < end_) {
            const int rx = static_cast<int>(b_.runs[i_] & 0xFFFFu), n = static_cast<int>(b_.runs[i_] >> 16);
            const uint32_t* run = s_;
            ++i_;
            s_ += n;
            const int a = std::max(rx, cx0_), e = std::min(rx + n, cx1_);
            if (a < e) {
                from = a;
                src = run + (a - rx);
                count = e - a;
                return true;
            }
        }
        return false;
    }

private:
    const BlitCache::Block& b_;
    int cx0_, cx1_;
    uint32_t i_, end_;
    const uint32_t* s_;
};

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels of a block: all opaque (a frame's own), so their alpha is the
// ink's, the same for every pixel, and the blend needs no per-pixel weight.
// With every factor under 255, x * f / 255 truncated is one multiply,
// (x * ceil(f * 65536 / 255)) >> 16, exact for every byte x: `by_high` takes
// the factors in that form.
template <BlitOp op, bool white, bool by_high>
ZP_AVX2 inline __m256i mix_opaque2(__m256i s, __m256i d, __m256i tint, __m256i a, __m256i keep) {
    if constexpr (by_high) {
        const __m256i tinted = white ? s : _mm256_mulhi_epu16(s, tint);
        const __m256i c = _mm256_mulhi_epu16(tinted, a);
        if constexpr (op == BlitOp::blend) return _mm256_add_epi16(c, _mm256_mulhi_epu16(d, keep));
        return _mm256_add_epi16(c, d);
    }
    const __m256i tinted = white ? s : div255(_mm256_mullo_epi16(s, tint));
    const __m256i c = div255(_mm256_mullo_epi16(tinted, a));
    if constexpr (op == BlitOp::blend) return _mm256_add_epi16(c, div255(_mm256_mullo_epi16(d, keep)));
    return _mm256_add_epi16(c, d);
}

template <BlitOp op, bool white, bool by_high>
ZP_AVX2 inline __m256i mix_opaque8(__m256i s8, __m256i d8, __m256i tint, __m256i a, __m256i keep) {
    const __m256i z = _mm256_setzero_si256();
    const __m256i lo =
        mix_opaque2<op, white, by_high>(_mm256_unpacklo_epi8(s8, z), _mm256_unpacklo_epi8(d8, z), tint, a, keep);
    const __m256i hi =
        mix_opaque2<op, white, by_high>(_mm256_unpackhi_epi8(s8, z), _mm256_unpackhi_epi8(d8, z), tint, a, keep);
    return _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
}

// A factor f of 0..254 as the multiplier whose high half divides by 255.
constexpr short high_factor(uint32_t f) { return static_cast<short>(static_cast<uint16_t>((f * 65536 + 254) / 255)); }

// Every run of rows [y0, y1) of a block whose top-left pixel is at (left,
// top), columns [cx0, cx1) of it, the ink's constants made once.
template <BlitOp op, bool white, bool by_high>
ZP_AVX2 void block_runs_avx2(const BlitTarget& t, const BlitCache::Block& b, int left, int top, int y0, int y1,
                             int cx0, int cx1, const Mix& m) {
    auto factor = [](uint32_t f) { return by_high ? high_factor(f) : static_cast<short>(f); };
    const short r = factor(m.r), g = factor(m.g), bl = factor(m.b);
    const __m256i tint = _mm256_set_epi16(0, r, g, bl, 0, r, g, bl, 0, r, g, bl, 0, r, g, bl);
    const __m256i a = _mm256_set1_epi16(factor(m.a));
    const __m256i keep = _mm256_set1_epi16(factor(255 - m.a));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int py = y0; py < y1; ++py) {
        uint32_t* row = t.px + static_cast<size_t>(py) * t.pitch;
        RowRuns runs(b, py - top, cx0, cx1);
        int from = 0, e = 0;
        const uint32_t* src = nullptr;
        while (runs.next(from, src, e)) {
            uint32_t* drow = row + (left + from);
            int k = 0;
            for (; k + 8 <= e; k += 8) {
                const __m256i s8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + k));
                const __m256i d8 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(drow + k));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(drow + k),
                                    mix_opaque8<op, white, by_high>(s8, d8, tint, a, keep));
            }
            if (k < e) {
                const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(e - k), lane);
                const __m256i s8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + k), mask);
                const __m256i d8 = _mm256_maskload_epi32(reinterpret_cast<const int*>(drow + k), mask);
                _mm256_maskstore_epi32(reinterpret_cast<int*>(drow + k), mask,
                                       mix_opaque8<op, white, by_high>(s8, d8, tint, a, keep));
            }
        }
    }
}

// Whether every factor the blend multiplies by is under 255 (and the
// picture's is over 0), so each division is one high multiply.
bool high_factors(BlitOp op, const Mix& m) {
    const bool tint = m.white || std::max({m.r, m.g, m.b}) < 255;
    return tint && m.a < 255 && (op != BlitOp::blend || m.a > 0);
}

// Where the processor has AVX-512 (BW and VL): a block none of whose runs
// the picture's sides cut takes masked 16-pixel steps, one for most runs of
// sprites this small, with no tail to decide per row. The arithmetic is the
// 8-pixel one's, lane for lane, written out again: one copy built for both
// would let AVX-512 instructions into code that runs where only AVX2 is.
#define ZP_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
const bool has_avx512 =
    __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");

ZP_AVX512 inline __m512i div255(__m512i x) {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<short>(0x8081))), 7);
}

template <BlitOp op, bool white, bool by_high>
ZP_AVX512 inline __m512i mix_opaque2(__m512i s, __m512i d, __m512i tint, __m512i a, __m512i keep) {
    if constexpr (by_high) {
        const __m512i tinted = white ? s : _mm512_mulhi_epu16(s, tint);
        const __m512i c = _mm512_mulhi_epu16(tinted, a);
        if constexpr (op == BlitOp::blend) return _mm512_add_epi16(c, _mm512_mulhi_epu16(d, keep));
        return _mm512_add_epi16(c, d);
    }
    const __m512i tinted = white ? s : div255(_mm512_mullo_epi16(s, tint));
    const __m512i c = div255(_mm512_mullo_epi16(tinted, a));
    if constexpr (op == BlitOp::blend) return _mm512_add_epi16(c, div255(_mm512_mullo_epi16(d, keep)));
    return _mm512_add_epi16(c, d);
}

template <BlitOp op, bool white, bool by_high>
ZP_AVX512 void block_avx512(const BlitTarget& t, const BlitCache::Block& b, int left, int top, int y0, int y1,
                            const Mix& m) {
    auto factor = [](uint32_t f) {
        return uint64_t{by_high ? static_cast<uint16_t>(high_factor(f)) : static_cast<uint16_t>(f)};
    };
    // A pixel's channels after unpacking: blue, green, red, then the unused byte.
    const __m512i tint = _mm512_set1_epi64(static_cast<long long>(factor(m.b) | factor(m.g) << 16 | factor(m.r) << 32));
    const __m512i a = _mm512_set1_epi16(static_cast<short>(factor(m.a)));
    const __m512i keep = _mm512_set1_epi16(static_cast<short>(factor(255 - m.a)));
    const __m512i z = _mm512_setzero_si512(), rgb = _mm512_set1_epi32(0x00FFFFFF);
    for (int py = y0; py < y1; ++py) {
        const int v = py - top;
        uint32_t* row = t.px + static_cast<size_t>(py) * t.pitch + left;
        const uint32_t* src = b.px + b.row_px[v];
        for (uint32_t i = b.row_run[v], end = b.row_run[v + 1]; i < end; ++i) {
            const uint32_t r = b.runs[i];
            uint32_t* dst = row + (r & 0xFFFFu);
            // Most runs are one step; a longer one takes whole steps, then the rest.
            for (uint32_t left_n = r >> 16; left_n > 0;) {
                const uint32_t n = std::min(left_n, 16u);
                const __mmask16 k = static_cast<__mmask16>((1u << n) - 1u);
                const __m512i s16 = _mm512_maskz_loadu_epi32(k, src), d16 = _mm512_maskz_loadu_epi32(k, dst);
                const __m512i lo = mix_opaque2<op, white, by_high>(_mm512_unpacklo_epi8(s16, z),
                                                                   _mm512_unpacklo_epi8(d16, z), tint, a, keep);
                const __m512i hi = mix_opaque2<op, white, by_high>(_mm512_unpackhi_epi8(s16, z),
                                                                   _mm512_unpackhi_epi8(d16, z), tint, a, keep);
                _mm512_mask_storeu_epi32(dst, k, _mm512_and_si512(_mm512_packus_epi16(lo, hi), rgb));
                src += n, dst += n, left_n -= n;
            }
        }
    }
}

template <BlitOp op>
void block_avx2(const BlitTarget& t, const BlitCache::Block& b, int left, int top, int y0, int y1, int cx0, int cx1,
                const Mix& m) {
    const bool uncut = has_avx512 && cx0 == 0 && cx1 == b.w;
    by_flag(m.white, [&](auto white) {
        by_flag(high_factors(op, m), [&](auto high) {
            constexpr bool w = decltype(white)::value, h = decltype(high)::value;
            if (uncut) {
                block_avx512<op, w, h>(t, b, left, top, y0, y1, m);
            } else {
                block_runs_avx2<op, w, h>(t, b, left, top, y0, y1, cx0, cx1, m);
            }
        });
    });
}
#endif

// A block's runs onto the picture, clipped; blend and add only (the pixels
// around the runs are clear, which those leave as they are).
template <BlitOp op>
void draw_block(const BlitTarget& t, const BlitCache::Block& b, double x, double y, const Mix& m) {
    const int left = static_cast<int>(x) + b.ox, top = static_cast<int>(y) + b.oy;
    const int y0 = std::max(first_row(t), top), y1 = std::min(end_row(t), top + b.h);
    const int cx0 = std::max(0, left) - left, cx1 = std::min(t.w, left + b.w) - left;  // in the block
    if (cx0 >= cx1) return;
#if defined(__x86_64__) && defined(__GNUC__)
    if (has_avx2 && !m.copy) return block_avx2<op>(t, b, left, top, y0, y1, cx0, cx1, m);
#endif
    for (int py = y0; py < y1; ++py) {
        uint32_t* row = t.px + static_cast<size_t>(py) * t.pitch;
        RowRuns runs(b, py - top, cx0, cx1);
        int from = 0, n = 0;
        const uint32_t* src = nullptr;
        while (runs.next(from, src, n)) {
            if (m.copy) {
                std::memcpy(row + (left + from), src, static_cast<size_t>(n) * sizeof(uint32_t));
            } else {
                mix_span<op, false>(row + (left + from), src, n, m);
            }
        }
    }
}

template <class Fn>
void by_op(BlitOp op, bool soft, Fn&& fn) {
    auto with = [&](auto o) { by_flag(soft, [&](auto s) { fn(o, s); }); };
    switch (op) {
        case BlitOp::blend: with(std::integral_constant<BlitOp, BlitOp::blend>{}); break;
        case BlitOp::add: with(std::integral_constant<BlitOp, BlitOp::add>{}); break;
        case BlitOp::none: with(std::integral_constant<BlitOp, BlitOp::none>{}); break;
        case BlitOp::mod: with(std::integral_constant<BlitOp, BlitOp::mod>{}); break;
    }
}

}  // namespace

void ready_runs(const BlitFrame& f) {
    if (f.runs && !f.runs->built) build_runs(f);
}

void blit_upright(const BlitTarget& t, const BlitFrame& f, int left, int top, const BlitInk& ink) {
    if (!t.px || !f.argb || f.w <= 0 || f.h <= 0) return;
    ready_runs(f);
    const Mix m = mix_of(ink, f.soft);
    by_op(ink.op, f.soft, [&](auto op, auto soft) {
        upright<decltype(op)::value, decltype(soft)::value>(t, f, left, top, m);
    });
}

namespace {

// A plan with its block, or, when `peeking`, only what the cache already
// holds under the draw's own key: found by reading it alone, so that threads
// may plan together (unresolved then when the cache would have to make or
// name something).
template <bool peeking>
MappedPlan plan(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx, double sy,
                const BlitInk& ink) {
    using Way = MappedPlan::Way;
    MappedPlan p;
    if (!t.px || !f.argb || f.w <= 0 || f.h <= 0) return p;
    if constexpr (!peeking) ready_runs(f);
    if (!std::isfinite(rot) || !std::isfinite(sx) || !std::isfinite(sy) || sx == 0.0 || sy == 0.0) return p;
    if (!std::isfinite(x) || !std::isfinite(y)) return p;
    auto with = [&](const BlitCache::Block& b) {
        p.way = Way::block;
        p.block = b;
        p.row0 = static_cast<int>(y) + b.oy, p.row1 = p.row0 + b.h;
        return p;
    };
    const int q = quarter_of(rot);
    // Blend and add touch only opaque pixels, so a block drawn by its runs
    // leaves the rest as the direct draw does.
    if (f.cache && f.runs && f.runs->built && !f.soft && skips_clear(ink.op) && whole(x) && whole(y)) {
        const BlitCache::Block* b = nullptr;
        if (q >= 0) {
            if constexpr (peeking) {
                if (!f.cache->peek(by_scale_key(f, q, sx, sy), p.block)) return {Way::unresolved};
                return with(p.block);
            }
            b = quarter_block(f, q, sx, sy);
        } else {
            MappedBox mb;
            if (!mapped_box(f, x, y, rot, sx, sy, true, mb)) return p;
            if (std::max(0, mb.x0) > std::min(t.w - 1, mb.x1) || std::max(0, mb.y0) > std::min(t.h - 1, mb.y1))
                return p;
            if constexpr (peeking) {
                if (mapped_keeps(mb)) {
                    if (!f.cache->peek(mapped_key(f, x, y, rot, sx, sy, mb), p.block)) return {Way::unresolved};
                    return with(p.block);
                }
            } else {
                b = mapped_block(f, x, y, rot, sx, sy, mb);
            }
        }
        if (b) return with(*b);
    }
    // Drawn directly: the rows the frame's farthest corner from the handle
    // reaches, turned any way, with a pixel to spare (a filtered glyph reads
    // half a texel out).
    const double u = std::max(std::abs(f.hx), std::abs(f.w - f.hx));
    const double v = std::max(std::abs(f.hy), std::abs(f.h - f.hy));
    const double reach = std::sqrt(u * u + v * v) * std::max(std::abs(sx), std::abs(sy)) + 2.0;
    p.way = Way::direct;
    p.row0 = static_cast<int>(std::floor(std::max(y - reach, -1e9)));
    p.row1 = static_cast<int>(std::ceil(std::min(y + reach, 1e9))) + 1;
    return p;
}

}  // namespace

MappedPlan plan_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx,
                       double sy, const BlitInk& ink) {
    return plan<false>(t, f, x, y, rot, sx, sy, ink);
}

MappedPlan peek_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx,
                       double sy, const BlitInk& ink) {
    return plan<true>(t, f, x, y, rot, sx, sy, ink);
}

void draw_planned(const BlitTarget& t, const MappedPlan& p, const BlitFrame& f, double x, double y, double rot,
                  double sx, double sy, const BlitInk& ink) {
    const Mix m = mix_of(ink, f.soft);
    switch (p.way) {
        case MappedPlan::Way::nothing:
        case MappedPlan::Way::unresolved: return;
        case MappedPlan::Way::block:
            if (ink.op == BlitOp::blend) return draw_block<BlitOp::blend>(t, p.block, x, y, m);
            return draw_block<BlitOp::add>(t, p.block, x, y, m);
        case MappedPlan::Way::direct: break;
    }
    const int q = quarter_of(rot);
    by_op(ink.op, f.soft, [&](auto op, auto soft) {
        if (q >= 0) {
            quarter<decltype(op)::value, decltype(soft)::value>(t, f, x, y, q, sx, sy, m);
        } else {
            mapped<decltype(op)::value, decltype(soft)::value>(t, f, x, y, rot, sx, sy, m);
        }
    });
}

void blit_mapped(const BlitTarget& t, const BlitFrame& f, double x, double y, double rot, double sx, double sy,
                 const BlitInk& ink) {
    draw_planned(t, plan_mapped(t, f, x, y, rot, sx, sy, ink), f, x, y, rot, sx, sy, ink);
}

void fill_upright(const BlitTarget& t, int left, int top, int w, int h, const BlitInk& ink) {
    if (!t.px || w <= 0 || h <= 0) return;
    const int x0 = std::max(0, left), y0 = std::max(first_row(t), top);
    const int x1 = static_cast<int>(std::min<int64_t>(t.w, int64_t{left} + w));
    const int y1 = static_cast<int>(std::min<int64_t>(end_row(t), int64_t{top} + h));
    if (x0 >= x1 || y0 >= y1) return;
    // A mask fill is solid: the rectangle is opaque, whatever the alpha.
    BlitInk k = ink;
    if (k.op == BlitOp::blend && k.a == 255) k.op = BlitOp::none;
    const Mix m = mix_of(k, false);
    const uint32_t white = 0xFFFFFFFFu;
    uint32_t solid = white & 0xFFFFFFu;
    if (k.op == BlitOp::none) put<BlitOp::none, false>(solid, white, m);
    thread_local std::vector<uint32_t> ones;
    ones.assign(static_cast<size_t>(x1 - x0), white);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = t.px + static_cast<size_t>(y) * t.pitch;
        if (k.op == BlitOp::none) {
            std::fill(row + x0, row + x1, solid);
            continue;
        }
        by_op(k.op, false, [&](auto op, auto) { mix_span<decltype(op)::value, false>(row + x0, ones.data(), x1 - x0, m); });
    }
}

namespace {
constexpr size_t words_an_entry = 128;  // entries are sized for blocks of this many words on average (names take none)
}

BlitCache::BlitCache(size_t budget, uint64_t min_idle) : budget_(std::max<size_t>(budget, 64 << 10)), min_idle_(min_idle) {
    // Every table at its full size now: the cache never grows while the game runs.
    const size_t per_entry = sizeof(Entry) + 5 * sizeof(uint32_t) + words_an_entry * sizeof(uint32_t);
    const size_t fixed = seen_slots * sizeof(uint32_t);
    const size_t n = (budget_ - fixed) / per_entry;
    entries_.resize(n);
    free_.reserve(n);
    for (size_t i = n; i-- > 0;) free_.push_back(static_cast<uint32_t>(i));
    order_.reserve(n);
    idle_.reserve(n);
    size_t slots = 1;
    while (slots < 2 * n) slots *= 2;
    slots_.assign(slots, 0u);  // never over half full
    seen_.assign(seen_slots, 0u);
    const size_t used = n * (sizeof(Entry) + 3 * sizeof(uint32_t)) + slots * sizeof(uint32_t) + fixed;
    arena_.assign((budget_ - std::min(used, budget_)) / sizeof(uint32_t), 0u);
}

size_t BlitCache::bytes() const {
    return arena_.capacity() * sizeof(uint32_t) + entries_.capacity() * sizeof(Entry) +
           (free_.capacity() + slots_.capacity() + order_.capacity() + idle_.capacity() + seen_.capacity()) *
               sizeof(uint32_t);
}

uint32_t BlitCache::hash_of(const Key& k) {
    uint64_t h = k.frame * 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    };
    auto pair = [](int32_t a, int32_t b) {
        return uint64_t{static_cast<uint32_t>(a)} | uint64_t{static_cast<uint32_t>(b)} << 32;
    };
    mix(pair(k.hx, k.hy));
    mix(k.rot);
    mix(k.sx);
    mix(k.sy);
    mix(pair(k.box[0], k.box[1]));
    mix(pair(k.box[2], k.box[3]));
    return static_cast<uint32_t>(h >> 32) | 1u;  // never 0: an empty doorkeeper's slot
}

// A hash's lowest bit is always set (0 marks an empty doorkeeper's slot), so
// it must not pick the home slot: only odd slots would ever be homes.
static uint32_t home_slot(uint32_t h, uint32_t mask) { return (h >> 1) & mask; }

uint32_t BlitCache::slot_of(const Key& k, uint32_t h) const {
    const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
    for (uint32_t s = home_slot(h, mask);; s = (s + 1) & mask) {
        const uint32_t e = slots_[s];
        if (e == 0) return s;
        const Entry& en = entries_[e - 1];
        if (en.hash == h && en.key == k) return s;
    }
}

// Out of the slots by shifting back the entries after it (linear probing
// keeps no tombstones); its words stay as garbage until the arena closes up.
void BlitCache::drop(uint32_t i) {
    Entry& e = entries_[i];
    const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
    uint32_t hole = slot_of(e.key, e.hash);
    for (uint32_t s = (hole + 1) & mask; slots_[s] != 0; s = (s + 1) & mask) {
        const uint32_t home = home_slot(entries_[slots_[s] - 1].hash, mask);
        // Moves back unless its home lies in (hole, s].
        if (((s - home) & mask) >= ((s - hole) & mask)) {
            slots_[hole] = slots_[s];
            hole = s;
        }
    }
    slots_[hole] = 0;
    garbage_ += e.words;
    e.live = false;
    --count_;
    if (e.names != none) --names_;
    free_.push_back(i);
}

// The live blocks moved down to the arena's start, in their order there.
void BlitCache::close_up() {
    ++moves_;
    order_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].live && entries_[i].names == none) order_.push_back(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return entries_[a].at < entries_[b].at; });
    size_t to = 0;
    for (const uint32_t i : order_) {
        Entry& e = entries_[i];
        if (e.at != to) std::memmove(arena_.data() + to, arena_.data() + e.at, e.words * sizeof(uint32_t));
        e.at = static_cast<uint32_t>(to);
        to += e.words;
    }
    top_ = to;
    garbage_ = 0;
}

// Room for a block of `words` and an entry: blocks unused long enough go,
// and the arena closes up once what has gone is worth moving the rest for.
bool BlitCache::make_room(size_t words) {
    while (free_.empty())
        if (!drop_oldest_idle()) return false;
    if (words > arena_.size()) return false;
    if (top_ + words <= arena_.size()) return true;
    // Enough to make closing up pay: an eighth of the arena, or all that can go.
    while (garbage_ < arena_.size() / 8 || arena_.size() - top_ + garbage_ < words)
        if (!drop_oldest_idle()) break;
    if (arena_.size() - top_ + garbage_ < words) return false;
    close_up();
    return true;
}

// Entries are only stamped when used (threads peeking together could not
// keep a list in order), so the unused ones are found by a look over them
// all, kept oldest last and taken one by one: one look serves many drops.
bool BlitCache::drop_oldest_idle() {
    auto idle = [&](uint32_t i) { return entries_[i].live && clock_ - entries_[i].used >= min_idle_; };
    while (!idle_.empty() && !idle(idle_.back())) idle_.pop_back();  // used again, or gone with its block
    if (idle_.empty()) {
        // Nothing new can have become idle before the clock moves on.
        if (idle_scan_ == clock_ && clock_ != 0) return false;
        idle_scan_ = clock_;
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (idle(i)) idle_.push_back(i);
        std::sort(idle_.begin(), idle_.end(), [&](uint32_t a, uint32_t b) {
            return entries_[a].used != entries_[b].used ? entries_[a].used > entries_[b].used : a > b;
        });
        if (idle_.empty()) return false;
    }
    drop(idle_.back());
    idle_.pop_back();
    return true;
}

BlitCache::Block BlitCache::block_at(const Entry& e) const {
    const uint32_t* row_run = arena_.data() + e.at;
    const uint32_t h = static_cast<uint32_t>(e.h);
    return {e.ox, e.oy, e.w, e.h, row_run, row_run + h + 1, row_run + 2 * h + 1, row_run + 2 * h + 1 + e.runs};
}

const BlitCache::Block* BlitCache::view(const Entry& e) {
    view_ = block_at(e);
    return &view_;
}

// Written only when it changes: threads peeking at the same entry in one
// pass then share its line instead of taking it from each other.
void BlitCache::touch(uint32_t i) const {
    std::atomic_ref<uint64_t> used(const_cast<uint64_t&>(entries_[i].used));
    if (used.load(std::memory_order_relaxed) != clock_) used.store(clock_, std::memory_order_relaxed);
}

uint32_t BlitCache::block_of(uint32_t i) const {
    const Entry& e = entries_[i];
    if (e.names == none) return i;
    const Entry& b = entries_[e.names];
    return b.live && b.names == none && b.made == e.names_made ? e.names : none;
}

uint32_t BlitCache::lookup(const Key& k) {
    ++clock_;
    const uint32_t e = slots_[slot_of(k, hash_of(k))];
    if (e == 0) return none;
    const uint32_t i = e - 1;
    const uint32_t b = block_of(i);
    if (b == none) {  // named a block that has gone
        drop(i);
        return none;
    }
    touch(i);
    if (b != i) touch(b);  // in use under another name: it stays
    return b;
}

const BlitCache::Block* BlitCache::find(const Key& k) {
    const uint32_t b = lookup(k);
    return b == none ? nullptr : view(entries_[b]);
}

bool BlitCache::peek(const Key& k, Block& out) const {
    const uint32_t e = slots_[slot_of(k, hash_of(k))];
    if (e == 0) return false;
    const uint32_t b = block_of(e - 1);
    if (b == none) return false;  // dropped by the next lookup that finds it
    touch(e - 1);
    if (b != e - 1) touch(b);
    out = block_at(entries_[b]);
    return true;
}

const BlitCache::Block* BlitCache::share(const Key& k, const Key& to) {
    const uint32_t b = lookup(to);
    if (b == none) return nullptr;
    const Block* found = view(entries_[b]);
    const uint32_t h = hash_of(k);
    // A name takes an entry and no words, so making room never moves a block.
    if (slots_[slot_of(k, h)] != 0 || !make_room(0)) return found;
    const uint32_t i = free_.back();
    free_.pop_back();
    Entry& e = entries_[i];
    e.key = k;
    e.hash = h;
    e.at = e.words = e.runs = 0;
    e.names = b, e.names_made = entries_[b].made;
    e.used = clock_;
    e.live = true;
    slots_[slot_of(k, h)] = i + 1;
    ++count_;
    ++names_;
    return found;
}

bool BlitCache::wants(const Key& k, int w, int h) {
    // A few huge blocks would crowd out the many small ones.
    const size_t most = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (most > arena_.size() / 16) return false;
    const uint32_t hash = hash_of(k);
    uint32_t& seen = seen_[(hash >> 8) % seen_slots];
    if (seen != hash) {
        seen = hash;
        return false;
    }
    // A quarter of the box is about the least a block holds: no room for
    // that and it is not made at all.
    if (!make_room(most / 4 + 2 * static_cast<size_t>(h) + 1)) return false;
    seen = 0;
    return true;
}

const BlitCache::Block* BlitCache::keep(const Key& k, int ox, int oy, int w, int h, const uint32_t* rect) {
    size_t runs = 0, pixels = 0;
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            const bool on = (rect[static_cast<size_t>(v) * w + u] >> 24) != 0;
            pixels += on;
            runs += on && (u == 0 || (rect[static_cast<size_t>(v) * w + u - 1] >> 24) == 0);
        }
    const size_t hh = static_cast<size_t>(h);
    const size_t words = 2 * hh + 1 + runs + pixels;
    if (!make_room(words)) return nullptr;
    const uint32_t i = free_.back();
    free_.pop_back();
    uint32_t* row_run = arena_.data() + top_;
    uint32_t* row_px = row_run + hh + 1;
    uint32_t* run = row_px + hh;
    uint32_t* px = run + runs;
    uint32_t nr = 0, np = 0;
    for (int v = 0; v < h; ++v) {
        const uint32_t* row = rect + static_cast<size_t>(v) * w;
        row_run[v] = nr, row_px[v] = np;
        for (int u = 0; u < w;) {
            if ((row[u] >> 24) == 0) {
                ++u;
                continue;
            }
            const int start = u;
            while (u < w && (row[u] >> 24) != 0) px[np++] = row[u++];
            run[nr++] = static_cast<uint32_t>(start) | static_cast<uint32_t>(u - start) << 16;
        }
    }
    row_run[h] = nr;
    Entry& e = entries_[i];
    e.key = k;
    e.hash = hash_of(k);
    e.ox = ox, e.oy = oy, e.w = w, e.h = h;
    e.at = static_cast<uint32_t>(top_), e.words = static_cast<uint32_t>(words), e.runs = nr;
    e.made = ++made_;
    e.names = none;
    e.used = clock_;
    e.live = true;
    top_ += words;
    slots_[slot_of(k, e.hash)] = i + 1;
    ++count_;
    return view(e);
}

}  // namespace zp
