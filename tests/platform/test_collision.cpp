// The pixel-exact overlap test: hand-worked touching distances under every
// quarter turn and a fall's scale, black never counting, agreement with a
// slow pixel-by-pixel reference on random shapes, and the cached masks of
// other angles holding exactly the pixels the definition counts, at every
// whole angle and every scale a fall passes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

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

struct shapes_test : ::testing::Test {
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

TEST_F(shapes_test, just_touching_and_just_missing) {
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

TEST_F(shapes_test, out_of_range_frames_never_overlap) {
    pf.set_rotation_scale(0, 1, 1);
    EXPECT_TRUE(pf.images_overlap(robot, 0, 100, 100, bolt, 0, 100, 100));
    EXPECT_FALSE(pf.images_overlap(robot, 1, 100, 100, bolt, 0, 100, 100));
    EXPECT_FALSE(pf.images_overlap(robot, -1, 100, 100, bolt, 0, 100, 100));
    EXPECT_FALSE(pf.images_overlap(robot, 0, 100, 100, 999, 0, 100, 100));
}

TEST_F(shapes_test, black_never_counts) {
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

// ---- cached masks at every whole angle and the scales the game tests under

// Robots' headings and rotators turn in whole degrees; a fall shrinks the
// robot from 1 by 0.02 a frame (in float, as the robot keeps it) while the
// overlap tests go on under that scale.
std::vector<double> game_scales() {
    std::vector<double> out;
    for (float f = 1.0f; f > 0.0f; f -= 0.02f) out.push_back(f);
    return out;
}

zp::BitMask rect_mask(int x0, int x1, int y0, int y1) {
    zp::BitMask m(46, 46);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) m.set(x, y);
    return m;
}

// Sheet-like frames, 46x46 with the handle at the centre: the robot's and
// the bolt's boxes and a ragged shape whose edges catch rounding slips.
struct SheetShapes {
    zp::BitMask robot = rect_mask(6, 39, 4, 40);
    zp::BitMask bolt = rect_mask(19, 26, 3, 42);
    zp::BitMask ragged;
    SheetShapes() {
        std::mt19937 gen(46);
        std::bernoulli_distribution on(0.35);
        ragged = zp::BitMask(46, 46);
        for (int y = 2; y < 44; ++y)
            for (int x = 3; x < 45; ++x)
                if (on(gen)) ragged.set(x, y);
    }
};

// The pixels the definition counts for a frame placed at (0, 0), in a
// window that holds every pixel it can reach.
struct RefPixels {
    int r;
    std::vector<char> in;  // (2r + 1) squared, row by row from (-r, -r)
    std::vector<std::pair<int, int>> list;
    RefPixels(const zp::BitMask& m, double rot, double scale) : r(static_cast<int>(std::ceil(33.0 * scale)) + 2) {
        in.assign(static_cast<size_t>(2 * r + 1) * (2 * r + 1), 0);
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (ref_counts({&m, 0, 0, 23, 23}, x, y, rot, scale, scale)) {
                    in[static_cast<size_t>(y + r) * (2 * r + 1) + x + r] = 1;
                    list.emplace_back(x, y);
                }
    }
    bool at(int x, int y) const {
        if (x < -r || x > r || y < -r || y > r) return false;
        return in[static_cast<size_t>(y + r) * (2 * r + 1) + x + r] != 0;
    }
};

class game_angles_test : public ::testing::TestWithParam<int> {};

TEST_P(game_angles_test, cached_masks_hold_the_counting_pixels_and_answer_as_the_mapping) {
    const double scale = game_scales()[GetParam()];
    const SheetShapes sh;
    const zp::FrameShape robot = zp::make_shape(sh.robot), bolt = zp::make_shape(sh.bolt),
                         ragged = zp::make_shape(sh.ragged);
    // Bolt and ragged frame placed around the robot at (100, 100), near the
    // distances where they start to touch at that scale.
    const int offsets[][2] = {{14, 0}, {22, 3}, {30, 0},  {0, 18},  {-5, 27}, {0, -36},
                              {20, 20}, {-25, 19}, {-33, -2}, {12, -12}, {0, 0}};
    int hits = 0, misses = 0;
    for (int a = 0; a < 360; ++a) {
        const double angle = a;
        const RefPixels want[3] = {{sh.robot, angle, scale}, {sh.bolt, angle, scale}, {sh.ragged, angle, scale}};
        const zp::FrameShape* shapes[3] = {&robot, &bolt, &ragged};
        for (int k = 0; k < 3; ++k) {
            const zp::MappedMask* got = zp::mapped_mask(*shapes[k], 23, 23, angle, scale, scale);
            ASSERT_NE(got, nullptr) << "angle " << angle << " scale " << scale;
            int wrong = 0;
            for (int y = -want[k].r; y <= want[k].r; ++y)
                for (int x = -want[k].r; x <= want[k].r; ++x)
                    wrong += want[k].at(x, y) != got->mask.opaque(x - got->ox, y - got->oy);
            ASSERT_EQ(wrong, 0) << "shape " << k << " angle " << angle << " scale " << scale;
        }
        for (int k = 1; k < 3; ++k)
            for (const auto& d0 : offsets) {
                const int d[2] = {static_cast<int>(std::lround(d0[0] * scale)),
                                  static_cast<int>(std::lround(d0[1] * scale))};
                bool expect = false;
                for (const auto& [x, y] : want[0].list) expect = expect || want[k].at(x - d[0], y - d[1]);
                const zp::Placed a{&robot, 100, 100, 23, 23};
                const zp::Placed b{shapes[k], 100 + d[0], 100 + d[1], 23, 23};
                ASSERT_EQ(zp::shapes_overlap(a, b, angle, scale, scale), expect)
                    << "shape " << k << " at +" << d[0] << ",+" << d[1] << " angle " << angle << " scale " << scale;
                ASSERT_EQ(zp::shapes_overlap(b, a, angle, scale, scale), expect);
                (expect ? hits : misses) += 1;
            }
    }
    // Both answers must come up (below a tenth, a frame covers a pixel or two).
    if (scale >= 0.1) {
        EXPECT_GT(hits, 360);
        EXPECT_GT(misses, 360);
    }
}

INSTANTIATE_TEST_SUITE_P(fall_scales, game_angles_test, ::testing::Range(0, static_cast<int>(game_scales().size())),
                         [](const ::testing::TestParamInfo<int>& i) { return "scale_" + std::to_string(i.param); });

TEST(overlap_cache_test, stays_bounded_and_answers_the_same_after_eviction) {
    const SheetShapes sh;
    const zp::FrameShape robot = zp::make_shape(sh.robot), ragged = zp::make_shape(sh.ragged);
    auto expect_reference = [&](double rot, double scale, int dx, int dy, int bhx) {
        const zp::Placed a{&robot, 100, 100, 23, 23};
        const zp::Placed b{&ragged, 100 + dx, 100 + dy, bhx, 23};
        const bool want = ref_overlap({&sh.robot, a.x, a.y, 23, 23}, {&sh.ragged, b.x, b.y, bhx, 23}, rot, scale, scale);
        EXPECT_EQ(zp::shapes_overlap(a, b, rot, scale, scale), want)
            << "rot " << rot << " scale " << scale << " at +" << dx << ",+" << dy << " handle " << bhx;
    };
    // One shape on both sides of a test, under two handles, at angles new to
    // it: the second lookup must leave the first one's mask alone, on a
    // fresh shape and on a full one.
    auto self_against_self = [&](const zp::FrameShape& shape, double rot) {
        for (int dx = -20; dx <= 40; dx += 4) {
            const zp::Placed a{&shape, 100, 100, 23, 23};
            const zp::Placed b{&shape, 100 + dx, 104, 10, 23};
            const bool want = ref_overlap({&sh.ragged, 100, 100, 23, 23}, {&sh.ragged, b.x, 104, 10, 23}, rot, 1, 1);
            EXPECT_EQ(zp::shapes_overlap(a, b, rot, 1, 1), want) << "rot " << rot << " at +" << dx;
        }
    };
    self_against_self(ragged, 333);
    for (int angle = 1; angle < 200; angle += 3) expect_reference(angle, 1.0, 30, 5, 23);
    EXPECT_LE(robot.mapped.size(), zp::mapped_masks_kept);
    EXPECT_LE(ragged.mapped.size(), zp::mapped_masks_kept);
    // The first angles were evicted long ago and come back the same.
    for (int angle = 1; angle < 40; angle += 3) expect_reference(angle, 1.0, 30, 5, 23);
    self_against_self(ragged, 334);
    // Too large to keep: tested pixel by pixel, with the same answers.
    EXPECT_EQ(zp::mapped_mask(ragged, 23, 23, 10, 4.0, 4.0), nullptr);
    for (const int dx : {60, 120, 150, 200}) expect_reference(10, 4.0, dx, 0, 23);
}

TEST(overlap_cache_test, far_corners_meet_at_the_full_reach) {
    // Opaque specks in opposite corners: they meet only when the two handles
    // are as far apart as the frames ever reach.
    const zp::BitMask corner_a = rect_mask(44, 45, 44, 45), corner_b = rect_mask(0, 1, 0, 1);
    const zp::FrameShape sa = zp::make_shape(corner_a), sb = zp::make_shape(corner_b);
    int met = 0;
    for (const double scale : {1.0, 0.5}) {
        for (const double rot : {1.0, 45.0, 89.0, 135.0, 200.0, 314.0}) {
            const RefPixels pa(corner_a, rot, scale), pb(corner_b, rot, scale);
            std::vector<std::pair<int, int>> meet;
            for (const auto& p : pa.list)
                for (const auto& q : pb.list) meet.emplace_back(p.first - q.first, p.second - q.second);
            for (const auto& [mx, my] : meet)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int ox = mx + dx, oy = my + dy;
                        const bool want = std::find(meet.begin(), meet.end(), std::make_pair(ox, oy)) != meet.end();
                        const zp::Placed a{&sa, 200, 200, 23, 23}, b{&sb, 200 + ox, 200 + oy, 23, 23};
                        EXPECT_EQ(zp::shapes_overlap(a, b, rot, scale, scale), want)
                            << "rot " << rot << " scale " << scale << " at +" << ox << ",+" << oy;
                        met += want;
                    }
        }
    }
    EXPECT_GT(met, 12);
}

}  // namespace
