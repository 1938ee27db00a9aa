// Trails, particle bursts and explosions: how long each lives, the board's
// border for sparks, emptying the six lists, and the effects' drawing order.
#include <gtest/gtest.h>

#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"
#include "play/turn.hpp"
#include "support/board_fixture.hpp"
#include "support/marked_sheet.hpp"

namespace zp {
namespace {

// The real ring is hollow: filled, it shows at any point of its square
// whether the ring is drawn there.
class fx_test : public test::board_fixture {
protected:
    fx_test() { test::cut_marked_box(pf, g.sheet, frame_ring, 0, 0, 45, 45); }
};

// Updates until the list is empty (at most `cap`).
template <class T, class F>
int updates_until_gone(obj_list<T>& list, F update_all, int cap = 1000) {
    int n = 0;
    while (!list.empty() && n < cap) {
        update_all();
        ++n;
    }
    return n;
}

TEST_F(fx_test, trails_live_51_51_and_41_updates_by_kind) {
    struct trail_case {
        int id;
        float sc;
        int updates;
    };
    for (const trail_case tc : {trail_case{1, 1.0f, 51}, trail_case{2, 0.4f, 51},
                                trail_case{3, 0.8f, 41}}) {
        SCOPED_TRACE(tc.id);
        strail_tag::set_trail(g, 200.0f, 200.0f, tc.id, 90, tc.sc);
        const std::vector<strail_tag> t = items(g.trail_list);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].al, 1.0f);
        EXPECT_EQ(t[0].rot, 90);
        // It fades: its centre is dimmer at the 21st drawing than at the first.
        pf.clear();
        strail_tag::update_all(g);
        const uint32_t first = read_back(pf).at(200, 200);
        for (int k = 0; k < 19; ++k) strail_tag::update_all(g);
        pf.clear();
        strail_tag::update_all(g);
        const uint32_t later = read_back(pf).at(200, 200);
        EXPECT_NE(first, 0u);
        for (int shift : {16, 8, 0}) EXPECT_LE((later >> shift) & 0xFF, (first >> shift) & 0xFF) << shift;
        EXPECT_NE(later, first);
        EXPECT_EQ(updates_until_gone(g.trail_list, [&] { strail_tag::update_all(g); }) + 21,
                  tc.updates);
    }
}

TEST_F(fx_test, a_smoke_puff_grows_and_turns_as_it_fades) {
    strail_tag::set_trail(g, 200.0f, 200.0f, 2, 10, 0.4f);
    for (int k = 0; k < 50; ++k) strail_tag::update_all(g);
    const std::vector<strail_tag> t = items(g.trail_list);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].sc, 1.4f, 1e-4f);
    EXPECT_EQ(t[0].rot, 10 + 5 * 50);
    // Whatever it drew with, the next drawing finds the plain state.
    EXPECT_EQ(blend(pf), blend_mask);
    EXPECT_EQ(alpha(pf), 1.0f);
    EXPECT_EQ(rotation(pf), 0.0f);
    EXPECT_EQ(pf.scale_x(), 1.0f);
}

TEST_F(fx_test, a_burst_is_31_particles_with_values_in_their_ranges) {
    partcl_tag::create_em(g, 300.5f, 200.25f, 1);
    const std::vector<partcl_tag> ps = items(g.particle_list);
    ASSERT_EQ(ps.size(), 31u);
    bool speeds_differ = false;
    for (const partcl_tag& p : ps) {
        EXPECT_EQ(p.x, 300.5f);
        EXPECT_EQ(p.y, 200.25f);
        EXPECT_EQ(p.al, 1.0f);
        EXPECT_EQ(p.cc, 1);
        EXPECT_GE(p.spd, 1.0f);
        EXPECT_LT(p.spd, 4.0f);
        EXPECT_GE(p.rot, 0.0f);
        EXPECT_LT(p.rot, 360.0f);
        EXPECT_GE(p.sc, 0.2f);
        EXPECT_LT(p.sc, 0.6f);
        speeds_differ = speeds_differ || p.spd != ps[0].spd;
    }
    EXPECT_TRUE(speeds_differ);
}

// A burst takes the colour of the shot that made it: blue sparks for the
// green robot's shots, red ones for the blue robot's and for bolts.
TEST_F(fx_test, particles_draw_in_the_colour_of_their_code) {
    for (int cc : {0, 1}) {
        partcl_tag still;
        still.x = 200.0f + 100.0f * cc;
        still.y = 240.0f;
        still.al = 1.0f;
        still.sc = 0.3f;
        still.cc = cc;
        g.particle_list.add(still);
    }
    pf.clear();
    partcl_tag::update_all(g);
    const Picture pic = read_back(pf);
    const uint32_t blue_spark = pic.at(200, 240), red_spark = pic.at(300, 240);
    EXPECT_GT((red_spark >> 16) & 0xFF, 2 * ((blue_spark >> 16) & 0xFF));
    EXPECT_GT(blue_spark & 0xFF, 2 * (red_spark & 0xFF));
}

TEST_F(fx_test, a_particle_lives_at_most_101_updates) {
    partcl_tag still;
    still.x = 320.0f;
    still.y = 240.0f;
    still.al = 1.0f;
    still.sc = 0.3f;
    g.particle_list.add(still);  // no speed: only its alpha ends it
    EXPECT_EQ(updates_until_gone(g.particle_list, [&] { partcl_tag::update_all(g); }), 101);

    partcl_tag::create_em(g, 320.0f, 240.0f, 0);
    EXPECT_LE(updates_until_gone(g.particle_list, [&] { partcl_tag::update_all(g); }), 101);
}

