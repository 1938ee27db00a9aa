// Drawing on the offscreen software renderer, checked by reading back pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/collision.hpp"
#include "platform/platform.hpp"
#include "platform/test_hooks.hpp"

namespace {

// Draws images, rectangles and text through zp::Platform into an offscreen picture, then compares
// the pixels that read_back returns with values worked out in the tests. The fixture opens a 640 x
// 480 picture filled with this colour; a test builds a picture from a function of x and y, sets
// the drawing state, draws and reads back. Blend, alpha, turn, scale and colour stay set from one
// draw to the next, so loops set them again before they draw. Black image pixels count as clear,
// so a screen pixel that differs from the background is one that was drawn. The last test opens a
// smaller picture of its own.
constexpr uint32_t bg = 0x0A141E;  // (10, 20, 30)

int red(uint32_t c) { return static_cast<int>(c >> 16) & 255; }
int green(uint32_t c) { return static_cast<int>(c >> 8) & 255; }
int blue(uint32_t c) { return static_cast<int>(c) & 255; }

// Each test starts from a picture filled with `bg`. The audio hook and the fake clock go in before
// init, and the clear colour is set before the clear that uses it. A failed ASSERT here makes
// gtest skip the test body, so no test draws without graphics.
struct offscreen_test : ::testing::Test {
    zp::Platform pf;
    void SetUp() override {
        zp::PlatformOptions o;
        o.mode = zp::GraphicsMode::offscreen;
        zp::without_audio_device(pf);
        zp::use_fake_clock(pf, 0);
        ASSERT_TRUE(pf.init(o));
        ASSERT_TRUE(pf.open_graphics(zp::GraphicsMode::offscreen, 640, 480)) << pf.error();
        pf.set_clear_color(red(bg), green(bg), blue(bg));
        pf.clear();
    }
    // A frame of w x h from a picture drawn by `f(x, y)`.
    template <class F>
    zp::ImageId image_of(int w, int h, bool centred, F f) {
        // Pixels lie row by row from the top, so (x, y) is at y * w + x. The image gets one frame
        // of the same size, cut from (0, 0), so frame 0 is the whole picture.
        zp::Picture p{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.px[y * w + x] = f(x, y);
        const zp::ImageId id = pf.create_image(w, h, 1, centred);
        pf.set_frame(id, 0, p, 0, 0);
        return id;
    }
    // Sets everything that persists between draws except the colour, which a caller has to reset
    // itself. The default arguments put turn and scale back to 0 and 1, so a call to
    // set_rotation_scale has to come after this one. One factor serves both axes here.
    void state(int blend, float alpha, float rot = 0, float scale = 1) {
        pf.set_blend(blend);
        pf.set_alpha(alpha);
        pf.set_rotation_scale(rot, scale, scale);
    }
};

// A checker of colour and pure black.
uint32_t checker(int x, int y) { return (x + y) % 2 ? 0x000000 : 0xC86432; }

TEST_F(offscreen_test, mask_leaves_black_untouched_and_ignores_alpha) {
    const zp::ImageId img = image_of(8, 8, false, checker);
    state(zp::blend_mask, 0.3f);
    pf.draw_image(img, 100.9f, 50.2f, 0);  // truncated to (100, 50)
    const zp::Picture pic = zp::read_back(pf);
    // Pixels with x + y even hold the colour and the others are black: (100, 50) must be 0xC86432
    // at full strength despite the alpha of 0.3, and (101, 50) must still show the background.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pic.at(100 + x, 50 + y), checker(x, y) ? 0xC86432u : bg) << x << "," << y;
    EXPECT_EQ(pic.at(99, 50), bg);
    EXPECT_EQ(pic.at(108, 50), bg);
}

TEST_F(offscreen_test, colour_modulates) {
    const zp::ImageId img = image_of(4, 4, false, [](int, int) { return 0xFFFFFF; });
    state(zp::blend_mask, 1);
    pf.set_color(200, 100, 0);
    pf.draw_image(img, 10, 10, 0);
    // White times the ink leaves the ink itself: 255 * 200 / 255 = 200 (0xC8), then 100 (0x64) and
    // 0. An ink of 0 empties its channel without making the pixel clear.
    EXPECT_EQ(zp::read_back(pf).at(11, 11), 0xC86400u);
}

TEST_F(offscreen_test, alpha_half_blends) {
    pf.set_clear_color(200, 0, 100);
    pf.clear();
    const zp::ImageId img = image_of(8, 8, false, checker);
    state(zp::blend_alpha, 0.5f);
    pf.draw_image(img, 20, 20, 0);
    const zp::Picture pic = zp::read_back(pf);
    // Colour (200, 100, 50) half over (200, 0, 100); black stays out.
    const uint32_t mixed = pic.at(20, 20);
    // Red is 100 + 100 = 200, green 50 + 0 and blue 25 + 50 = 75. The tolerance of 2 allows for
    // truncation and for 0.5 falling between two of the 255 levels.
    EXPECT_NEAR(red(mixed), 200, 2);
    EXPECT_NEAR(green(mixed), 50, 2);
    EXPECT_NEAR(blue(mixed), 75, 2);
    EXPECT_EQ(pic.at(21, 20), 0xC80064u);
}

TEST_F(offscreen_test, additive_adds_weighted_by_alpha) {
    pf.set_clear_color(100, 50, 240);
    pf.clear();
    const zp::ImageId img = image_of(4, 4, false, [](int x, int) { return x < 2 ? 0x323232u : 0u; });
    state(zp::blend_additive, 1);
    pf.draw_image(img, 0, 0, 0);
    state(zp::blend_additive, 0.5f);
    pf.draw_image(img, 0, 10, 0);
    const zp::Picture pic = zp::read_back(pf);
    EXPECT_EQ(pic.at(0, 0), 0x9664FFu);  // (150, 100, 255): blue saturates
    EXPECT_EQ(pic.at(3, 0), 0x6432F0u);  // black adds nothing
    // The source adds 50 * 0.5 = 25 to each channel, giving 125 and 75. Blue is left unchecked, as
    // 240 + 25 saturates at either alpha.
    const uint32_t half = pic.at(1, 11);
    EXPECT_NEAR(red(half), 125, 1);
    EXPECT_NEAR(green(half), 75, 1);
}

// SDL's blitter, written out: modulate, premultiply when not opaque, then
// blend or add, each step a truncating division by 255.
uint32_t sdl_pixel(uint32_t src, uint32_t dst, int blend, const int ink[3], int a) {
    // The order of the divisions matters, since each one drops its fraction. A source channel of
    // 200 with ink 128 and alpha 127 over 100 goes 200 * 128 / 255 = 100, then 100 * 127 / 255 =
    // 49; blending adds 128 * 100 / 255 = 50 for 99, and adding gives 149.
    uint32_t out = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const int shift = 16 - 8 * ch;
        int s = static_cast<int>(src >> shift) & 255, d = static_cast<int>(dst >> shift) & 255;
        s = s * ink[ch] / 255;
        if (a < 255) s = s * a / 255;
        // Only the sum needs a cap. In a blend the source is at most `a` and the rest at most 255
        // - a, so the two cannot pass 255.
        const int r = blend == zp::blend_alpha ? s + (255 - a) * d / 255 : std::min(s + d, 255);
        out |= static_cast<uint32_t>(r) << shift;
    }
    return out;
}

// Compares every pixel exactly with sdl_pixel, with no tolerance, over 60 rounds of random pixels,
// inks and alphas. The fixed seed repeats the same rounds on each run, so a failing round can be
// found again by its number.
TEST_F(offscreen_test, blending_keeps_sdl_arithmetic_to_the_level) {
    // Rows of 15 pixels with clear ones
    // among them, over a background of every colour, upright and turned.
    std::mt19937 gen(19);
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF);
    std::uniform_int_distribution<int> level(0, 255);
    const int w = 15, h = 3;  // eight, four and three: every width the blending loops take
    for (int round = 0; round < 60; ++round) {
        std::vector<uint32_t> src(w * h), under(w * h);
        // About a quarter of the pixels are clear. Setting the lowest bit of the others keeps a
        // random 0 from being taken for a clear pixel.
        for (uint32_t& c : src) c = gen() % 4 == 0 ? 0u : any(gen) | 1u;
        for (uint32_t& c : under) c = any(gen) | 1u;
        const zp::ImageId fg = image_of(w, h, false, [&](int x, int y) { return src[y * w + x]; });
        const zp::ImageId bgi = image_of(w, h, false, [&](int x, int y) { return under[y * w + x]; });
        const int ink[3] = {level(gen), level(gen), round % 5 == 0 ? 255 : level(gen)};
        // Every seventh round is opaque, which takes the path without premultiplying. Random
        // levels alone would seldom give exactly 255.
        const int a = round % 7 == 0 ? 255 : level(gen);
        for (const int blend : {zp::blend_alpha, zp::blend_additive}) {
            for (const float rot : {0.0f, 180.0f}) {
                // Repaints the background over the previous draw. The colour has to go back to
                // white first, or the ink of the last pass would tint the background and `under`
                // would no longer describe it.
                state(zp::blend_solid, 1);
                pf.set_color(255, 255, 255);
                pf.draw_image(bgi, 300, 200, 0);
                pf.set_blend(blend);
                pf.set_alpha(static_cast<float>(a) / 255.0f);
                pf.set_rotation_scale(rot, 1, 1);
                pf.set_color(ink[0], ink[1], ink[2]);
                // Turned half a turn about its top-left corner it covers the same box.
                pf.draw_image(fg, rot == 0 ? 300.0f : 300.0f + w, rot == 0 ? 200.0f : 200.0f + h, 0);
                const zp::Picture pic = zp::read_back(pf);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // After half a turn the frame reads backwards on both axes: the screen's
                        // top-left pixel shows the frame's last one, column 14 of row 2, at index
                        // 2 * 15 + 14 = 44.
                        const uint32_t s = rot == 0 ? src[y * w + x] : src[(h - 1 - y) * w + (w - 1 - x)];
                        const uint32_t want = s ? sdl_pixel(s, under[y * w + x], blend, ink, a) : under[y * w + x];
                        ASSERT_EQ(pic.at(300 + x, 200 + y), want)
                            << "round " << round << " blend " << blend << " rot " << rot << " at " << x << "," << y;
                    }
            }
        }
    }
}

