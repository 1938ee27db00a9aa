// The board's laser bolts: fired by the laser cannons, flying 8 pixels a
// frame until their area's edge, a block or a robot in play stops them.
#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/heading.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

// Every stop has its own burst, even after the bolt is already out.
void stop(Game& g, const blaser_tag& b, size_t index) {
    g.laser_list.take_out(index);
    partcl_tag::create_em(g, b.x, b.y, 1);
}

// A bolt burns through the shield, and hits a falling or destroyed robot too.
void test_robots(Game& g, const blaser_tag& b, size_t index, int lx, int ly) {
    for (player_tag& p : g.players) {
        if (p.disable != 0) continue;
        const int px = static_cast<int>(p.x);
        const int py = static_cast<int>(p.y);
        if (!sheet_frames_overlap(g, frame_laser, lx, ly, p.frame, px, py)) continue;
        stop(g, b, index);
        p.fx_timer = 0.0f;
        explod_tag::create_it(g, px, py);
        p.run_status = run_destroyed;
    }
}

}  // namespace

void blaser_tag::fire(Game& g, float x, float y, int rot) {
    blaser_tag b;
    b.x = x;
    b.y = y;
    b.rot = rot;
    g.laser_list.add(b);
}

void blaser_tag::update(Game& g, size_t index) {
    g.pf.set_color(255, 255, 255);
    g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(rot), 1.0f, 1.0f);
    g.pf.draw_image(g.sheet, x, y, frame_laser);
    step_along(x, y, rot, 8.0);
    strail_tag::set_trail(g, x, y, 3, rot, 0.8f);

    // Not centred on the board: the far side ends inside the last cells.
    if (x < 105.0f || x > 521.0f || y < 25.0f || y > 439.0f) stop(g, *this, index);
    const int lx = static_cast<int>(x);
    const int ly = static_cast<int>(y);
    g.block_list.walk([&](plug_tag& blk, size_t) {
        if (sheet_frames_overlap(g, frame_laser, lx, ly, tile_block, blk.x, blk.y)) {
            stop(g, *this, index);
        }
    });
    test_robots(g, *this, index, lx, ly);
}

void blaser_tag::update_all(Game& g) {
    g.laser_list.walk([&](blaser_tag& b, size_t i) { b.update(g, i); });
}

void blaser_tag::destroy_all(Game& g) { g.laser_list.clear(); }

}  // namespace zp
