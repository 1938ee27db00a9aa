// Media loading: the blank images, frames cut straight from the sprite sheets
// by their grids, black as the only transparency, and a broken build refused.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "platform/mixer.hpp"
#include "platform/test_hooks.hpp"
#include "play/tiles.hpp"
#include "shell/embedded_files.hpp"
#include "shell/media.hpp"
#include "shell/startup.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// A sheet whose every pixel tells where it came from (never pure black).
Picture coordinate_sheet() {
    Picture p;
    p.w = 640;
    p.h = 480;
    p.px.resize(640 * 480);
    for (int y = 0; y < 480; ++y) {
        // Column and row are packed into one colour: y is below 480 and fits in the low 9 bits, x
        // is below 640 and fits in the 10 bits above. Pixel (283, 377) becomes 0x823779. The
        // 0x800000 bit keeps even (0, 0) from being black, which would be transparent when drawn.
        for (int x = 0; x < 640; ++x) p.px[y * 640 + x] = 0x800000u | (x << 9) | y;
    }
    return p;
}

// Undoes the packing of coordinate_sheet; the masks drop the 0x800000 marker. A black pixel
// decodes to (0, 0), which lies on a grid line, so an uncut pixel cannot pass for a frame's first
// one.
std::pair<int, int> source_of(uint32_t px) {
    return {static_cast<int>((px >> 9) & 0x3FF), static_cast<int>(px & 0x1FF)};
}

// gtest builds a new fixture for each test, so sheets cut into the images by one test do not reach
// the next.
class media_test : public ::testing::Test {
protected:
    test::TestGame tg{test::media::blank};
    // Must stay declared below tg: members are initialised in declaration order, and this
    // reference is taken from it.
    Game& g = tg.game();
};

TEST_F(media_test, blank_images_have_their_frame_sizes_and_counts) {
    const struct {
        const char* name;
        ImageId img;
        int w, h, frames;
    } images[] = {
        {"sheet", g.sheet, 46, 46, 111},
        {"card_image", g.card_image, 40, 21, 12},
        {"bar_image", g.bar_image, 8, 18, 2},
        {"glyphs_green", g.glyphs_green, 5, 9, 20},
        {"glyphs_blue", g.glyphs_blue, 5, 9, 20},
        {"top_panel_image", g.top_panel_image, 64, 28, 9},
        {"bottom_panel_image", g.bottom_panel_image, 64, 49, 12},
    };
    // A set drops duplicates, so two names sharing one image would leave fewer than seven ids.
    std::set<ImageId> ids;
    for (const auto& im : images) {
        SCOPED_TRACE(im.name);
        ids.insert(im.img);
        EXPECT_EQ(g.pf.frame_width(im.img), im.w);
        EXPECT_EQ(g.pf.frame_height(im.img), im.h);
        EXPECT_EQ(g.pf.frame_count(im.img), im.frames);
    }
    EXPECT_EQ(ids.size(), 7u) << "seven distinct images";
}

TEST_F(media_test, sheet_frames_are_placed_by_their_centre_the_others_by_their_corner) {
    cut_sheet1(g, coordinate_sheet());
    cut_sheet2(g, coordinate_sheet());
    // No rotation and unit scale, so frame pixels land one to one on the screen and their coded
    // colours can be read back.
    g.qldraw.sip(blend_mask, 1.0f, 0, 1.0f, 1.0f);
    g.pf.set_color(255, 255, 255);
    g.pf.clear();
    g.pf.draw_image(g.sheet, 100, 100, 0);
    g.pf.draw_image(g.card_image, 300, 300, 0);
    const Picture p = read_back(g.pf);
    // A sheet frame is 46 pixels wide, so centred on 100 it starts at 100 - 23 = 77. Its first
    // pixel comes from (1, 1), as row 0 and column 0 of the sheet are grid lines.
    EXPECT_EQ(source_of(p.at(100 - 23, 100 - 23)), std::make_pair(1, 1));
    // One pixel further left still has the cleared background, which pins the edge exactly.
    EXPECT_EQ(p.at(100 - 24, 100 - 23), 0u);
    EXPECT_EQ(source_of(p.at(300, 300)), std::make_pair(1, 1));
    EXPECT_EQ(p.at(299, 300), 0u);
}

