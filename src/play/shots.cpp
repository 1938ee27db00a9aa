// The robots' shots: fired by the fire card, flying 6 pixels a frame until
// the shot area's edge, a block or (in "2-versus") the other robot stops them.
#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/heading.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

int burst_code(const btshot_tag& s) { return s.frame == frame_shot_green ? 0 : 1; }

// The animation and trail of one update, at the position before the move.
void leave_trail(Game& g, btshot_tag& s) {
    if (s.frame == frame_shot_green) {
        s.fr_ctr = 0;
        strail_tag::set_trail(g, s.x, s.y, 1, s.rot, 1.0f);
        return;
    }
    s.fr_tmr += 1;
    if (s.fr_tmr == 4) {
        s.fr_tmr = 0;
        s.fr_ctr += 1;
        if (s.fr_ctr > 1) s.fr_ctr = 0;
    }
    const int puff_rot = static_cast<int>(g.rnd(0.0, 360.0));
    strail_tag::set_trail(g, s.x, s.y, 2, puff_rot, 0.4f);
}

// Each stop has its own burst, even after the shot is already out.
void stop(Game& g, btshot_tag& s, size_t index) {
    g.shot_list.take_out(index);
    partcl_tag::create_em(g, s.x, s.y, burst_code(s));
}

void test_other_robot(Game& g, btshot_tag& s, size_t index, int sx, int sy) {
    const bool green = s.frame == frame_shot_green;
    player_tag& target = g.players[green ? 1 : 0];
    const int tx = static_cast<int>(target.x);
    const int ty = static_cast<int>(target.y);
    const int target_frame = green ? frame_robot_blue : frame_robot_green;
    if (!sheet_frames_overlap(g, s.frame, sx, sy, target_frame, tx, ty)) return;
    stop(g, s, index);
    if (target.shield != 0) return;
    target.fx_timer = 0.0f;
    target.run_status = run_destroyed;
    explod_tag::create_it(g, tx, ty);
}

}  // namespace

void btshot_tag::shoot(Game& g, float x, float y, int bot_id, int rot) {
    btshot_tag s;
    s.x = x;
    s.y = y;
    s.rot = rot;
    s.frame = bot_id == 1 ? frame_shot_green : frame_shot_blue;
    g.shot_list.add(s);
}

void btshot_tag::update(Game& g, size_t index) {
    leave_trail(g, *this);
    g.pf.set_color(255, 255, 255);
    step_along(x, y, rot, 6.0);
    g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(rot), 1.0f, 1.0f);
    g.pf.draw_image(g.sheet, x, y, frame + fr_ctr);

    if (x < 95.0f || x > 545.0f || y < 15.0f || y > 465.0f) stop(g, *this, index);
    const int sx = static_cast<int>(x);
    const int sy = static_cast<int>(y);
    g.block_list.walk([&](plug_tag& b, size_t) {
        if (sheet_frames_overlap(g, tile_block, b.x, b.y, frame, sx, sy)) stop(g, *this, index);
    });
    if (g.player_mode == mode_2_versus) test_other_robot(g, *this, index, sx, sy);
}

void btshot_tag::update_all(Game& g) {
    g.shot_list.walk([&](btshot_tag& s, size_t i) { s.update(g, i); });
}

void btshot_tag::destroy_all(Game& g) { g.shot_list.clear(); }

}  // namespace zp