// Works in two steps, so that the test needs no mapping of its own: a masked copy on the plain
// background records which frame pixel lands where, then the same placement is blended or added
// over random pixels and checked against that record.
TEST_F(offscreen_test, turned_and_scaled_frames_blend_each_pixel_as_its_copy_shows) {
    // Where a masked copy puts a frame pixel, blending or adding the same
    // frame under the same turn and scale must mix that pixel with the one
    // under it by SDL's arithmetic, on rows of every length from 1 to 23.
    std::mt19937 gen(23);
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF);
    std::uniform_int_distribution<int> level(0, 255);
    // The 64 x 64 area is centred on the draw position: 168 + 32 = 200 and 118 + 32 = 150. The
    // longest side after scaling is 13 * 2.1 = 27.3, so the frame stays inside under each quarter
    // turn.
    const int w = 13, h = 11, area = 64, ax = 168, ay = 118;
    std::vector<uint32_t> src(w * h), under(area * area);
    // Odd blue: no frame pixel looks like the background (30).
    for (uint32_t& c : src) c = gen() % 5 == 0 ? 0u : any(gen) | 1u;
    for (uint32_t& c : under) c = any(gen) | 1u;
    const zp::ImageId fg = image_of(w, h, true, [&](int x, int y) { return src[y * w + x]; });
    const zp::ImageId bgi = image_of(area, area, false, [&](int x, int y) { return under[y * area + x]; });
    // The uneven factors would show the two axes swapped under a quarter turn, and the negative
    // ones mirror the frame about its handle.
    const struct {
        float sx, sy;
    } scales[] = {{1, 1}, {0.6f, 0.6f}, {1.7f, 1.7f}, {0.8f, 1.4f}, {-1.3f, 1}, {1, -0.7f}, {2.1f, 0.45f}};
    for (const float rot : {0.0f, 90.0f, 180.0f, 270.0f})
        for (const auto& sc : scales)
            for (const int blend : {zp::blend_alpha, zp::blend_additive}) {
                // The area still holds the previous pass. Without this clear, old pixels would
                // differ from `bg` and pass for pixels of the copy.
                pf.clear();
                state(zp::blend_mask, 1);
                pf.set_color(255, 255, 255);
                pf.set_rotation_scale(rot, sc.sx, sc.sy);
                pf.draw_image(fg, 200, 150, 0);
                const zp::Picture copy = zp::read_back(pf);
                // White ink (no modulation) in every third draw, as trails have.
                const bool white = gen() % 3 == 0;
                // Blue ink is random only in additive draws that are not white; under blend_alpha
                // it stays 255 while red and green still vary.
                const int ink[3] = {white ? 255 : level(gen), white ? 255 : level(gen),
                                    white || blend == zp::blend_alpha ? 255 : level(gen)};
                const int a = gen() % 3 == 0 ? 255 : level(gen);
                // The background covers the masked copy, which has been read back already. It
                // needs no turn, no scale and white ink: `state` resets the first two, and the
                // colour is still white from the copy.
                state(zp::blend_solid, 1);
                pf.draw_image(bgi, ax, ay, 0);
                pf.set_blend(blend);
                pf.set_alpha(static_cast<float>(a) / 255.0f);
                pf.set_rotation_scale(rot, sc.sx, sc.sy);
                pf.set_color(ink[0], ink[1], ink[2]);
                pf.draw_image(fg, 200, 150, 0);
                const zp::Picture pic = zp::read_back(pf);
                int lit = 0;
                for (int y = 0; y < area; ++y)
                    for (int x = 0; x < area; ++x) {
                        const uint32_t s = copy.at(ax + x, ay + y), d = under[y * area + x];
                        lit += s != bg;
                        const uint32_t want = s != bg ? sdl_pixel(s, d, blend, ink, a) : d;
                        ASSERT_EQ(pic.at(ax + x, ay + y), want) << "rot " << rot << " scale " << sc.sx << "x" << sc.sy
                                                                << " blend " << blend << " at " << x << "," << y;
                    }
                // Guards against a pass in which nothing was drawn and each pixel simply matched
                // `under`. The smallest scale covers about 7.8 x 6.6 = 51 pixels, of which some
                // four fifths are not clear.
                ASSERT_GT(lit, 20) << "rot " << rot << " scale " << sc.sx << "x" << sc.sy;
                EXPECT_EQ(copy.at(ax, ay), bg);  // the frame lies inside the area
            }
}

