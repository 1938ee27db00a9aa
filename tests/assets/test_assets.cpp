// The committed pictures, font and sounds, read the way the game reads them:
// the collision extents the rules rely on, the sizes, the see-through frame
// picture, the font's fixed advance, the look-alikes a player must tell apart,
// the window icon's soft edge and the sound files.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/mixer.hpp"
#include "platform/platform.hpp"
#include "platform/test_hooks.hpp"
#include "play/tiles.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Columns and rows of a frame that hold a pixel that is not pure black.
struct extent {
    int x0 = 99, y0 = 99, x1 = -1, y1 = -1;
    bool empty() const { return x1 < 0; }
};

extent extent_of(const Picture& f) {
    extent e;
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            if (f.at(x, y) == 0) continue;
            e.x0 = std::min(e.x0, x);
            e.y0 = std::min(e.y0, y);
            e.x1 = std::max(e.x1, x);
            e.y1 = std::max(e.y1, y);
        }
    }
    return e;
}

class assets_test : public ::testing::Test {
protected:
    test::TestGame tg{test::media::full};
    Game& g = tg.game();

    Picture frame(int i) { return frame_pixels(g.pf, g.sheet, i); }
    extent ext(int i) { return extent_of(frame(i)); }
};

TEST_F(assets_test, sheet_frames_have_the_extents_the_rules_rely_on) {
    EXPECT_TRUE(ext(0).empty()) << "frame 0 must be all black";

    const Picture floor = frame(1);
    EXPECT_EQ(std::count(floor.px.begin(), floor.px.end(), 0u), 0) << "the floor has see-through pixels";

    std::vector<int> full = {2, 21, 22, 23, 24};
    for (int f = 31; f <= 54; ++f) full.push_back(f);
    for (const int f : full) {
        const extent e = ext(f);
        EXPECT_TRUE(e.x0 == 0 && e.y0 == 0 && e.x1 == 45 && e.y1 == 45) << "frame " << f;
    }

    const extent block = ext(3);
    EXPECT_TRUE(block.x0 >= 4 && block.y0 >= 4 && block.x1 <= 42 && block.y1 <= 42);

    struct exact {
        int frame, x0, y0, x1, y1;
    };
    const exact table[] = {
        {4, 3, 3, 43, 43},     // crate
        {88, 6, 4, 39, 40},    // green robot
        {92, 6, 5, 39, 40},    // blue robot
    };
    for (const exact& t : table) {
        const extent e = ext(t.frame);
        EXPECT_EQ(e.x0, t.x0) << "frame " << t.frame;
        EXPECT_EQ(e.y0, t.y0) << "frame " << t.frame;
        EXPECT_EQ(e.x1, t.x1) << "frame " << t.frame;
        EXPECT_EQ(e.y1, t.y1) << "frame " << t.frame;
    }
    EXPECT_NE(frame(88).px, frame(92).px) << "the two robots need different outlines";

    // Tread frames stay inside their robot's extents.
    for (const auto& [tread, base] : {std::pair{89, 88}, std::pair{93, 92}}) {
        const extent t = ext(tread), b = ext(base);
        EXPECT_TRUE(t.x0 >= b.x0 && t.y0 >= b.y0 && t.x1 <= b.x1 && t.y1 <= b.y1) << "frame " << tread;
    }

    // Small upright shapes, centred, with the sizes the hit tests assume.
    struct size {
        int frame, w, h;
    };
    for (const size s : {size{25, 8, 40}, size{91, 4, 20}, size{95, 10, 24}}) {
        const extent e = ext(s.frame);
        EXPECT_EQ(e.x1 - e.x0 + 1, s.w) << "frame " << s.frame;
        EXPECT_EQ(e.y1 - e.y0 + 1, s.h) << "frame " << s.frame;
        EXPECT_NEAR((e.x0 + e.x1) / 2.0, 22.5, 1.0) << "frame " << s.frame;
        EXPECT_NEAR((e.y0 + e.y1) / 2.0, 22.5, 1.0) << "frame " << s.frame;
    }
    // The bolt and the green shot are solid bars.
    for (const int f : {25, 91}) {
        const Picture p = frame(f);
        const extent e = extent_of(p);
        for (int y = e.y0; y <= e.y1; ++y) {
            for (int x = e.x0; x <= e.x1; ++x) EXPECT_NE(p.at(x, y), 0u) << "frame " << f;
        }
    }

    // Unused frames hold nothing.
    std::vector<int> unused = {30, 90, 94};
    for (int f = 67; f <= 82; ++f) unused.push_back(f);
    for (const int f : unused) EXPECT_TRUE(ext(f).empty()) << "frame " << f;
}