TEST_F(media_test, sheet_one_is_cut_on_its_grid) {
    cut_sheet1(g, coordinate_sheet());
    const Picture last = frame_pixels(g.pf, g.sheet, 110);
    // Cells are 46 pixels plus a 1 pixel line, 13 to a row. Frame 110 = 8 * 13 + 6 lies in row 8,
    // column 6, so it starts at x = 6 * 47 + 1 = 283 and y = 8 * 47 + 1 = 377.
    EXPECT_EQ(source_of(last.at(0, 0)), std::make_pair(283, 377));
    EXPECT_EQ(source_of(last.at(45, 45)), std::make_pair(328, 422));

    // Every pixel is cut at most once, and the grid lines belong to no frame.
    std::vector<int> cut(640 * 480, 0);
    for (int f = 0; f < sheet_frames; ++f) {
        const Picture fr = frame_pixels(g.pf, g.sheet, f);
        ASSERT_EQ(fr.w, 46);
        for (uint32_t px : fr.px) {
            const auto at = source_of(px);
            EXPECT_NE(at.first % 47, 0) << "frame " << f << " holds a grid column";
            EXPECT_NE(at.second % 47, 0) << "frame " << f << " holds a grid row";
            // 13 columns of 47 end at 611 and 9 rows of 47 end at 423.
            EXPECT_LT(at.first, 611);
            EXPECT_LT(at.second, 423);
            cut[at.second * 640 + at.first] += 1;
        }
    }
    int once = 0;
    for (int c : cut) {
        EXPECT_LE(c, 1);
        once += c == 1;
    }
    // No pixel may count twice, so this total of 234876 holds only if all frames together cover
    // that many different sheet pixels.
    EXPECT_EQ(once, 111 * 46 * 46);
}

TEST_F(media_test, sheet_two_is_cut_on_its_grids) {
    cut_sheet2(g, coordinate_sheet());
    const struct {
        const char* name;
        ImageId img;
        int last;
        // Where in the sheet the top left pixel of frame 0 and of the last frame comes from. The
        // two together fix the pitch: 12 cards in one row, 40 wide plus a line, put the last at 1
        // + 11 * 41 = 452.
        std::pair<int, int> first_at, last_at;
    } grids[] = {
        {"top_panel_image", g.top_panel_image, 8, {393, 25}, {523, 83}},
        {"bottom_panel_image", g.bottom_panel_image, 11, {1, 25}, {326, 75}},
        {"glyphs_green", g.glyphs_green, 19, {515, 1}, {629, 1}},
        {"glyphs_blue", g.glyphs_blue, 19, {515, 13}, {629, 13}},
        {"bar_image", g.bar_image, 1, {495, 1}, {504, 1}},
        {"card_image", g.card_image, 11, {1, 1}, {452, 1}},
    };
    for (const auto& gr : grids) {
        SCOPED_TRACE(gr.name);
        const Picture first = frame_pixels(g.pf, gr.img, 0);
        const Picture last = frame_pixels(g.pf, gr.img, gr.last);
        EXPECT_EQ(source_of(first.at(0, 0)), gr.first_at);
        EXPECT_EQ(source_of(last.at(0, 0)), gr.last_at);
        // The whole frame, not just its corner, comes from that rectangle.
        const auto end = source_of(last.at(last.w - 1, last.h - 1));
        // For the last card this is 452 + 40 - 1 = 491.
        EXPECT_EQ(end.first, gr.last_at.first + last.w - 1);
        EXPECT_EQ(end.second, gr.last_at.second + last.h - 1);
    }
    // Panel rows: the second row of a grid starts where its pitch says.
    EXPECT_EQ(source_of(frame_pixels(g.pf, g.top_panel_image, 3).at(0, 0)), std::make_pair(393, 54));
    // Six panels fill a row, so frame 6 is back at x = 1, one pitch of 49 + 1 lower: 25 + 50 = 75.
    EXPECT_EQ(source_of(frame_pixels(g.pf, g.bottom_panel_image, 6).at(0, 0)), std::make_pair(1, 75));
}