TEST_F(offscreen_test, turned_and_scaled_frames_land_where_the_overlap_test_says) {
    // An asymmetric shape whose handle is off its centre, in every blend the
    // game uses (blend and add skip clear pixels by another path than mask).
    auto shape = [](int x, int y) { return (y < 2 || x == 1 || (x > 3 && y == 4)) ? 0x40A0F0u : 0u; };
    const int w = 7, h = 5, hx = 2, hy = 1;
    zp::BitMask mask(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shape(x, y)) mask.set(x, y);
    // The overlap side gets its shape from the same function as the image, so the two can differ
    // only in how they place it. `placed` below points at this object, which has to outlive it.
    const zp::FrameShape fs = zp::make_shape(mask);
    const zp::ImageId img = image_of(w, h, false, shape);
    zp::set_handle(pf, img, hx, hy);
    // 450 and -90 degrees are quarter turns outside 0 to 359, the negative scales mirror, and 37
    // and -123 are not quarter turns at all.
    const struct {
        float rot, sx, sy;
    } cases[] = {{0, 1, 1},     {90, 1, 1},      {180, 1, 1},   {270, 1, 1},     {450, 1, 1},
                 {-90, 1, 1},   {0, 0.6f, 0.6f}, {90, 0.6f, 1.4f}, {180, 2.5f, 0.7f}, {270, 0.5f, 0.5f},
                 {90, -1, 1},   {0, 1, -1.5f},   {37, 1, 1},    {37, 0.8f, 0.8f}, {-123, 1.7f, 0.9f}};
    for (const auto& c : cases)
        for (const int blend : {zp::blend_mask, zp::blend_alpha, zp::blend_additive}) {
            pf.clear();
            pf.set_blend(blend);
            pf.set_alpha(1);
            pf.set_rotation_scale(c.rot, c.sx, c.sy);
            pf.draw_image(img, 60.7f, 40.3f, 0);
            const zp::Picture pic = zp::read_back(pf);
            // The draw is given (60.7, 40.3) and the overlap test (60, 40), so they agree only if
            // drawing truncates the position before it turns the frame.
            const zp::Placed placed{&fs, 60, 40, hx, hy};
            int drawn = 0;
            // The window reaches about 25 pixels each way from the handle. The farthest corner is
            // 5 columns and 4 rows away, at most 12.5 by 2.8 at the scale of 2.5 x 0.7, so stray
            // pixels around the shape are caught too.
            for (int y = 15; y < 65; ++y)
                for (int x = 35; x < 85; ++x) {
                    const bool lit = pic.at(x, y) != bg;
                    drawn += lit;
                    ASSERT_EQ(lit, zp::pixel_counts(placed, x, y, c.rot, c.sx, c.sy))
                        << "rot " << c.rot << " scale " << c.sx << "x" << c.sy << " blend " << blend << " at " << x
                        << "," << y;
                }
            EXPECT_GT(drawn, 3) << "rot " << c.rot << " scale " << c.sx << "x" << c.sy;
        }
}

