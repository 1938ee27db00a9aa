// The rules by which the board acts on a robot (holes, rollers, sliders,
// collisions and the win) and the robots pushing blocks.
#include "play/rules.hpp"

#include "core/game.hpp"
#include "core/sound.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

// A closed or still moving pit door (7 to 11) and a filled pit carry the robot; of the door's
// frames, only the fully open one drops it.
bool is_hole(int t) {
    return t == tile_void || t == tile_pit || t == tile_door_open || is_floor_edge(t);
}

// Both coordinates must match exactly, so a robot driving across a cell sets off its rule in the
// one frame it stands on the centre, not when it first touches the tile.
bool on_centre_exactly(const player_tag& p, const board_tag& c) {
    return p.x == static_cast<float>(c.x) && p.y == static_cast<float>(c.y);
}

// Looser than the exact test: a robot at 250.9 counts as standing on 250.
bool on_centre_whole(const player_tag& p, const board_tag& c) {
    return static_cast<int>(p.x) == c.x && static_cast<int>(p.y) == c.y;
}

// Every rule that starts a motion state keeps the run going while it lasts.
void start_motion(player_tag& p, int state, float timer) {
    p.fx_timer = timer;
    // The turn controller waits for both robots' prdone, so clearing it holds the phase open even
    // for a robot that has already played its last card.
    p.prdone = 0;
    p.run_status = state;
}

void destroy(player_tag& p) { start_motion(p, run_destroyed, 0.0f); }

// The limits themselves are still inside: x 112 passes, 111 does not.
bool out_of_bounds(int px, int py) { return px < 112 || px > 528 || py < 32 || py > 448; }

// What in one cell marks robot i as hit; sets `won` on its own charge pad.
bool cell_hits(Game& g, const board_tag& c, int i, int f, int px, int py, const player_tag& p,
               bool& won) {
    auto overlap = [&](int fa, int ax, int ay, int fb, int bx, int by) {
        return sheet_frames_overlap(g, fa, ax, ay, fb, bx, by);
    };
    bool hit = false;
    const int t1 = c.tile1;
    if (t1 == tile_wall && overlap(f, px, py, tile_wall, c.x, c.y)) hit = true;
    if (c.tile2 == tile_crate && overlap(f, px, py, tile_crate, c.x, c.y)) hit = true;
    if (is_laser_cannon(t1) && overlap(f, px, py, t1, c.x, c.y)) hit = true;
    if (is_shock_cannon(t1) && overlap(f, px, py, t1, c.x, c.y)) hit = true;
    // Beam tiles stay on the board while the shock is off, so the tile code alone is not enough.
    if (g.shock_on != 0 && is_shock_beam(t1) && overlap(f, px, py, t1, c.x, c.y)) hit = true;
    const bool whole = on_centre_whole(p, c);
    const int foe_start = i == 0 ? tile_p2_start : tile_p1_start;
    const int foe_charge = i == 0 ? tile_p2_charge : tile_p1_charge;
    const int own_charge = i == 0 ? tile_p1_charge : tile_p2_charge;
    // The pads need the robot on the cell's centre; brushing one from the next cell neither harms
    // nor wins.
    if (whole && (t1 == foe_charge || t1 == foe_start)) hit = true;
    if (whole && t1 == own_charge) won = true;
    return hit;
}

void win(Game& g, int i) {
    g.game_result = i == 0 ? result_green_wins : result_blue_wins;
    g.play_phase = phase_game_over;
    switch_music(g, tune_title);
    g.players[i].power = 1.0f;
    // The winner's power panel goes back to charging.
    if (g.player_mode == mode_2_versus) {
        player_tag::set_status(g, 0, panel_idle, i == 0 ? panel_charging : panel_lives);
        player_tag::set_status(g, 1, panel_idle, i == 1 ? panel_charging : panel_lives);
    } else {
        player_tag::set_status(g, i, panel_idle, panel_charging);
    }
}

// An open pit is missing here on purpose of the rules: land_block fills it. Floor, rollers, closed
// doors and filled pits let a block in as well.
bool stops_block(int t1, int t2) {
    if (t2 == tile_crate) return true;
    return t1 == tile_void || t1 == tile_wall || t1 == tile_crate || t1 == tile_door_open ||
           is_laser_cannon(t1) || is_slider(t1) || is_shock_cannon(t1) || is_floor_edge(t1) ||
           is_pad(t1);
}

bool target_refused(Game& g, int tx, int ty) {
    for (const board_tag& c : g.board_cells) {
        // Cells are matched by exact pixel position, so a target between cells matches nothing and
        // is not refused.
        if (c.x == tx && c.y == ty && stops_block(c.tile1, c.tile2)) return true;
    }
    return false;
}