// A grey box in frame 3 with a pure black hole and a near-black dot in it.
class transparency_test : public media_test {
protected:
    void SetUp() override {
        // Each entry is a frame, two inclusive corners and a colour. Order matters: the hole and
        // the dot are painted over the box.
        Picture sheet = test::sheet_picture({{3, 4, 4, 42, 42, 0x808080},
                                             {3, 20, 20, 20, 20, 0x000000},
                                             {3, 22, 20, 22, 20, 0x010101}});
        cut_sheet1(g, sheet);
        Picture dot;
        dot.w = dot.h = 1;
        dot.px = {0xFFFFFF};
        // The probe is a single white pixel, so an overlap with it answers for exactly one pixel
        // of the sheet frame.
        probe = g.pf.create_image(1, 1, 1, false);
        g.pf.set_frame(probe, 0, dot, 0, 0);
        g.qldraw.sip(blend_mask, 1.0f, 0, 1.0f, 1.0f);
    }

    // Does the probe at frame pixel (fx, fy) of frame 3 drawn at (100, 100) touch it?
    bool touches(int fx, int fy) {
        // The frame is placed by its centre, so its pixel (0, 0) falls on (77, 77); touches(20,
        // 20) puts the probe on (97, 97).
        return g.pf.images_overlap(g.sheet, 3, 100, 100, probe, 0, 100 - 23 + fx, 100 - 23 + fy);
    }

    ImageId probe = -1;
};

TEST_F(transparency_test, only_pure_black_is_transparent_for_overlaps) {
    EXPECT_FALSE(touches(20, 20)) << "the black hole";
    EXPECT_TRUE(touches(22, 20)) << "the near-black dot";
    EXPECT_TRUE(touches(4, 4));
    EXPECT_FALSE(touches(3, 4)) << "black around the box";
    // The box ends at column 42, so this point misses by one column while its row is still inside.
    EXPECT_FALSE(touches(43, 42));
}

TEST_F(transparency_test, only_pure_black_is_transparent_for_drawing) {
    g.pf.set_color(255, 255, 255);
    g.pf.clear();
    // On the cleared black screen a hole drawn in black would look the same as a transparent one;
    // the blue ground tells them apart. 200 reads back as 0xC8.
    g.pf.set_color(0, 0, 200);
    g.pf.fill_rect(0, 0, 640, 480);
    // The fill's blue is still the current colour, so white is set again before the image is
    // drawn.
    g.pf.set_color(255, 255, 255);
    g.pf.draw_image(g.sheet, 100, 100, 3);
    const Picture p = read_back(g.pf);
    EXPECT_EQ(p.at(77 + 20, 77 + 20), 0x0000C8u) << "the hole shows what lies under it";
    EXPECT_EQ(p.at(77 + 22, 77 + 20), 0x010101u);
    EXPECT_EQ(p.at(77 + 4, 77 + 4), 0x808080u);
    EXPECT_EQ(p.at(77 + 3, 77 + 4), 0x0000C8u);
}