TEST_F(offscreen_test, centred_sheet_frame_turned_matches_overlap_with_a_probe) {
    // A 46x46 frame with a centred handle, as the tile sheet has, against
    // 1x1 probes through the public overlap call.
    auto shape = [](int x, int y) { return (x >= 6 && x <= 39 && y >= 4 && y <= 12) || (x == 30 && y > 12) ? 0xFFFFFFu : 0u; };
    const zp::ImageId img = image_of(46, 46, true, shape);
    const zp::ImageId probe = image_of(1, 1, false, [](int, int) { return 0xFFFFFFu; });
    // The turn set here serves both sides: the draw uses it, and so do the images_overlap calls
    // below, which take no angle of their own.
    state(zp::blend_mask, 1, 90);
    pf.draw_image(img, 113, 33, 0);
    // The handle lies 23 pixels in, so the turned frame's box runs from about (90, 10) to (136,
    // 56). The loops go a few pixels beyond it on each side, where both answers must be no.
    const zp::Picture pic = zp::read_back(pf);
    // A 1x1 probe turned 90 degrees about its top-left corner covers the
    // screen pixel to the left of its position.
    for (int y = 5; y < 62; ++y)
        for (int x = 85; x < 142; ++x)
            ASSERT_EQ(pic.at(x, y) != bg, pf.images_overlap(img, 0, 113, 33, probe, 0, x + 1, y)) << x << "," << y;
}