TEST_F(assets_test, pictures_have_their_sizes) {
    struct want {
        const char* key;
        int w, h;
    };
    const want pics[] = {
        {"graphx\\zantiple_sf01.png", 640, 480}, {"graphx\\zantiple_sf02.png", 640, 480},
        {"graphx\\zp_bkdrop.png", 640, 480},     {"graphx\\zp_title.png", 328, 108},
        {"graphx\\pointer.png", 20, 20},         {"graphx\\qllogo.png", 420, 236},
    };
    for (const want& p : pics) {
        const Picture pic = decode_png(g.pf.embedded(p.key));
        EXPECT_EQ(pic.w, p.w) << p.key;
        EXPECT_EQ(pic.h, p.h) << p.key;
    }
    EXPECT_FALSE(decode_png(g.pf.embedded("graphx\\icon.png")).empty());
    // The pointer's tip is its top-left pixel.
    EXPECT_NE(decode_png(g.pf.embedded("graphx\\pointer.png")).at(0, 0), 0u);
}

// The icon is the one picture with alpha: its soft edge must reach the window
// as it is drawn, neither turned solid nor showing what its clear pixels hold.
TEST_F(assets_test, window_icon_keeps_its_soft_edge) {
    const Picture icon = decode_png(g.pf.embedded("graphx\\icon.png"), true);
    ASSERT_FALSE(icon.empty());
    const std::vector<uint32_t> argb = icon_argb(icon);
    int soft = 0, solid = 0, clear = 0;
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t a = argb[i] >> 24;
        soft += a > 0 && a < 255;
        solid += a == 255;
        clear += a == 0;
        EXPECT_EQ(argb[i] & 0xFFFFFFu, icon.px[i] & 0xFFFFFFu) << i;
    }
    EXPECT_GT(soft, 100);
    EXPECT_GT(solid, 1000);
    EXPECT_GT(clear, 100);
    // Pictures without alpha keep black as their only transparency.
    const std::vector<uint32_t> plain = icon_argb(Picture{2, 1, {0x000000u, 0x102030u}});
    EXPECT_EQ(plain[0], 0u);
    EXPECT_EQ(plain[1], 0xFF102030u);
}

TEST_F(assets_test, frame_picture_is_see_through_exactly_over_the_board) {
    const Picture frame_pic = decode_png(g.pf.embedded("graphx\\zp_bkdrop.png"));
    ASSERT_EQ(frame_pic.w, 640);
    long black_inside = 0;
    for (int y = 10; y < 470; ++y) {
        for (int x = 90; x < 550; ++x) black_inside += frame_pic.at(x, y) == 0;
    }
    EXPECT_EQ(black_inside, 460L * 460L);

    // Under every plate, panel and card picture the frame must show, so that
    // the black parts of those pictures let it through.
    struct box {
        int x, y, w, h;
    };
    std::vector<box> under = {{8, 386, 64, 28}, {568, 386, 64, 28}, {8, 423, 64, 49}, {568, 423, 64, 49}};
    for (int i = 0; i < 10; ++i) {
        under.push_back({26, 8 + 37 * i, 40, 21});
        under.push_back({576, 8 + 37 * i, 40, 21});
    }
    for (const box& b : under) {
        long black = 0;
        for (int y = b.y; y < b.y + b.h; ++y) {
            for (int x = b.x; x < b.x + b.w; ++x) black += frame_pic.at(x, y) == 0;
        }
        EXPECT_EQ(black, 0) << "pure black under the picture at (" << b.x << ", " << b.y << ")";
    }
}

// How many pixels of two pictures of one size differ by more than 60 levels
// in some colour: what a player tells apart at a glance.
int differing(const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        int worst = 0;
        for (const int sh : {16, 8, 0}) {
            const int d = static_cast<int>((a.px[i] >> sh) & 0xFF) - static_cast<int>((b.px[i] >> sh) & 0xFF);
            worst = std::max(worst, std::abs(d));
        }
        n += worst > 60;
    }
    return n;
}

