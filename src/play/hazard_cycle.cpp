// The board's hazard cycle between turns: pit doors, rotators, then shock
// or lasers by turns, then a pause for bolts, falls and explosions to end.
#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

// Plays the board's hazards one small step per call, as a state machine held in board_phase. Each
// phase counts calls in board_phase_timer and hands over to the next by setting board_phase;
// hazard_turn 0 lets the shock phase act and 1 the laser phase, while the other passes straight
// on. The last phase sets board_run_done, after which run_board does nothing. It leaves the phase
// and its timer as they are, so a new cycle needs them reset along with that flag.
enum : int { phase_doors = 0, phase_rotators = 1, phase_shock = 2, phase_lasers = 3, phase_settle = 4 };

void doors_phase(Game& g) {
    g.board_phase_timer += 1;
    // A door step comes every 10 calls, and six steps make the phase 60 calls long.
    if (g.board_phase_timer >= 10) {
        g.board_phase_timer = 0;
        for (board_tag& c : g.board_cells) {
            if (is_pit_door(c.tile1)) {
                c.tile1 += c.pdstp;
                // The clamps hold a door at its end position if it gets there before the sixth
                // step.
                if (c.tile1 < tile_door_closed) c.tile1 = tile_door_closed;
                if (c.tile1 > tile_door_open) c.tile1 = tile_door_open;
            }
        }
        g.door_steps += 1;
    }
    if (g.door_steps >= 6) {
        // Doors that opened will close next cycle, and the other way round.
        for (board_tag& c : g.board_cells) c.pdstp = -c.pdstp;
        // Pits are checked once per robot, after the last step, when the doors have stopped
        // moving.
        check_pit(g, 0);
        check_pit(g, 1);
        g.board_phase = phase_rotators;
        g.board_phase_timer = 0;
        g.door_steps = 0;
    }
}

bool stands_on(const player_tag& p, const board_tag& c) {
    // A robot counts only when its truncated position equals the cell's centre exactly; one
    // partway between cells is not turned.
    return static_cast<int>(p.x) == c.x && static_cast<int>(p.y) == c.y;
}

void rotators_phase(Game& g) {
    g.board_phase_timer += 1;
    for (board_tag& c : g.board_cells) {
        if (c.tile2 == tile_rotator_left) {
            c.rotator_rot -= 2;
            for (player_tag& p : g.players) {
                if (stands_on(p, c)) {
                    p.rot -= 2;
                    p.spin = 1;
                }
            }
        } else if (c.tile2 == tile_rotator_right) {
            c.rotator_rot += 2;
            for (player_tag& p : g.players) {
                if (stands_on(p, c)) p.rot += 2;
            }
        }
    }
    // 45 calls of 2 degrees make an exact quarter turn, which keeps robots on headings that are
    // multiples of 90.
    if (g.board_phase_timer >= 45) {
        g.board_phase_timer = 0;
        g.board_phase = phase_shock;
    }
}

void shock_phase(Game& g) {
    // The timer is still 0 when the phase is skipped, so the next one starts its count correctly.
    if (g.hazard_turn != 0) {
        g.board_phase = phase_lasers;
        return;
    }
    g.board_phase_timer += 1;
    if (g.board_phase_timer == 1) {
        // Switched, not just turned on: the shock keeps its new state through later cycles until
        // the next shock turn. The remaining calls of the phase only wait.
        g.shock_on = g.shock_on != 0 ? 0 : 1;
        // A robot standing in a beam that has just come on goes at once.
        check_collisions(g, 0);
        check_collisions(g, 1);
    }
    if (g.board_phase_timer >= 46) {
        g.board_phase = phase_lasers;
        g.board_phase_timer = 0;
    }
}

void lasers_phase(Game& g) {
    if (g.hazard_turn != 1) {
        g.board_phase = phase_settle;
        return;
    }
    g.board_phase_timer += 1;
    if (g.board_phase_timer == 1) {
        for (const board_tag& c : g.board_cells) {
            if (is_laser_cannon(c.tile1)) {
                // The four cannon codes run clockwise from up, so the code two above tile_laser_up
                // fires at 180 degrees, downward.
                blaser_tag::fire(g, static_cast<float>(c.x), static_cast<float>(c.y),
                                 (c.tile1 - tile_laser_up) * 90);
            }
        }
    }
    if (g.board_phase_timer >= 46) {
        g.board_phase = phase_settle;
        g.board_phase_timer = 0;
    }
}

void settle_phase(Game& g) {
    g.board_phase_timer += 1;
    // A full cycle takes 244 calls whether hazard_turn is 0 or 1: 60 for doors, 45 for rotators,
    // 46 for the acting hazard, 1 for the skipped one and 92 here.
    if (g.board_phase_timer >= 92) g.board_run_done = 1;
}

}  // namespace

void board_tag::run_board(Game& g) {
    if (g.board_run_done != 0) return;
    switch (g.board_phase) {
    case phase_doors: doors_phase(g); break;
    case phase_rotators: rotators_phase(g); break;
    case phase_shock: shock_phase(g); break;
    case phase_lasers: lasers_phase(g); break;
    case phase_settle: settle_phase(g); break;
    default: break;
    }
}

}  // namespace zp