// Tries a frame number past the end, a negative one, an id that was not handed out and an image
// whose bytes do not decode. Loading the last still returns an id, one with 0 frames, and drawing
// it must do nothing.
TEST_F(offscreen_test, frame_outside_the_image_draws_nothing) {
    const zp::ImageId img = image_of(8, 8, false, [](int, int) { return 0xFFFFFFu; });
    state(zp::blend_mask, 1);
    pf.draw_image(img, 0, 0, 1);
    pf.draw_image(img, 0, 0, -1);
    pf.draw_image(img + 100, 0, 0, 0);
    const zp::ImageId broken = pf.load_image(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(pf.frame_count(broken), 0);
    pf.draw_image(broken, 0, 0, 0);
    const zp::Picture pic = zp::read_back(pf);
    for (const uint32_t c : pic.px) ASSERT_EQ(c, bg);
}

TEST_F(offscreen_test, frames_cut_from_a_picture_keep_their_own_pixels) {
    // Two frames cut from one picture; the second partly off its edge.
    zp::Picture sheet{10, 4, std::vector<uint32_t>(40)};
    // Pixel i gets red level i + 1, so no two are alike and none is black: (1, 0) is 0x020000 and
    // (9, 3), the last, is 0x280000. A frame cut one pixel off would show at once.
    for (int i = 0; i < 40; ++i) sheet.px[i] = 0x010000u * static_cast<uint32_t>(i + 1);
    const zp::ImageId img = pf.create_image(4, 4, 2, false);
    pf.set_frame(img, 0, sheet, 1, 0);
    pf.set_frame(img, 1, sheet, 8, 0);
    EXPECT_EQ(zp::frame_pixels(pf, img, 0).at(0, 0), sheet.at(1, 0));
    EXPECT_EQ(zp::frame_pixels(pf, img, 1).at(1, 3), sheet.at(9, 3));
    EXPECT_EQ(zp::frame_pixels(pf, img, 1).at(2, 0), 0u);  // beyond the picture: black
    state(zp::blend_mask, 1);
    // Frame 1 starts at column 8 of a sheet 10 wide, so its columns 0 and 1 have colour while 2
    // and 3 are black and leave the background showing.
    pf.draw_image(img, 200, 200, 1);
    const zp::Picture pic = zp::read_back(pf);
    EXPECT_EQ(pic.at(200, 200), sheet.at(8, 0));
    EXPECT_EQ(pic.at(202, 200), bg);
}

TEST_F(offscreen_test, scale_about_the_handle) {
    const zp::ImageId img = image_of(20, 20, true, [](int, int) { return 0xFFFFFFu; });
    state(zp::blend_mask, 1, 0, 0.5f);
    pf.draw_image(img, 100, 100, 0);
    const zp::Picture pic = zp::read_back(pf);
    // The bounds start inside out, so if nothing is drawn x0 stays 640 and the checks fail.
    int x0 = 640, x1 = -1, y0 = 480, y1 = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pic.at(x, y) != bg) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // Half of 20 is 10 pixels, 5 on each side of the handle at 100: 95 to 104 inclusive.
    EXPECT_EQ(x0, 95);
    EXPECT_EQ(x1, 104);
    EXPECT_EQ(y0, 95);
    EXPECT_EQ(y1, 104);
}