// Things a player must tell apart from across the desk.
TEST_F(assets_test, look_alikes_differ_at_a_glance) {
    struct pair {
        ImageId Game::*image;
        int a, b, at_least;
        const char* what;
    };
    const pair pairs[] = {
        {&Game::sheet, 8, 5, 150, "a pit door a step open and a pit"},
        {&Game::sheet, 9, 5, 150, "a pit door two steps open and a pit"},
        {&Game::sheet, 10, 5, 150, "a pit door three steps open and a pit"},
        {&Game::sheet, 11, 5, 150, "a pit door four steps open and a pit"},
        {&Game::sheet, 12, 5, 150, "an open pit door and a pit"},
        {&Game::sheet, 13, 14, 300, "the left and the right rotator"},
        {&Game::glyphs_green, 18, 19, 40, "green's unmarked and marked card"},
        {&Game::glyphs_blue, 18, 19, 40, "blue's unmarked and marked card"},
    };
    for (const pair& p : pairs) {
        const Picture a = frame_pixels(g.pf, g.*p.image, p.a), b = frame_pixels(g.pf, g.*p.image, p.b);
        EXPECT_GE(differing(a, b), p.at_least) << p.what;
    }
    // The counters' unlit segments stay dark beside a lit one, so 01 never reads as 08.
    const Picture lit = frame_pixels(g.pf, g.glyphs_green, 8);
    uint32_t lit_max = 0;
    for (const uint32_t v : lit.px) lit_max = std::max({lit_max, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
    for (const int f : {4, 5, 10, 11}) {
        const Picture panel = frame_pixels(g.pf, g.bottom_panel_image, f);
        for (const int dx : {46, 54}) {
            const uint32_t v = panel.at(dx + 2, 36);  // the middle of segment a, unlit
            const uint32_t m = std::max({(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
            EXPECT_GT(m, 0u) << "panel " << f;
            EXPECT_LE(m * 5, lit_max) << "panel " << f << " digit at " << dx;
        }
    }
    // Characters at the game's size, drawn as the menus draw them.
    const auto glyph = [&](char c) {
        g.pf.set_clear_color(0, 0, 0);
        g.pf.clear();
        g.pf.set_blend(blend_alpha);
        g.pf.set_alpha(1.0f);
        g.pf.set_color(255, 255, 255);
        g.pf.draw_text(std::string(1, c), 100, 100);
        const Picture all = read_back(g.pf);
        Picture cell{18, 26, std::vector<uint32_t>(18 * 26)};
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 18; ++x) cell.px[static_cast<size_t>(y) * 18 + x] = all.at(100 + x, 100 + y);
        return cell;
    };
    for (const auto& [a, b] : {std::pair{'5', 'S'}, std::pair{'1', '7'}, std::pair{'8', 'B'}})
        EXPECT_GE(differing(glyph(a), glyph(b)), 48) << a << " and " << b;
}

TEST_F(assets_test, every_printable_character_advances_eighteen_pixels) {
    for (char c = 32; c < 127; ++c) EXPECT_EQ(g.pf.text_width(std::string(1, c)), 18) << "'" << c << "'";
    EXPECT_EQ(g.pf.text_width("start game"), 180);
    EXPECT_GT(g.pf.line_height(), 0);
}

TEST_F(assets_test, sound_files_decode_and_tunes_last_a_minute) {
    const std::string dir = std::string(ZP_SOURCE_DIR) + "/data";
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".ogg") names.push_back(n);
        }
        closedir(d);
    }
    EXPECT_EQ(names.size(), 15u);
    for (const std::string& n : names) {
        const Sound s = decode_ogg_file(dir + "/" + n);
        ASSERT_TRUE(s) << n << " does not decode";
        const double seconds = static_cast<double>(s->frames()) / mix_rate;
        EXPECT_GT(seconds, 0.1) << n;
        if (n == "zptune.ogg" || n == "zpplay.ogg") {
            EXPECT_GE(seconds, 60.0) << n;
        }
    }
}

}  // namespace
}  // namespace zp
