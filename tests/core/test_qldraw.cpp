// The drawing-state object: sip sets the platform's state and remembers the
// scale; t3d centres text by that scale; i3d draws under the current state.
#include <gtest/gtest.h>

#include <string>

#include "core/game.hpp"
#include "platform/test_hooks.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

// Checks the drawing-state object both by the numbers it computes and by the pixels it leaves. The
// fixture loads a font and sets white, text_at draws one line on a cleared picture and reads it
// back, and the centring tests compare whole pictures for equality. A sip made in a test stays in
// force for the text_origin and text_at calls after it, so the order of sip and drawing matters.
class qldraw_test : public ::testing::Test {
protected:
    void SetUp() override {
        g.game_font = g.pf.load_font(g.pf.embedded("fonts\\display.ttf"), 22);
        ASSERT_GE(g.game_font, 0);
        g.pf.set_font(g.game_font);
        g.pf.set_color(255, 255, 255);
    }

    // The picture of one line of text drawn alone.
    Picture text_at(const std::string& text, float x, float y, int centred) {
        g.pf.clear();
        g.qldraw.t3d(text, x, y, 0, centred);
        return read_back(g.pf);
    }

    // Declared before g, which refers into it: members are initialised in this order.
    test::TestGame tg{test::media::blank};
    Game& g = tg.game();
};

bool any_lit(const Picture& p) {
    for (uint32_t px : p.px) {
        if (px != 0) return true;
    }
    return false;
}

TEST_F(qldraw_test, sip_sets_the_platform_state_and_remembers_the_scale) {
    // The arguments all differ, so two swapped ones, such as the x scale 0.5 and the y scale 2,
    // would fail a check.
    g.qldraw.sip(blend_additive, 0.25f, 90.0f, 0.5f, 2.0f);
    EXPECT_EQ(blend(g.pf), blend_additive);
    EXPECT_FLOAT_EQ(alpha(g.pf), 0.25f);
    EXPECT_FLOAT_EQ(rotation(g.pf), 90.0f);
    EXPECT_FLOAT_EQ(g.pf.scale_x(), 0.5f);
    EXPECT_FLOAT_EQ(g.pf.scale_y(), 2.0f);
    EXPECT_FLOAT_EQ(g.qldraw.txt_xs, 0.5f);
    EXPECT_FLOAT_EQ(g.qldraw.txt_ys, 2.0f);
}

TEST_F(qldraw_test, centring_before_any_sip_does_not_shift) {
    // Both remembered scales are still 0 while the platform draws at scale 1.
    ASSERT_EQ(g.qldraw.txt_xs, 0.0f);
    const auto at = g.qldraw.text_origin("start game", 320, 168, 1);
    EXPECT_EQ(at.x, 320.0f);
    EXPECT_EQ(at.y, 168.0f);
    const Picture centred = text_at("start game", 320, 168, 1);
    // Two black pictures would compare equal, so the text must be seen before the comparison means
    // anything.
    EXPECT_TRUE(any_lit(centred));
    EXPECT_TRUE(centred.px == text_at("start game", 320, 168, 0).px);
}

TEST_F(qldraw_test, centring_an_empty_text_shifts_only_up) {
    g.qldraw.sip(blend_alpha, 1.0f, 0, 1.0f, 1.0f);
    const float h = static_cast<float>(g.pf.line_height());
    ASSERT_GT(h, 0.0f);
    // No characters give width 0 and so no shift in x, while the line height still counts in y.
    const auto at = g.qldraw.text_origin("", 320, 168, 1);
    EXPECT_EQ(at.x, 320.0f);
    EXPECT_EQ(at.y, 168.0f - h / 2.0f);
}

TEST_F(qldraw_test, centring_follows_the_scale_of_the_last_sip) {
    const std::string label = "start game";
    g.qldraw.sip(blend_alpha, 1.0f, 0, 1.2f, 1.2f);
    const float w = static_cast<float>(g.pf.text_width(label));
    const float h = static_cast<float>(g.pf.line_height());
    ASSERT_GT(w, 0.0f);

    const auto at = g.qldraw.text_origin(label, 320, 168, 1);
    // Half of the scale 1.2 is 0.6: a label measuring 180 moves left by 108, where scale 1 would
    // give 90.
    EXPECT_FLOAT_EQ(at.x, 320.0f - 0.6f * w);
    EXPECT_FLOAT_EQ(at.y, 168.0f - 0.6f * h);

    const Picture centred = text_at(label, 320, 168, 1);
    EXPECT_TRUE(centred.px == text_at(label, 320.0f - 0.6f * w, 168.0f - 0.6f * h, 0).px);
    // A shift by half the width (scale 1's) would leave the grown label off centre.
    EXPECT_FALSE(centred.px == text_at(label, 320.0f - 0.5f * w, 168.0f - 0.5f * h, 0).px);
}

TEST_F(qldraw_test, i3d_draws_at_the_handle_in_the_colour_last_set) {
    Picture white;
    white.w = white.h = 4;
    white.px.assign(16, 0xFFFFFF);
    const ImageId img = g.pf.create_image(4, 4, 1, false);
    g.pf.set_frame(img, 0, white, 0, 0);

    g.qldraw.sip(blend_mask, 1.0f, 0, 1.0f, 1.0f);
    g.pf.set_color(255, 0, 0);
    g.pf.clear();
    g.qldraw.i3d(img, 10, 20, 0, 3, 0);
    const Picture p = read_back(g.pf);
    EXPECT_EQ(p.at(10, 20), 0xFF0000u);
    EXPECT_EQ(p.at(13, 23), 0xFF0000u);
    // The 4x4 image covers x 10 to 13 and y 20 to 23, so these two points lie one pixel outside
    // it, left and right.
    EXPECT_EQ(p.at(9, 20), 0u);
    EXPECT_EQ(p.at(14, 23), 0u);
}

}  // namespace
}  // namespace zp
