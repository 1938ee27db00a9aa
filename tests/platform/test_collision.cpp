// The pixel-exact overlap test: hand-worked touching distances under every
// quarter turn and a fall's scale, black never counting, and agreement with
// a slow pixel-by-pixel reference on random shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/collision.hpp"
#include "platform/platform.hpp"

namespace {

// A 46x46 frame (centre handle) with one opaque rectangle, inclusive bounds.
zp::Picture rect_frame(int x0, int x1, int y0, int y1, uint32_t rgb = 0x80C040) {
    zp::Picture p{46, 46, std::vector<uint32_t>(46 * 46, 0)};
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.px[y * 46 + x] = rgb;
    return p;
}

struct Shapes : ::testing::Test {
    zp::Platform pf;
    zp::ImageId robot = pf.create_image(46, 46, 1, true);  // columns 6..39, rows 4..40
    zp::ImageId bolt = pf.create_image(46, 46, 1, true);   // columns 19..26, rows 3..42
    void SetUp() override {
        pf.set_frame(robot, 0, rect_frame(6, 39, 4, 40), 0, 0);
        pf.set_frame(bolt, 0, rect_frame(19, 26, 3, 42), 0, 0);
    }
};

struct TouchCase {
    float rot, scale;
    bool beside;  // bolt to the right of the robot, else below it
    int touch;    // bolt's x (beside) or y (below) that still touches; one more misses
};

// Worked out from the definition, with the robot at (100, 100): e.g. at 0 the
// robot's last column is x 116 and the bolt's first is its x - 4, so 120 touches.
const TouchCase touch_cases[] = {
    {0, 1, true, 120},      {0, 1, false, 137},     {90, 1, true, 138},     {90, 1, false, 120},
    {180, 1, true, 120},    {180, 1, false, 138},   {270, 1, true, 137},    {270, 1, false, 120},
    {450, 1, true, 138},    {450, 1, false, 120},   {-90, 1, true, 137},    {-90, 1, false, 120},
    {0, 0.5f, true, 109},   {0, 0.5f, false, 118},  {90, 0.5f, true, 119},  {90, 0.5f, false, 109},
    {180, 0.5f, true, 110}, {180, 0.5f, false, 119}, {270, 0.5f, true, 118}, {270, 0.5f, false, 110},
    {450, 0.5f, true, 119}, {450, 0.5f, false, 109}, {-90, 0.5f, true, 118}, {-90, 0.5f, false, 110},
};

TEST_F(Shapes, just_touching_and_just_missing) {
    for (const TouchCase& c : touch_cases) {
        pf.set_rotation_scale(c.rot, c.scale, c.scale);
        for (const int d : {0, 1}) {
            const int bx = c.beside ? c.touch + d : 100;
            const int by = c.beside ? 100 : c.touch + d;
            EXPECT_EQ(pf.images_overlap(robot, 0, 100, 100, bolt, 0, bx, by), d == 0)
                << "rot " << c.rot << " scale " << c.scale << (c.beside ? " beside at x " : " below at y ")
                << (c.beside ? bx : by);
            // The test is symmetric in its two frames.
            EXPECT_EQ(pf.images_overlap(bolt, 0, bx, by, robot, 0, 100, 100), d == 0);
        }
    }
}

TEST_F(Shapes, out_of_range_frames_never_overlap) {
    pf.set_rotation_scale(0, 1, 1);
    EXPECT_TRUE(pf.images_overlap(robot, 0, 100, 100, bolt, 0, 100, 100));
    EXPECT_FALSE(pf.images_overlap(robot, 1, 100, 100, bolt, 0, 100, 100));
    EXPECT_FALSE(pf.images_overlap(robot, -1, 100, 100, bolt, 0, 100, 100));
    EXPECT_FALSE(pf.images_overlap(robot, 0, 100, 100, 999, 0, 100, 100));
}

TEST_F(Shapes, black_never_counts) {
    // A ring: opaque border two pixels wide, pure black inside, and one
    // near-black pixel (1, 1, 1) inside that is a visible colour.
    zp::Picture ring = rect_frame(10, 35, 10, 35);
    for (int y = 12; y <= 33; ++y)
        for (int x = 12; x <= 33; ++x) ring.px[y * 46 + x] = 0;
    ring.px[30 * 46 + 30] = 0x010101;
    const zp::ImageId ring_img = pf.create_image(46, 46, 1, true);
    pf.set_frame(ring_img, 0, ring, 0, 0);
    const zp::ImageId dot = pf.create_image(1, 1, 1, false);
    pf.set_frame(dot, 0, zp::Picture{1, 1, {0xFFFFFF}}, 0, 0);
    pf.set_rotation_scale(0, 1, 1);
    // Ring placed at (100, 100): frame pixel (u, v) is screen (77 + u, 77 + v).
    EXPECT_FALSE(pf.images_overlap(ring_img, 0, 100, 100, dot, 0, 77 + 20, 77 + 20));  // black inside
    EXPECT_TRUE(pf.images_overlap(ring_img, 0, 100, 100, dot, 0, 77 + 11, 77 + 20));   // the border
    EXPECT_TRUE(pf.images_overlap(ring_img, 0, 100, 100, dot, 0, 77 + 30, 77 + 30));   // near-black counts
    EXPECT_FALSE(pf.images_overlap(ring_img, 0, 100, 100, dot, 0, 77 + 9, 77 + 20));   // outside
    const zp::ImageId blank = pf.create_image(46, 46, 1, true);
    EXPECT_FALSE(pf.images_overlap(blank, 0, 100, 100, ring_img, 0, 100, 100));
}

// ---- agreement with a slow reference on random shapes

zp::BitMask random_mask(std::mt19937& gen) {
    std::uniform_int_distribution<int> size(1, 40);
    const int w = size(gen), h = size(gen);
    const double density = std::uniform_real_distribution<double>(0.02, 0.6)(gen);
    std::bernoulli_distribution on(density);
    zp::BitMask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (on(gen)) m.set(x, y);
    return m;
}

struct RefFrame {
    const zp::BitMask* m;
    int x, y, hx, hy;
};

// The definition, pixel by pixel over a generous window.
bool ref_counts(const RefFrame& f, int px, int py, double rot, double sx, double sy) {
    const double c = zp::cos_deg(rot), s = zp::sin_deg(rot);
    const double dx = px + 0.5 - f.x, dy = py + 0.5 - f.y;
    const double u = f.hx + (c * dx + s * dy) / sx;
    const double v = f.hy + (c * dy - s * dx) / sy;
    if (!(u >= 0 && v >= 0 && u < f.m->w && v < f.m->h)) return false;
    return f.m->opaque(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
}

bool ref_overlap(const RefFrame& a, const RefFrame& b, double rot, double sx, double sy) {
    for (int py = std::min(a.y, b.y) - 130; py <= std::max(a.y, b.y) + 130; ++py)
        for (int px = std::min(a.x, b.x) - 130; px <= std::max(a.x, b.x) + 130; ++px)
            if (ref_counts(a, px, py, rot, sx, sy) && ref_counts(b, px, py, rot, sx, sy)) return true;
    return false;
}

TEST(overlap_reference_test, agrees_on_random_shapes_and_positions) {
    std::mt19937 gen(20260101);
    const double rots[] = {0, 90, 180, 270, 450, -90, 37.5, 200, -123};
    const double scales[][2] = {{1, 1}, {0.5, 0.5}, {1.5, 1.5}, {0.75, 1.25}};
    std::uniform_int_distribution<int> pos(40, 80);
    int hits = 0, cases = 0;
    for (int i = 0; i < 400; ++i) {
        const zp::BitMask ma = random_mask(gen), mb = random_mask(gen);
        const zp::FrameShape sa = zp::make_shape(ma), sb = zp::make_shape(mb);
        const int ahx = std::uniform_int_distribution<int>(0, ma.w)(gen);
        const int ahy = std::uniform_int_distribution<int>(0, ma.h)(gen);
        const int bhx = std::uniform_int_distribution<int>(0, mb.w)(gen);
        const int bhy = std::uniform_int_distribution<int>(0, mb.h)(gen);
        const zp::Placed a{&sa, pos(gen), pos(gen), ahx, ahy};
        const zp::Placed b{&sb, pos(gen), pos(gen), bhx, bhy};
        const double rot = rots[i % 9];
        const auto& sc = scales[(i / 9) % 4];
        const bool want = ref_overlap({&ma, a.x, a.y, ahx, ahy}, {&mb, b.x, b.y, bhx, bhy}, rot, sc[0], sc[1]);
        ASSERT_EQ(zp::shapes_overlap(a, b, rot, sc[0], sc[1]), want)
            << "case " << i << " rot " << rot << " scale " << sc[0] << "x" << sc[1];
        hits += want;
        ++cases;
    }
    // Both answers must have been exercised for the agreement to mean much.
    EXPECT_GT(hits, cases / 5);
    EXPECT_LT(hits, cases * 4 / 5);
}

TEST(overlap_reference_test, quarter_turn_masks_match_the_mapping) {
    std::mt19937 gen(7);
    for (int i = 0; i < 20; ++i) {
        const zp::BitMask m = random_mask(gen);
        const zp::FrameShape s = zp::make_shape(m);
        const zp::Placed f{&s, 50, 60, m.w / 2, m.h / 3};
        for (int q = 1; q < 4; ++q) {
            int hx, hy;
            zp::turned_handle(m.w, m.h, f.hx, f.hy, q, hx, hy);
            const zp::BitMask& t = s.turn[q];
            for (int y = -50; y < 50; ++y)
                for (int x = -50; x < 50; ++x)
                    ASSERT_EQ(t.opaque(x + hx, y + hy), zp::pixel_counts(f, 50 + x, 60 + y, 90.0 * q, 1, 1))
                        << "quarter " << q << " at " << x << "," << y;
        }
    }
}

}  // namespace
