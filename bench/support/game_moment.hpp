// Benchmark support: everything one pass of a game changes, kept to start
// each timed pass from the same moment, and the sheet frames a pass draws
// from such a moment. Used by the offscreen benchmarks and by the program's
// own --bench-frames mode in a window.
#pragma once

#include <array>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"

namespace zp::bench {

// Everything one pass of a game changes, to start each timed pass from the
// same moment.
struct game_moment {
    explicit game_moment(const Game& g)
        : players(g.players), cells(g.board_cells), shots(g.shot_list), trails(g.trail_list),
          blocks(g.block_list), particles(g.particle_list), explosions(g.explosion_list),
          bolts(g.laser_list), rng(g.pf.rng()), hud_lights(g.hud_lights), hud_tick(g.hud_tick),
          play_phase(g.play_phase), turn_player(g.turn_player), died0(g.died_flags[0]),
          died1(g.died_flags[1]), board_phase(g.board_phase), board_phase_timer(g.board_phase_timer),
          board_run_done(g.board_run_done), door_steps(g.door_steps), shock_on(g.shock_on),
          hazard_turn(g.hazard_turn) {}

    void restore(Game& g) const {
        g.players = players;
        g.board_cells = cells;
        g.shot_list = shots;
        g.trail_list = trails;
        g.block_list = blocks;
        g.particle_list = particles;
        g.explosion_list = explosions;
        g.laser_list = bolts;
        g.pf.rng() = rng;
        g.hud_lights = hud_lights;
        g.hud_tick = hud_tick;
        g.play_phase = play_phase;
        g.turn_player = turn_player;
        g.died_flags[0] = died0;
        g.died_flags[1] = died1;
        g.board_phase = board_phase;
        g.board_phase_timer = board_phase_timer;
        g.board_run_done = board_run_done;
        g.door_steps = door_steps;
        g.shock_on = shock_on;
        g.hazard_turn = hazard_turn;
    }

    std::array<player_tag, 2> players;
    std::array<board_tag, 100> cells;
    obj_list<btshot_tag> shots;
    obj_list<strail_tag> trails;
    obj_list<plug_tag> blocks;
    obj_list<partcl_tag> particles;
    obj_list<explod_tag> explosions;
    obj_list<blaser_tag> bolts;
    Rng rng;
    std::array<int, 32> hud_lights;
    int hud_tick, play_phase, turn_player, died0, died1;
    int board_phase, board_phase_timer, board_run_done, door_steps, shock_on, hazard_turn;
};

// Frames of sprite sheet 1 (46x46) one game pass draws from this state: each
// cell's floor and overlay, the blocks, the robots and their shields, the
// shots, bolts, trails and particles, and an explosion's fire and ring.
inline int sheet_sprites(Game& g) {
    int n = 0;
    for (const board_tag& c : g.board_cells) {
        const bool shock_housing = c.elec_beam == 1 && g.shock_on == 0;
        n += 1 + (shock_housing ? (c.tile1 < tile_beam_v) : (c.tile2 != 0));
    }
    n += static_cast<int>(g.block_list.size());
    for (const player_tag& p : g.players) {
        if (p.disable == 0) n += (p.run_status != run_destroyed) + (p.shield != 0);
    }
    n += static_cast<int>(g.shot_list.size() + g.laser_list.size() + g.trail_list.size() +
                          g.particle_list.size());
    g.explosion_list.walk([&](explod_tag& e, size_t) { n += e.frame != 0 ? 2 : 1; });
    return n;
}

}  // namespace zp::bench