TEST_F(offscreen_test, filled_rectangles_blend_by_mode) {
    pf.set_color(200, 100, 50);
    state(zp::blend_mask, 0.5f);  // mask: solid whatever the alpha
    // The left edge is truncated to 10, so five columns cover 10 to 14 and column 15 keeps the
    // background.
    pf.fill_rect(10.6f, 10, 5, 5);
    state(zp::blend_alpha, 0.5f);
    pf.fill_rect(30, 10, 5, 5);
    const zp::Picture pic = zp::read_back(pf);
    EXPECT_EQ(pic.at(10, 10), 0xC86432u);
    EXPECT_EQ(pic.at(14, 14), 0xC86432u);
    EXPECT_EQ(pic.at(15, 10), bg);
    EXPECT_NEAR(red(pic.at(31, 11)), (200 + 10) / 2, 2);
    EXPECT_NEAR(blue(pic.at(31, 11)), (50 + 30) / 2, 2);
}

// ---- text in the game's own font

std::vector<uint8_t> read_file(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error, so the caller has to check
    // for that.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(offscreen_test, text_in_the_display_font) {
    const std::vector<uint8_t> ttf = read_file(std::string(ZP_SOURCE_DIR) + "/assets/fonts/display.ttf");
    ASSERT_FALSE(ttf.empty());
    const zp::FontId f = pf.load_font(ttf, 22);
    ASSERT_GE(f, 0);
    pf.set_font(f);
    EXPECT_EQ(pf.text_width(""), 0);
    EXPECT_EQ(pf.text_width("Zantiple 1.0"), 12 * 18);  // every character advances 18 pixels
    EXPECT_GT(pf.line_height(), 18);
    EXPECT_EQ(pf.line_height(), pf.line_height());

    // `levels` counts the distinct red values among pixels that are not black, which for white
    // text on black are its shades of coverage. With nothing drawn x1 stays -1 and `levels` is 0.
    auto extent = [&](const zp::Picture& pic, int& x0, int& x1, int& levels) {
        x0 = 640, x1 = -1;
        std::vector<bool> seen(256);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (pic.at(x, y) != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), seen[red(pic.at(x, y))] = true;
        levels = static_cast<int>(std::count(seen.begin(), seen.end(), true));
    };
    // `extent` takes each non-black pixel for text, so the fixture's own background would count as
    // lit all over.
    pf.set_clear_color(0, 0, 0);
    pf.set_color(255, 255, 255);
    int x0, x1, levels;
    pf.clear();
    state(zp::blend_alpha, 1);
    pf.draw_text("HELLO", 100, 100);
    extent(zp::read_back(pf), x0, x1, levels);
    EXPECT_GE(x0, 100);
    EXPECT_LE(x1, 100 + 5 * 18);
    EXPECT_GT(levels, 3);  // anti-aliased edges
    const int plain_levels = levels;
    pf.clear();
    state(zp::blend_mask, 1);
    pf.draw_text("HELLO", 100, 100);
    extent(zp::read_back(pf), x0, x1, levels);
    EXPECT_EQ(levels, 1);  // mask: every pixel drawn whole or not at all
    pf.clear();
    state(zp::blend_alpha, 1, 0, 2);
    pf.draw_text("HELLO", 100, 100);
    int sx0, sx1;
    extent(zp::read_back(pf), sx0, sx1, levels);
    // x0 and x1 now come from the masked draw just above. Twice the size should come close to
    // twice the width; one and a half times is asked, which leaves room for soft edges.
    EXPECT_GT(sx1 - sx0, (x1 - x0) * 3 / 2);
    EXPECT_GT(levels, plain_levels * 3 / 2);  // filtered: levels between the glyphs' own

    pf.set_font(-1);  // no font: nothing drawn, nothing measured
    EXPECT_EQ(pf.text_width("abc"), 0);
    EXPECT_EQ(pf.load_font(std::vector<uint8_t>{0, 1, 2, 3}, 22), -1);
}

// Sets up its own Platform because the fixture's size is fixed. The options keep their defaults
// and the mode is given only to open_graphics. (63, 47) is the last pixel, so the clear must have
// filled the whole 64 x 48 and flip must not have lost it.
TEST(offscreen_read_back_test, read_back_keeps_the_picture_after_flip) {
    zp::Platform pf;
    zp::PlatformOptions o;
    zp::without_audio_device(pf);
    ASSERT_TRUE(pf.init(o));
    ASSERT_TRUE(pf.open_graphics(zp::GraphicsMode::offscreen, 64, 48));
    EXPECT_EQ(pf.graphics_width(), 64);
    EXPECT_EQ(pf.graphics_height(), 48);
    pf.set_clear_color(1, 2, 3);
    pf.clear();
    pf.flip();
    const zp::Picture pic = zp::read_back(pf);
    ASSERT_EQ(pic.w, 64);
    EXPECT_EQ(pic.at(63, 47), 0x010203u);
}

}  // namespace