TEST(load_media_test, loads_the_embedded_media_and_the_effects) {
    test::TestGame tg{test::media::blank};
    Game& g = tg.game();
    // Starts from another blend mode, so the check below shows that load_media itself sets the
    // mask mode.
    g.pf.set_blend(blend_additive);
    ASSERT_TRUE(load_media(g));
    EXPECT_EQ(blend(g.pf), blend_mask);
    EXPECT_GT(g.pf.text_width("start game"), 0) << "the font is current";

    // The title is placed by its centre.
    const Picture title = frame_pixels(g.pf, g.title_image, 0);
    // An empty picture would make the pixel comparison below pass as 0 equal to 0.
    ASSERT_FALSE(title.empty());
    // The title's black pixels are not drawn; over a cleared screen they still read back as black
    // and match.
    g.pf.clear();
    g.pf.draw_image(g.title_image, 320, 240, 0);
    const Picture p = read_back(g.pf);
    const int x0 = 320 - title.w / 2, y0 = 240 - title.h / 2;
    int same = 0;
    for (int y = 0; y < title.h; ++y) {
        for (int x = 0; x < title.w; ++x) same += p.at(x0 + x, y0 + y) == title.at(x, y);
    }
    EXPECT_EQ(same, title.w * title.h);

    // Each effect holds the sound of its own file.
    const struct {
        const Sound* sound;
        const char* file;
    } effects[] = {
        {&g.snd_grnproms, "data/grnproms.ogg"},   {&g.snd_grunning, "data/grunning.ogg"},
        {&g.snd_bluproms, "data/bluproms.ogg"},   {&g.snd_brunning, "data/brunning.ogg"},
        {&g.snd_process, "data/process.ogg"},     {&g.snd_grnwins, "data/grnwins.ogg"},
        {&g.snd_bluwins, "data/bluwins.ogg"},     {&g.snd_runproms, "data/runproms.ogg"},
        {&g.snd_promon, "data/promon.ogg"},       {&g.snd_promoff, "data/promoff.ogg"},
        {&g.snd_bothdie, "data/bothdie.ogg"},     {&g.snd_slctboard, "data/slctboard.ogg"},
        {&g.snd_bdinvalid, "data/bdinvalid.ogg"},
    };
    for (const auto& e : effects) {
        SCOPED_TRACE(e.file);
        // Decoded separately from the source tree, so an effect loaded from another effect's file
        // shows up as different samples.
        const Sound from_file = decode_ogg_file(std::string(ZP_SOURCE_DIR) + "/" + e.file);
        ASSERT_NE(from_file, nullptr);
        ASSERT_NE(*e.sound, nullptr);
        EXPECT_TRUE((*e.sound)->samples == from_file->samples);
    }
}

// A platform whose embedded files lack one key, as only a broken build has.
class broken_build_test : public ::testing::TestWithParam<const char*> {};

TEST_P(broken_build_test, is_refused_with_a_message_naming_the_file) {
    // The platform is set up by hand here so that the test controls which embedded files get
    // registered.
    Platform pf;
    PlatformOptions o;
    without_audio_device(pf);
    use_fake_clock(pf, 0);
    set_program_dir(pf, ZP_SOURCE_DIR);
    ASSERT_TRUE(pf.init(o));
    for (const EmbeddedFile& f : embedded_files()) {
        // Wrapping the key in std::string compares the text; two char pointers would compare
        // addresses. A parameter that matched no key would leave nothing out, and the refusal
        // expected below would not come.
        if (std::string(f.key) != GetParam()) pf.register_embedded(f.key, {f.data, f.size});
    }
    Game g(pf);
    ASSERT_TRUE(pf.open_graphics(GraphicsMode::offscreen, 640, 480));
    create_globals(g);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(load_media(g));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The message must contain the key exactly as registered, backslash included; a refusal for
    // some other reason does not pass.
    EXPECT_NE(err.find(GetParam()), std::string::npos) << err;
}

// One run for each key, each with just that file left out, so every refusal is tied to a single
// file.
INSTANTIATE_TEST_SUITE_P(missing, broken_build_test,
                         ::testing::Values("fonts\\display.ttf", "graphx\\zp_bkdrop.png",
                                           "graphx\\pointer.png", "graphx\\zp_title.png",
                                           "graphx\\zantiple_sf01.png",
                                           "graphx\\zantiple_sf02.png"));

}  // namespace
}  // namespace zp