// The block has landed on (bx, by): it fills a pit there, and in "2-versus"
// it crushes the other robot if it lands on it.
void land_block(Game& g, int i, size_t index, int bx, int by) {
    for (board_tag& c : g.board_cells) {
        if (c.tile1 == tile_pit && c.x == bx && c.y == by) {
            // A filled pit is neither a hole nor a stop, so robots and further blocks can cross
            // it. The block itself leaves the list because it is now part of the tile.
            c.tile1 = tile_pit_filled;
            g.block_list.take_out(index);
        }
    }
    if (g.player_mode == mode_2_versus) {
        player_tag& other = g.players[1 - i];
        const int of = i == 0 ? frame_robot_blue : frame_robot_green;
        if (sheet_frames_overlap(g, of, static_cast<int>(other.x), static_cast<int>(other.y),
                                 tile_block, bx, by)) {
            destroy(other);
        }
    }
}

}  // namespace

// Collisions come last so that a hit overrides a fall, roll or slide begun by the checks before it
// in the same call.
int check_hazards(Game& g, int i) {
    check_pit(g, i);
    check_rollers(g, i);
    check_sliders(g, i);
    check_collisions(g, i);
    return 0;
}

int check_pit(Game& g, int i) {
    player_tag& p = g.players[i];
    for (const board_tag& c : g.board_cells) {
        // The test for run_normal lets a fall end: the robot stays on the hole's centre, and
        // without it the timer would go back to 1 every frame. A rolling or sliding robot
        // therefore falls once its cell is finished.
        if (p.run_status == run_normal && is_hole(c.tile1) && on_centre_exactly(p, c)) {
            start_motion(p, run_falling, 1.0f);  // the full scale the fall shrinks from
        }
    }
    return 0;
}

int check_rollers(Game& g, int i) {
    player_tag& p = g.players[i];
    int result = 0;
    for (const board_tag& c : g.board_cells) {
        if (c.tile1 == tile_rollers && on_centre_exactly(p, c)) {
            start_motion(p, run_rolling, 0.0f);
            // The result tells roll_step whether to start another cell or to stop.
            result = 1;
        }
    }
    return result;
}

int check_sliders(Game& g, int i) {
    player_tag& p = g.players[i];
    int result = 0;
    for (const board_tag& c : g.board_cells) {
        if (is_slider(c.tile1) && on_centre_exactly(p, c)) {
            // The slider codes run clockwise from up, so tile 28, two past tile_slider_up, gives
            // 180, which is down.
            p.sdir = (c.tile1 - tile_slider_up) * 90;
            start_motion(p, run_sliding, 0.0f);
            result = 1;
        }
    }
    return result;
}

int check_collisions(Game& g, int i) {
    player_tag& p = g.players[i];
    // A robot out of play still has a position, but must neither be hit nor win.
    if (p.spin != 0 || p.disable != 0) return 0;
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    const int f = p.frame;
    bool hit = out_of_bounds(px, py);
    for (const board_tag& c : g.board_cells) {
        bool won = false;
        if (cell_hits(g, c, i, f, px, py, p, won)) hit = true;
        if (won) {
            win(g, i);
            break;
        }
    }
    if (g.player_mode == mode_2_versus) {
        const player_tag& green = g.players[0];
        const player_tag& blue = g.players[1];
        // Marks robot i alone; the other robot answers for the same contact in its own check.
        if (sheet_frames_overlap(g, frame_robot_green, static_cast<int>(green.x),
                                 static_cast<int>(green.y), frame_robot_blue,
                                 static_cast<int>(blue.x), static_cast<int>(blue.y))) {
            hit = true;
        }
    }
    if (hit) destroy(p);
    return 0;
}

// A touched block jumps a whole cell in one frame rather than moving along with the robot. If it
// cannot go there, it stays put and the robot pushing it is destroyed.
int push_blocks(Game& g, int i, int heading, int back) {
    player_tag& p = g.players[i];
    const int px = static_cast<int>(p.x);
    const int py = static_cast<int>(p.y);
    const int f = i == 0 ? frame_robot_green : frame_robot_blue;
    // Not step_along: a block sits on whole pixels, so its one-cell step is
    // added to its int position and cut to int, never kept in float.
    const double dir = back != 0 ? -1.0 : 1.0;
    // Heading 0 is up and y grows downwards, hence the minus on dy: heading 90 gives dx 46,
    // heading 180 gives dy 46, and back turns both round.
    const double dx = dir * 46.0 * sin_deg(heading);
    const double dy = -dir * 46.0 * cos_deg(heading);
    bool refused = false;
    bool ended = false;
    g.block_list.walk([&](plug_tag& b, size_t index) {
        if (ended || !sheet_frames_overlap(g, f, px, py, tile_block, b.x, b.y)) return;
        const int tx = static_cast<int>(b.x + dx);
        const int ty = static_cast<int>(b.y + dy);
        // The block's own limits for its target: 113 to 527 across and 33 to 447 down.
        if (tx < 113 || tx > 527 || ty < 33 || ty > 447) {
            destroy(p);
            ended = true;
            return;
        }
        if (target_refused(g, tx, ty)) {
            destroy(p);
            refused = true;
        }
        // After one refusal no later block in this walk is moved either; those moved before it
        // stay where they landed.
        if (refused) return;
        b.x = tx;
        b.y = ty;
        land_block(g, i, index, tx, ty);
    });
    return 0;
}

}  // namespace zp
