// Robot shots and board laser bolts: flight, animation and trails, their
// areas, blocks and robots, and every hit of one update counting.
#include <gtest/gtest.h>

#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/tiles.hpp"
#include "support/board_fixture.hpp"
#include "support/marked_sheet.hpp"

namespace zp {
namespace {

using shots_test = test::board_fixture;

// From x 527 the shot reaches 533, 539 and 545, which is still inside, and the fourth update takes
// it to 551 and out. That update also leaves a trail first, and the burst of 31 particles appears
// at 551, not at the edge.
TEST_F(shots_test, a_shot_flies_six_pixels_a_frame_and_leaves_the_area_past_545) {
    put_robot_at(0, 527.0f, 263.0f);  // its own robot: the shot passes over it
    btshot_tag::shoot(g, 527.0f, 263.0f, 1, 90);
    std::vector<float> xs;
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(g.shot_list.size(), 1u);
        const float before = items(g.shot_list)[0].x;
        btshot_tag::update_all(g);
        const std::vector<strail_tag> trails = items(g.trail_list);
        ASSERT_EQ(trails.size(), static_cast<size_t>(k + 1));
        EXPECT_EQ(trails.back().x, before);  // the trail marks where it was
        EXPECT_EQ(trails.back().id, 1);
        if (k < 3) {
            ASSERT_EQ(g.shot_list.size(), 1u) << "stopped in update " << k + 1;
            const btshot_tag s = items(g.shot_list)[0];
            xs.push_back(s.x);
            EXPECT_EQ(s.y, 263.0f);
            EXPECT_TRUE(g.particle_list.empty());
        }
    }
    EXPECT_EQ(xs, (std::vector<float>{533.0f, 539.0f, 545.0f}));
    EXPECT_TRUE(g.shot_list.empty());
    const std::vector<partcl_tag> ps = items(g.particle_list);
    ASSERT_EQ(ps.size(), 31u);
    EXPECT_EQ(ps[0].x, 551.0f);
    EXPECT_EQ(ps[0].cc, 0);
    EXPECT_EQ(g.players[0].run_status, run_normal);
}

// The frame offset flips on updates 4, 8 and 12, so 95 is shown only three times at first and four
// times after that. The trail's rotation is held to a range, not to one value.
TEST_F(shots_test, the_blue_shot_shows_95_for_3_updates_then_96_and_95_by_fours) {
    btshot_tag::shoot(g, 320.0f, 400.0f, 2, 0);
    std::vector<int> shown;
    for (int k = 0; k < 12; ++k) {
        btshot_tag::update_all(g);
        const btshot_tag s = items(g.shot_list)[0];
        EXPECT_EQ(s.frame, frame_shot_blue);
        shown.push_back(s.frame + s.fr_ctr);
    }
    EXPECT_EQ(shown, (std::vector<int>{95, 95, 95, 96, 96, 96, 96, 95, 95, 95, 95, 96}));
    for (const strail_tag& t : items(g.trail_list)) {
        EXPECT_EQ(t.id, 2);
        EXPECT_EQ(t.sc, 0.4f);
        EXPECT_GE(t.rot, 0);
        EXPECT_LT(t.rot, 360);
    }
}

// Drawn turned to its heading: the bar of the green shot and the blue
// shot's shape lie along the line of flight.
TEST_F(shots_test, a_shot_is_drawn_along_its_heading) {
    const struct {
        int bot, rot;
        int ux, uy;  // the heading as a unit step
        int reach;   // how far the shape reaches along it, not across it
    } cases[] = {{1, 0, 0, -1, 8},  {1, 90, 1, 0, 8},  {1, 180, 0, 1, 8},
                 {1, 270, -1, 0, 8}, {2, 90, 1, 0, 10}, {2, 180, 0, 1, 10}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "robot " << k.bot << " heading " << k.rot);
        destroy_all_fx(g);
        // Its move brings it to (320, 240) before it is drawn.
        btshot_tag::shoot(g, static_cast<float>(320 - 6 * k.ux), static_cast<float>(240 - 6 * k.uy), k.bot,
                          k.rot);
        pf.clear();
        btshot_tag::update_all(g);
        const int f = k.bot == 1 ? frame_shot_green : frame_shot_blue;
        // Swapping ux and uy gives the point across the flight. For heading 90 and reach 8 the
        // shot must cover (328, 240) and leave (320, 248) empty, which fails if it is drawn
        // without its rotation.
        EXPECT_EQ(frame_at(320 + k.reach * k.ux, 240 + k.reach * k.uy), f);
        EXPECT_EQ(frame_at(320 + k.reach * k.uy, 240 + k.reach * k.ux), 0);
    }
}

