// Turned and scaled frames drawn from the blitter's cache of upright blocks
// must land exactly as the direct mapping draws them, wherever they stand,
// and a block must never outlive what it was made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/soft_blit.hpp"

namespace {

using zp::BlitCache;
using zp::BlitFrame;
using zp::BlitInk;
using zp::BlitOp;
using zp::BlitTarget;

constexpr int pw = 96, ph = 80;  // a small picture: draws near every edge

struct Picture {
    std::vector<uint32_t> px;
    BlitTarget target() { return {px.data(), pw, pw, ph}; }
    // What is shown: a copied frame pixel may leave its alpha in the top byte.
    std::vector<uint32_t> rgb() const {
        std::vector<uint32_t> out(px);
        for (uint32_t& c : out) c &= 0xFFFFFFu;
        return out;
    }
};

Picture background(uint32_t seed) {
    std::mt19937 gen(seed);
    Picture p;
    p.px.resize(pw * ph);
    for (uint32_t& c : p.px) c = gen() & 0xFFFFFFu;
    return p;
}

// An asymmetric 13 x 11 frame with holes, inside an atlas row wider than it,
// its handle off its centre.
struct Sheet {
    static constexpr int stride = 20, w = 13, h = 11;
    std::vector<uint32_t> argb = std::vector<uint32_t>(stride * h, 0u);
    zp::FrameRuns runs;
    explicit Sheet(uint32_t seed) { paint(seed); }
    void paint(uint32_t seed) {
        std::mt19937 gen(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb[y * stride + x] = (gen() % 4 == 0 || (x > 8 && y < 3)) ? 0u : 0xFF000000u | (gen() & 0xFFFFFFu) | 1u;
        runs = {};  // as set_frame leaves a frame whose pixels changed
    }
    BlitFrame frame(BlitCache* cache, int hx = 4, int hy = 7) {
        return {argb.data(), stride, w, h, hx, hy, &runs, false, cache};
    }
};

struct Mapping {
    double rot, sx, sy;
};
const Mapping mappings[] = {
    {90, 1, 1},     {180, 1, 1},   {270, 1, 1},        {0, 0.6, 0.6},   {90, 0.6, 0.6}, {270, 1.7, 0.8},
    {180, -1.3, 1}, {0, 2.1, 0.45}, {37, 1, 1},        {37, 0.8, 0.8},  {-123, 1.7, 0.9}, {200, -0.7, 1.2},
};

const BlitInk inks[] = {
    {BlitOp::blend, 255, 255, 255, 255},  // a masked copy
    {BlitOp::blend, 200, 90, 40, 130},    // tinted and faded
    {BlitOp::add, 255, 255, 255, 153},    // a trail
    {BlitOp::add, 225, 100, 100, 77},     // a spark
};

// Whole points inside, across each edge and a corner of the picture.
const int points[][2] = {{40, 38}, {2, 40}, {93, 37}, {45, 1}, {48, 78}, {1, 2}, {94, 79}, {-3, 30}, {60, 84}};

std::string what(const Mapping& m, const BlitInk& k, int x, int y) {
    return "rot " + std::to_string(m.rot) + " scale " + std::to_string(m.sx) + "x" + std::to_string(m.sy) + " op " +
           std::to_string(static_cast<int>(k.op)) + " alpha " + std::to_string(k.a) + " at " + std::to_string(x) +
           "," + std::to_string(y);
}

// The direct draw of the frame, for comparing with a draw through a cache.
Picture direct(Sheet& sheet, const Mapping& m, const BlitInk& k, int x, int y, uint32_t seed, int hx = 4, int hy = 7) {
    Picture p = background(seed);
    zp::blit_mapped(p.target(), sheet.frame(nullptr, hx, hy), x, y, m.rot, m.sx, m.sy, k);
    return p;
}

TEST(blit_cache_test, blocks_draw_each_pixel_as_the_direct_mapping_wherever_they_stand) {
    Sheet sheet(5);
    BlitCache cache;
    uint32_t seed = 100;
    for (const Mapping& m : mappings)
        for (const BlitInk& k : inks) {
            const size_t before = cache.blocks();
            // Asked for once, made the second time, then drawn from.
            for (const auto& at : points) {
                Picture p = background(++seed);
                zp::blit_mapped(p.target(), sheet.frame(&cache), at[0], at[1], m.rot, m.sx, m.sy, k);
                ASSERT_EQ(p.rgb(), direct(sheet, m, k, at[0], at[1], seed).rgb()) << what(m, k, at[0], at[1]);
            }
            // Blocks are kept the same for every ink; at any angle a block
            // also depends on the box's offsets, so more may be kept.
            if (&k == &inks[0]) {
                EXPECT_GT(cache.blocks(), before) << what(m, k, 0, 0);
            }
        }
}

TEST(blit_cache_test, scales_that_land_on_the_same_pixels_share_one_block) {
    // Sparks: each its own scale between 0.4 and 0.8, all of one frame. Most
    // land on the same pixel centres as some other scale.
    Sheet sheet(11);
    BlitCache cache;
    const BlitInk spark{BlitOp::add, 225, 100, 100, 77};
    std::mt19937 gen(3);
    std::uniform_real_distribution<float> scale(0.4f, 0.8f);
    const int scales = 400;
    for (int i = 0; i < scales; ++i) {
        const double s = scale(gen);
        const Mapping m{0, s, s};
        for (int k = 0; k < 3; ++k) {
            const auto& at = points[(i + k) % 9];
            Picture p = background(static_cast<uint32_t>(i * 3 + k));
            zp::blit_mapped(p.target(), sheet.frame(&cache), at[0], at[1], 0, s, s, spark);
            ASSERT_EQ(p.rgb(), direct(sheet, m, spark, at[0], at[1], static_cast<uint32_t>(i * 3 + k)).rgb())
                << what(m, spark, at[0], at[1]);
        }
    }
    // A 13 x 11 frame shrunk to under 11 x 9 has only a few dozen such mappings.
    EXPECT_GT(cache.blocks(), 5u);
    EXPECT_LT(cache.blocks(), 60u);
}

TEST(blit_cache_test, a_scale_too_small_to_land_a_pixel_is_kept_as_nothing) {
    // A trail shrinks by steps to nothing: its smallest scales land no pixel
    // centre at all, the next few land one or two. Each quarter turn's empty
    // scales share one empty block; none of it may hide a pixel that lands.
    Sheet sheet(17);
    BlitCache cache;
    const BlitInk trail{BlitOp::add, 255, 255, 255, 40};
    uint32_t seed = 900;
    for (const double s : {0.02, 0.04, 0.06, 0.08, 0.1, 0.12, 0.16, 0.2})
        for (const double rot : {0.0, 90.0, 180.0, 270.0}) {
            const Mapping m{rot, s, s};
            for (int k = 0; k < 3; ++k) {
                const auto& at = points[k];
                Picture p = background(++seed);
                zp::blit_mapped(p.target(), sheet.frame(&cache), at[0], at[1], rot, s, s, trail);
                ASSERT_EQ(p.rgb(), direct(sheet, m, trail, at[0], at[1], seed).rgb()) << what(m, trail, at[0], at[1]);
            }
        }
    // Only the scales that land pixels make blocks of them.
    BlitCache empty_only;
    for (int k = 0; k < 3; ++k)
        for (const double s : {0.02, 0.03, 0.04})
            for (const double rot : {0.0, 90.0, 180.0, 270.0}) {
                Picture p = background(7);
                zp::blit_mapped(p.target(), sheet.frame(&empty_only), 40, 38, rot, s, s, trail);
            }
    EXPECT_GE(empty_only.blocks(), 1u);
    EXPECT_LE(empty_only.blocks(), 4u);
}

TEST(blit_cache_test, a_second_name_never_shows_another_block) {
    // One-pixel blocks, free to go as soon as room is wanted: the entries run
    // out first, and the oldest goes to make room for the next. A name made
    // after its block is newer than it, so the block goes first and its
    // entry is taken at once by the block that wanted the room.
    BlitCache cache(64 << 10, 1);
    auto key = [](uint64_t frame) {
        BlitCache::Key k;
        k.frame = frame;
        return k;
    };
    auto make = [&](uint64_t frame) {
        const BlitCache::Key k = key(frame);
        const uint32_t px = 0xFF000000u | static_cast<uint32_t>(frame);
        if (cache.find(k)) return false;  // as a draw asks: the lookups are the cache's clock
        cache.wants(k, 1, 1);  // the first ask only marks it
        return cache.wants(k, 1, 1) && cache.keep(k, 0, 0, 1, 1, &px);
    };
    ASSERT_TRUE(make(1));
    const BlitCache::Block* named = cache.share(key(1000), key(1));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->px[0] & 0xFFFFFFu, 1u);
    for (uint64_t f = 2; f < 100000; ++f) {
        const size_t before = cache.blocks();
        ASSERT_TRUE(make(f));
        if (cache.blocks() > before) continue;
        // Block 1 has gone: its name shows nothing now, never block f.
        const BlitCache::Block* b = cache.find(key(1000));
        EXPECT_EQ(b, nullptr) << "it shows " << (b->px[0] & 0xFFFFFFu);
        return;
    }
    FAIL() << "no block ever went";
}

TEST(blit_cache_test, a_full_cache_never_draws_a_stale_block) {
    // A budget of a few blocks, each free to go as soon as another wants room.
    const size_t budget = 96 << 10;
    Sheet sheet(7);
    BlitCache cache(budget, 1);
    const BlitInk ink{BlitOp::add, 225, 100, 100, 200};
    auto draw = [&](const Mapping& m, int hx, int hy, int x, int y, uint32_t seed) {
        Picture p = background(seed);
        zp::blit_mapped(p.target(), sheet.frame(&cache, hx, hy), x, y, m.rot, m.sx, m.sy, ink);
        return p;
    };
    const Mapping a{90, 0.6, 0.6}, b{37, 0.8, 0.8};
    for (int i = 0; i < 3; ++i) draw(a, 4, 7, 40, 38, 1), draw(b, 4, 7, 40, 38, 1);
    ASSERT_GE(cache.blocks(), 2u);
    // Past its bound, many times over: scales near A's (whose blocks differ
    // from A's by a pixel here and there), each kept as it is asked for
    // twice; older ones asked for again after they may have gone; and a few
    // asked for all along, made between the others, so that they stay and
    // are moved down as the arena closes up.
    auto other = [](int i) { return Mapping{i % 2 ? 90.0 : 33.0 + i % 7, 0.8 + 0.0027 * i, 0.8 + 0.0027 * i}; };
    std::vector<Mapping> hot;
    for (int i = 0; i < 400; ++i) {
        if (i % 5 == 0 && hot.size() < 8) hot.push_back({i % 2 ? 270.0 : 51.0, 1.001 + 0.01 * i, 1.003 + 0.01 * i});
        std::vector<Mapping> asked{other(i), other(i), other(i / 2), hot[static_cast<size_t>(i) % hot.size()]};
        if (i % 10 == 0) asked.insert(asked.end(), {a, b});
        for (const Mapping& m : asked)
            ASSERT_EQ(draw(m, 4, 7, 40, 38, i).rgb(), direct(sheet, m, ink, 40, 38, i).rgb()) << what(m, ink, 40, 38);
        ASSERT_LE(cache.bytes(), budget);
    }
    for (const Mapping& m : {a, b}) {
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(draw(m, 4, 7, 40, 38, 3).rgb(), direct(sheet, m, ink, 40, 38, 3).rgb()) << what(m, ink, 40, 38);
        // The handle moved: a block of the old handle would land shifted.
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(draw(m, 6, 2, 40, 38, 4).rgb(), direct(sheet, m, ink, 40, 38, 4, 6, 2).rgb()) << what(m, ink, 40, 38);
    }
    // New pixels in the same frame: its old blocks are never drawn again.
    sheet.paint(8);
    for (const Mapping& m : {a, b})
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(draw(m, 4, 7, 40, 38, 5).rgb(), direct(sheet, m, ink, 40, 38, 5).rgb()) << what(m, ink, 40, 38);
}

TEST(blit_cache_test, a_block_with_no_room_left_draws_as_the_direct_mapping) {
    // Nothing ever idle long enough to go: once full, every block made finds
    // no room and is drawn once from what was made.
    Sheet sheet(9);
    BlitCache cache(128 << 10, ~uint64_t{0});
    const BlitInk ink{BlitOp::blend, 200, 90, 40, 130};
    size_t full = 0;
    for (int i = 0; i < 300; ++i) {
        // Large blocks, so the arena fills before the entries run out.
        const Mapping m = i % 5 ? Mapping{90.0 * (i % 4), 2.0 + 0.002 * i, 2.0 + 0.001 * i}
                                : Mapping{20.0 + i, 1.3 + 0.001 * i, 1.3};
        for (const auto& at : {points[i % 9], points[i % 9], points[(i + 4) % 9]}) {
            Picture p = background(static_cast<uint32_t>(i));
            zp::blit_mapped(p.target(), sheet.frame(&cache), at[0], at[1], m.rot, m.sx, m.sy, ink);
            ASSERT_EQ(p.rgb(), direct(sheet, m, ink, at[0], at[1], static_cast<uint32_t>(i)).rgb()) << what(m, ink, at[0], at[1]);
        }
        full = std::max(full, cache.blocks());
    }
    EXPECT_EQ(cache.blocks(), full);  // it filled, then kept no more
    EXPECT_GT(full, 5u);
}

}  // namespace
