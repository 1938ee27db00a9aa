// A frame kept and then drawn by bands of rows, on one thread or several,
// must come out as the same draws made one by one straight into the picture.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "platform/changes.hpp"
#include "platform/draw_queue.hpp"

namespace {

using zp::BlitFrame;
using zp::BlitInk;
using zp::BlitOp;
using zp::BlitTarget;
using zp::DrawQueue;

constexpr int pw = 160, ph = 150;  // bands of 48 rows: three edges and a short last band

struct Picture {
    std::vector<uint32_t> px = std::vector<uint32_t>(pw * ph, 0u);
    BlitTarget target() { return {px.data(), pw, pw, ph}; }
    std::vector<uint32_t> rgb() const {
        std::vector<uint32_t> out(px);
        for (uint32_t& c : out) c &= 0xFFFFFFu;
        return out;
    }
};

// Two frames with holes: an opaque one (a sprite) and a soft one (a glyph's
// coverage), in one atlas with a clear texel around each, as a font's has.
struct Sheet {
    static constexpr int stride = 40, w = 17, h = 13;
    std::vector<uint32_t> argb = std::vector<uint32_t>(stride * (h + 2), 0u);
    zp::FrameRuns runs[2];
    Sheet() {
        std::mt19937 gen(7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                argb[(y + 1) * stride + 1 + x] = gen() % 5 == 0 ? 0u : 0xFF000000u | (gen() & 0xFFFFFFu) | 1u;
                argb[(y + 1) * stride + 21 + x] = (gen() & 0xFF000000u) | 0xFFFFFFu;
            }
    }
    BlitFrame sprite() { return {argb.data() + stride + 1, stride, w, h, 6, 5, &runs[0], false}; }
    BlitFrame glyph() { return {argb.data() + stride + 21, stride, w, h, -2, -1, &runs[1], true}; }
};

// One draw of a busy frame, as the queue and the blitter each take it.
struct Draw {
    enum { upright, mapped, turned, glyph, fill } kind;  // turned: at any angle, never kept
    double x, y, rot, sx, sy;
    BlitInk ink;
};

// A frame's worth of draws: sprites turned by quarters and at any angle,
// shrunk like trails and sparks, many straddling a band's edge; glyphs at a
// fraction of a pixel; rectangles. `pass` moves a few of them, as play does.
std::vector<Draw> busy_frame(int pass, int count) {
    std::mt19937 gen(11);
    const BlitInk inks[] = {{BlitOp::blend, 255, 255, 255, 255}, {BlitOp::blend, 200, 90, 40, 130},
                            {BlitOp::add, 255, 255, 255, 153},   {BlitOp::add, 225, 100, 100, 77},
                            {BlitOp::none, 30, 60, 90, 255},     {BlitOp::mod, 120, 250, 80, 255}};
    std::vector<Draw> out;
    for (int i = 0; i < count; ++i) {
        Draw d{};
        d.ink = inks[gen() % 6];
        d.x = static_cast<int>(gen() % (pw + 30)) - 15;
        d.y = i % 3 == 0 ? 48 * static_cast<int>(1 + gen() % 3) - 4 + static_cast<int>(gen() % 9)
                         : static_cast<int>(gen() % (ph + 30)) - 15;
        if (i % 7 == pass % 7) d.x += pass;
        d.rot = i % 4 == 0 ? 37.0 * (i % 11) : 90.0 * (gen() % 4);
        d.sx = d.sy = i % 5 == 0 ? 1.0 : 0.1 + 0.05 * (gen() % 30);
        if (i % 9 == 0) d.sx = -d.sx;
        switch (gen() % 10) {
            case 0: d.kind = Draw::upright; break;
            case 1: d.kind = Draw::glyph, d.x += 0.25 * (gen() % 4), d.y += 0.5 * (gen() % 2); break;
            case 2: d.kind = Draw::fill; break;
            case 3: d.kind = Draw::turned, d.rot = 3.0 + 7.3 * (i % 50), d.sx = 0.4 + 0.13 * (i % 17); break;
            default: d.kind = Draw::mapped; break;
        }
        out.push_back(d);
    }
    return out;
}

void draw_directly(Picture& p, Sheet& s, const std::vector<Draw>& draws) {
    const BlitTarget t = p.target();
    for (const Draw& d : draws) {
        const int ix = static_cast<int>(d.x), iy = static_cast<int>(d.y);
        switch (d.kind) {
            case Draw::upright: zp::blit_upright(t, s.sprite(), ix, iy, d.ink); break;
            case Draw::mapped:
            case Draw::turned: zp::blit_mapped(t, s.sprite(), ix, iy, d.rot, d.sx, d.sy, d.ink); break;
            case Draw::glyph: zp::blit_mapped(t, s.glyph(), d.x, d.y, d.rot, d.sx, d.sy, d.ink); break;
            case Draw::fill: zp::fill_upright(t, ix, iy, 23, 9, d.ink); break;
        }
    }
}

void queue_up(DrawQueue& q, Sheet& s, const std::vector<Draw>& draws) {
    q.clear(0x203040);
    for (const Draw& d : draws) {
        const int ix = static_cast<int>(d.x), iy = static_cast<int>(d.y);
        switch (d.kind) {
            case Draw::upright: q.upright(s.sprite(), ix, iy, d.ink); break;
            case Draw::mapped: q.mapped(s.sprite(), ix, iy, d.rot, d.sx, d.sy, d.ink, true); break;
            case Draw::turned: q.mapped(s.sprite(), ix, iy, d.rot, d.sx, d.sy, d.ink, false); break;
            case Draw::glyph: q.mapped(s.glyph(), d.x, d.y, d.rot, d.sx, d.sy, d.ink, false); break;
            case Draw::fill: q.fill(ix, iy, 23, 9, d.ink); break;
        }
    }
}

struct Case {
    const char* name;
    int threads;
    size_t cache_budget;
    uint64_t min_idle;
};

// Several passes, so that mappings are first drawn directly, then kept, then
// drawn from the cache; a cache too small for them all makes room as it
// plans, moving the blocks that earlier plans found. Each band, once drawn,
// is copied where it changed into a window's picture, as the flip does: every
// row is told of once, drawn, and the window ends as the frame with the
// boxes a comparison of the whole picture would give.
TEST(draw_queue_test, a_frame_drawn_by_bands_is_the_frame_drawn_draw_by_draw) {
    const Case cases[] = {{"one thread", 1, zp::BlitCache::default_budget, zp::BlitCache::default_min_idle},
                          {"four threads", 4, zp::BlitCache::default_budget, zp::BlitCache::default_min_idle},
                          {"four threads, a small cache", 4, 64 << 10, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        DrawQueue q(c.threads, c.cache_budget, c.min_idle);
        const uint64_t moves = q.cache().moves();
        q.set_shared_from(1, 0.0);
        int helped = 0;
        Picture shown;
        std::vector<zp::ChangedBox> bands(zp::change_bands(ph));  // kept from frame to frame, as the flip's
        for (int pass = 0; pass < 12; ++pass) {
            const std::vector<Draw> draws = busy_frame(pass, 900);
            Picture want;
            std::fill(want.px.begin(), want.px.end(), 0x203040u);
            draw_directly(want, sheet, draws);
            Picture got, before = shown;
            queue_up(q, sheet, draws);
            std::vector<std::atomic<int>> told(ph);
            q.flush(got.target(), [&](int row0, int row1) {
                for (int y = row0; y < row1; ++y) told[y].fetch_add(1);
                zp::copy_changed_rows(got.px.data(), pw, shown.px.data(), pw, pw, row0, row1, bands.data());
            });
            EXPECT_TRUE(q.empty());
            ASSERT_EQ(got.rgb(), want.rgb()) << "pass " << pass;
            for (int y = 0; y < ph; ++y) ASSERT_EQ(told[y].load(), 1) << "pass " << pass << ", row " << y;
            ASSERT_EQ(shown.px, got.px) << "pass " << pass;
            std::vector<zp::ChangedBox> whole(bands.size());
            const int n = zp::copy_changes(got.px.data(), pw, before.px.data(), pw, pw, ph, whole.data());
            ASSERT_EQ(zp::gather_boxes(bands.data(), static_cast<int>(bands.size())), n) << "pass " << pass;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(bands[i].x, whole[i].x) << "pass " << pass << ", box " << i;
                EXPECT_EQ(bands[i].y, whole[i].y) << "pass " << pass << ", box " << i;
                EXPECT_EQ(bands[i].w, whole[i].w) << "pass " << pass << ", box " << i;
                EXPECT_EQ(bands[i].h, whole[i].h) << "pass " << pass << ", box " << i;
            }
            helped += q.helped_last();
        }
        if (c.threads == 1) {
            EXPECT_EQ(helped, 0);
        }
        if (c.cache_budget < zp::BlitCache::default_budget) {
            EXPECT_GT(q.cache().moves(), moves);  // what the case is for
        }
        EXPECT_GT(q.cache().blocks(), 0u);
    }
}

// A turned frame's mapping starts where the whole picture's would, however
// its rows are cut into bands: its rows below a band's edge step on from
// there, rounding as they did.
TEST(draw_queue_test, a_turned_frame_cut_by_a_band_keeps_its_pixels) {
    Sheet sheet;
    const BlitInk ink{BlitOp::blend, 255, 255, 255, 255};
    for (int deg = 1; deg < 360; deg += 4)
        for (const double scale : {0.7, 1.9, 3.3}) {
            Picture whole;
            zp::blit_mapped(whole.target(), sheet.sprite(), 80, 70, deg, scale, scale * 0.9, ink);
            for (int cut = 48; cut < 96; cut += 5) {
                Picture banded;
                BlitTarget t = banded.target();
                t.row1 = cut;
                zp::blit_mapped(t, sheet.sprite(), 80, 70, deg, scale, scale * 0.9, ink);
                t.row0 = cut, t.row1 = ph;
                zp::blit_mapped(t, sheet.sprite(), 80, 70, deg, scale, scale * 0.9, ink);
                ASSERT_EQ(banded.rgb(), whole.rgb()) << deg << " degrees, scale " << scale << ", cut at " << cut;
            }
        }
}

// A clear hides what came before it; a flush draws what it holds once, so
// a flush of nothing leaves the picture as it is.
TEST(draw_queue_test, a_clear_starts_the_picture_again) {
    Sheet sheet;
    DrawQueue q(2);
    Picture p;
    q.fill(0, 0, pw, ph, {BlitOp::none, 255, 0, 0, 255});
    q.clear(0x000102);
    q.upright(sheet.sprite(), 40, 44, {});
    q.flush(p.target());
    Picture want;
    std::fill(want.px.begin(), want.px.end(), 0x000102u);
    zp::blit_upright(want.target(), sheet.sprite(), 40, 44, {});
    EXPECT_EQ(p.rgb(), want.rgb());
    p.px[5] = want.px[5] = 0x00FF00;
    q.flush(p.target());
    EXPECT_EQ(p.rgb(), want.rgb());
}

}  // namespace