// The run_status here is the target's state before the shot. A hit means that the shot stops and
// bursts, destroyed that the robot is blown up as well; a shield separates the two.
struct robot_hit_case {
    const char* what;
    int player_mode;
    int shot_bot;  // 1 green, 2 blue
    int shield;
    int run_status;
    bool hit, destroyed;
};

TEST_F(shots_test, a_shot_hits_the_other_robot_only_in_two_versus_and_not_through_a_shield) {
    const robot_hit_case cases[] = {
        {"1-player mode 0", 0, 1, 0, run_normal, false, false},
        {"1-player mode 1", 1, 2, 0, run_normal, false, false},
        {"green on blue", 2, 1, 0, run_normal, true, true},
        {"blue on green", 2, 2, 0, run_normal, true, true},
        {"shield up", 2, 1, 3, run_normal, true, false},
        {"already destroyed", 2, 2, 0, run_destroyed, true, true},
        {"falling", 2, 1, 0, run_falling, true, true},
    };
    for (const robot_hit_case& hc : cases) {
        SCOPED_TRACE(hc.what);
        destroy_all_fx(g);
        g.player_mode = hc.player_mode;
        const int target_i = hc.shot_bot == 1 ? 1 : 0;
        put_robot_at(1 - target_i, 113.0f, 447.0f);
        // The fractions show that the explosion is placed at whole pixels: 343.7 and 263.2 give
        // 343 and 263.
        player_tag& target = put_robot_at(target_i, 343.7f, 263.2f);
        target.shield = hc.shield;
        target.run_status = hc.run_status;
        // A value that is neither fresh nor finished: destruction has to set it to 0, even for a
        // robot already destroyed, and a shielded or missed one has to keep it.
        target.fx_timer = 0.5f;
        btshot_tag::shoot(g, 337.0f, 263.0f, hc.shot_bot, 90);  // reaches 343 in one move
        btshot_tag::update_all(g);

        EXPECT_EQ(g.shot_list.empty(), hc.hit);
        EXPECT_EQ(g.particle_list.size(), hc.hit ? 31u : 0u);
        if (hc.hit) {
            const partcl_tag p = items(g.particle_list)[0];
            EXPECT_EQ(p.x, 343.0f);
            EXPECT_EQ(p.cc, hc.shot_bot == 1 ? 0 : 1);
        }
        // Stopping a shot does not use the shield up.
        EXPECT_EQ(target.shield, hc.shield);
        EXPECT_EQ(target.run_status, hc.destroyed ? run_destroyed : hc.run_status);
        EXPECT_EQ(target.fx_timer, hc.destroyed ? 0.0f : 0.5f);
        const std::vector<explod_tag> es = items(g.explosion_list);
        ASSERT_EQ(es.size(), hc.destroyed ? 1u : 0u);
        if (hc.destroyed) {
            EXPECT_EQ(es[0].x, 343.0f);
            EXPECT_EQ(es[0].y, 263.0f);
        }
    }
}

// The animation changes only what is drawn. The timer at 3 makes the next update show 96, while
// the move from y 269 to 263 brings the shot beside the block, where only the shape of 95 touches.
TEST_F(shots_test, the_blue_shot_drawn_as_96_hits_with_the_shape_of_95) {
    // The real 96 is nearly 95; smaller on every side, it shows which shape hits.
    test::cut_marked_box(pf, g.sheet, 96, 20, 14, 25, 31);
    plug_tag::create_one(g, 343, 263);
    // At x 320 the shape of 95 reaches the block's first column; 96's would not.
    ASSERT_FALSE(pf.images_overlap(g.sheet, 96, 320, 263, g.sheet, tile_block, 343, 263));
    btshot_tag::shoot(g, 320.0f, 269.0f, 2, 0);
    g.shot_list.walk([](btshot_tag& s, size_t) { s.fr_tmr = 3; });  // its 4th update
    std::vector<int> offsets;
    g.shot_list.walk([&](btshot_tag& s, size_t i) {
        s.update(g, i);
        // Read inside the walk, because the hit leaves the list empty afterwards. The offset 1
        // proves that the shot was showing 96 when it hit.
        offsets.push_back(s.fr_ctr);
    });
    EXPECT_EQ(offsets, std::vector<int>{1});
    EXPECT_TRUE(g.shot_list.empty());
    EXPECT_EQ(g.particle_list.size(), 31u);
}

// Leaving the area does not end the update: the block, centred at y 33, reaches up to 10 and so
// covers the shot at 14. Each cause adds its own 31 particles, 62 together.
TEST_F(shots_test, a_shot_leaving_the_area_over_a_block_makes_two_bursts) {
    plug_tag::create_one(g, 113, 33);
    btshot_tag::shoot(g, 113.0f, 20.0f, 1, 0);  // to y 14, out, still over the block
    btshot_tag::update_all(g);
    EXPECT_TRUE(g.shot_list.empty());
    EXPECT_EQ(g.particle_list.size(), 62u);
}