TEST_F(fx_test, particles_on_the_border_lines_stay_and_beyond_them_go) {
    struct border_case {
        float x, y;
        bool kept;
    };
    const border_case cases[] = {
        {90.0f, 240.0f, true},   {550.0f, 240.0f, true},  {320.0f, 10.0f, true},
        {320.0f, 470.0f, true},  {89.99f, 240.0f, false}, {550.01f, 240.0f, false},
        {320.0f, 9.99f, false},  {320.0f, 470.01f, false}, {89.0f, 471.0f, false},
    };
    for (const border_case bc : cases) {
        SCOPED_TRACE(testing::Message() << bc.x << "," << bc.y);
        partcl_tag::destroy_all(g);
        partcl_tag p;
        p.x = bc.x;
        p.y = bc.y;
        p.al = 1.0f;
        g.particle_list.add(p);
        partcl_tag::update_all(g);
        EXPECT_EQ(g.particle_list.size(), bc.kept ? 1u : 0u);
    }
}

TEST_F(fx_test, an_explosion_burns_79_updates_and_its_ring_101) {
    explod_tag::create_it(g, 251, 125);
    std::vector<int> fire;  // frame drawn for the fire on each update, 0 for none
    int updates = 0;
    while (!g.explosion_list.empty() && updates < 1000) {
        explod_tag::update_all(g);
        ++updates;
        g.explosion_list.walk([&](explod_tag& e, size_t) {
            fire.push_back(e.frame == 0 ? 0 : e.frame + e.fr_ctr);
        });
    }
    EXPECT_EQ(updates, 101);
    ASSERT_EQ(fire.size(), 100u);  // the last update took it out
    for (int u = 1; u <= 100; ++u) {
        const int expected = u <= 9 ? 98 : u <= 79 ? 99 + (u - 10) / 10 : 0;
        ASSERT_EQ(fire[u - 1], expected) << "update " << u;
    }
}

// Beside an explosion whose fire is already over, the same ring: the fire
// shows through the fading ring until its 79th update, and then no more.
TEST_F(fx_test, an_explosions_fire_shows_under_its_ring) {
    explod_tag::create_it(g, 200, 240);
    explod_tag::create_it(g, 400, 240);
    g.explosion_list.walk([](explod_tag& e, size_t i) {
        if (i == 1) e.frame = 0;
    });
    for (int u = 1; u <= 90; ++u) {
        pf.clear();
        explod_tag::update_all(g);
        if (u != 40 && u != 79 && u != 80) continue;
        const Picture pic = read_back(pf);
        EXPECT_NE(pic.at(400, 240), 0u) << "update " << u;
        EXPECT_EQ(pic.at(200, 240) != pic.at(400, 240), u < 80) << "update " << u;
    }
}

TEST_F(fx_test, destroy_all_fx_empties_all_six_lists) {
    destroy_all_fx(g);  // nothing to do
    EXPECT_TRUE(g.shot_list.empty());

    btshot_tag::shoot(g, 300.0f, 300.0f, 1, 0);
    blaser_tag::fire(g, 300.0f, 300.0f, 0);
    plug_tag::create_one(g, 343, 263);
    strail_tag::set_trail(g, 1.0f, 2.0f, 1, 0, 1.0f);
    partcl_tag::create_em(g, 1.0f, 2.0f, 0);
    explod_tag::create_it(g, 1, 2);
    destroy_all_fx(g);
    EXPECT_TRUE(g.shot_list.empty());
    EXPECT_TRUE(g.laser_list.empty());
    EXPECT_TRUE(g.block_list.empty());
    EXPECT_TRUE(g.trail_list.empty());
    EXPECT_TRUE(g.particle_list.empty());
    EXPECT_TRUE(g.explosion_list.empty());
}

// Masked frames hide what was drawn before them and additive ones brighten
// it, so the pixel where two effects meet shows which of them came later.
TEST_F(fx_test, effects_draw_explosions_bolts_trails_shots_then_particles) {
    g.game_state = state_game;
    g.play_phase = phase_game_over;
    put_robot_at(0, 60.0f, 60.0f);
    put_robot_at(1, 600.0f, 60.0f);
    // A bolt over an explosion's opaque new ring.
    explod_tag::create_it(g, 150, 150);
    blaser_tag::fire(g, 150.0f, 150.0f, 180);
    // A trail over the tail of a bolt heading right (clear of the bolt's own trail).
    blaser_tag::fire(g, 300.0f, 150.0f, 90);
    strail_tag::set_trail(g, 283.0f, 150.0f, 1, 0, 1.0f);
    // A shot over a trail; sparks over a shot. Shots move 6 up before drawing.
    strail_tag::set_trail(g, 300.0f, 300.0f, 3, 0, 0.8f);
    btshot_tag::shoot(g, 300.0f, 306.0f, 1, 0);
    partcl_tag::create_em(g, 450.0f, 300.0f, 0);
    btshot_tag::shoot(g, 450.0f, 306.0f, 1, 0);

    pf.clear();
    run_game(g);
    const Picture pic = read_back(pf);
    EXPECT_EQ(pic.at(150, 132), test::frame_rgb(frame_laser));
    EXPECT_NE(pic.at(283, 150), test::frame_rgb(frame_laser));
    EXPECT_NE(pic.at(283, 150), 0u);
    EXPECT_EQ(pic.at(300, 300), test::frame_rgb(frame_shot_green));
    EXPECT_NE(pic.at(450, 300), test::frame_rgb(frame_shot_green));
    EXPECT_NE(pic.at(450, 300), 0u);
    // Controls: each lower layer is really there where the upper one is not.
    EXPECT_NE(pic.at(150, 180), 0u);  // the ring
    EXPECT_EQ(pic.at(288, 150), test::frame_rgb(frame_laser));  // the bolt's body alone
}

}  // namespace
}  // namespace zp