struct bolt_area_case {
    int c, r, rot;
    std::vector<float> path;  // positions after each update while in; the last one takes it out
};

// Bolts move 8 pixels an update. From the last column 527 + 8 = 535 is already out, while from the
// first one 113 - 8 = 105 is still in and only 97 is out, so the bolt lives one update longer on
// the left and at the top.
TEST_F(shots_test, bolts_leave_their_area_at_535_455_97_and_17) {
    const bolt_area_case cases[] = {
        {9, 5, 90, {535.0f}},
        {5, 9, 180, {455.0f}},
        {0, 5, 270, {105.0f, 97.0f}},
        {5, 0, 0, {25.0f, 17.0f}},
    };
    for (const bolt_area_case& bc : cases) {
        SCOPED_TRACE(bc.rot);
        destroy_all_fx(g);
        const float x0 = static_cast<float>(cell_x(bc.c));
        const float y0 = static_cast<float>(cell_y(bc.r));
        blaser_tag::fire(g, x0, y0, bc.rot);
        pf.clear();
        blaser_tag::update_all(g);
        // Drawn at the cannon's centre, before its move.
        EXPECT_EQ(frame_at(static_cast<int>(x0), static_cast<int>(y0)), frame_laser);
        // Starts at 1 because the update that checked the drawing was the first step of the path.
        for (size_t k = 1; k < bc.path.size(); ++k) {
            ASSERT_EQ(g.laser_list.size(), 1u);
            blaser_tag::update_all(g);
        }
        EXPECT_TRUE(g.laser_list.empty());
        const std::vector<partcl_tag> ps = items(g.particle_list);
        ASSERT_EQ(ps.size(), 31u);
        const bool across = bc.rot == 90 || bc.rot == 270;
        EXPECT_EQ(across ? ps[0].x : ps[0].y, bc.path.back());
        EXPECT_EQ(ps[0].cc, 1);
        ASSERT_FALSE(g.trail_list.empty());
        EXPECT_EQ(items(g.trail_list).back().id, 3);
    }
}

// The bolt moves from y 271 to 263 and overlaps both robots, 3 and 3.5 pixels to its sides. The
// first hit does not end the update, and unlike a shot the bolt ignores the shield without using
// it up. A robot already destroyed has its timer started over.
TEST_F(shots_test, one_bolt_destroys_both_robots_shields_and_all) {
    player_tag& green = put_robot_at(0, 340.0f, 263.0f);
    player_tag& blue = put_robot_at(1, 346.5f, 263.0f);
    blue.shield = 3;
    green.run_status = run_destroyed;  // waiting on its pad: destroyed again
    green.fx_timer = 0.8f;
    blaser_tag::fire(g, 343.0f, 271.0f, 0);
    blaser_tag::update_all(g);
    EXPECT_TRUE(g.laser_list.empty());
    EXPECT_EQ(g.particle_list.size(), 62u);
    for (const player_tag* p : {&green, &blue}) {
        EXPECT_EQ(p->run_status, run_destroyed);
        EXPECT_EQ(p->fx_timer, 0.0f);
    }
    EXPECT_EQ(blue.shield, 3);
    const std::vector<explod_tag> es = items(g.explosion_list);
    ASSERT_EQ(es.size(), 2u);
    EXPECT_EQ(es[0].x, 340.0f);
    EXPECT_EQ(es[1].x, 346.0f);
}

// At y 240 the bolt meets the lower edge of the block at 217 and the upper edge of the robot at
// 263. Each gives a burst, but only the robot an explosion. The disabled robot stands right in the
// path and is passed over. Unlike shots at the other robot, bolts also hit in mode 1.
TEST_F(shots_test, a_bolt_stopped_by_a_block_still_hits_the_robot_it_reaches_but_not_one_out_of_play) {
    g.player_mode = 1;
    plug_tag::create_one(g, 343, 217);
    put_robot_at(0, 343.0f, 263.0f);
    player_tag& idle = put_robot_at(1, 343.0f, 240.0f);
    idle.disable = 1;
    blaser_tag::fire(g, 343.0f, 248.0f, 0);  // to 240: over the block and the green robot
    blaser_tag::update_all(g);
    EXPECT_EQ(g.particle_list.size(), 62u);
    EXPECT_EQ(g.players[0].run_status, run_destroyed);
    EXPECT_EQ(idle.run_status, run_normal);
    EXPECT_EQ(g.explosion_list.size(), 1u);
}

}  // namespace
}  // namespace zp
