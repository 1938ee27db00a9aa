// Tile codes (also frame numbers of the tile sheet), card kinds, motion
// states and the named sheet frames the rules use.
#pragma once

namespace zp {

enum : int {
    tile_void = 0,
    tile_floor = 1,
    tile_wall = 2,
    tile_block = 3,
    tile_crate = 4,
    tile_pit = 5,
    tile_rollers = 6,
    tile_door_closed = 7,
    tile_door_open = 12,
    tile_rotator_left = 13,
    tile_rotator_right = 14,
    tile_pit_filled = 15,
    tile_laser_up = 21,
    tile_laser_right = 22,
    tile_laser_down = 23,
    tile_laser_left = 24,
    tile_slider_up = 26,
    tile_slider_right = 27,
    tile_slider_down = 28,
    tile_slider_left = 29,
    tile_shock_down = 31,
    tile_shock_up_play = 35,  // the up cannon's code during a game
    tile_shock_up = 36,       // ... as stored in board files and the editor
    tile_shock_right = 39,
    tile_shock_left = 43,
    tile_beam_v = 47,
    tile_beam_h = 51,
    tile_shock_off = 55,      // 55..58: housings drawn while the shock is off
    tile_edge = 59,           // 59..62
    tile_corner = 63,         // 63..66
    tile_debris = 83,
    tile_p1_start = 84,
    tile_p2_start = 85,
    tile_p1_charge = 86,
    tile_p2_charge = 87,
    tile_edge_corner = 107,   // 107..110
};

// Tile kinds that span a run of codes (a shock cannon's run holds its
// animation frames, 35..38 for the up cannon in play).
constexpr bool tile_in(int t, int first, int last) { return t >= first && t <= last; }
constexpr bool is_pit_door(int t) { return tile_in(t, tile_door_closed, tile_door_open); }
constexpr bool is_laser_cannon(int t) { return tile_in(t, tile_laser_up, tile_laser_left); }
constexpr bool is_slider(int t) { return tile_in(t, tile_slider_up, tile_slider_left); }
constexpr bool is_shock_cannon(int t) { return tile_in(t, tile_shock_down, tile_beam_v - 1); }
constexpr bool is_shock_beam(int t) { return tile_in(t, tile_beam_v, tile_shock_off - 1); }
constexpr bool is_floor_edge(int t) {
    return tile_in(t, tile_edge, tile_corner + 3) || tile_in(t, tile_edge_corner, tile_edge_corner + 3);
}
constexpr bool is_pad(int t) { return tile_in(t, tile_p1_start, tile_p2_charge); }
constexpr bool is_rotator(int t) { return t == tile_rotator_left || t == tile_rotator_right; }
// Codes that stand in `tile2`, over floor.
constexpr bool is_overlay(int t) { return t == tile_block || t == tile_crate || is_rotator(t); }

// Named frames of the tile sheet.
enum : int {
    frame_ring = 16,
    frame_shield = 17,
    frame_laser = 25,
    frame_robot_green = 88,
    frame_shot_green = 91,
    frame_robot_blue = 92,
    frame_shot_blue = 95,
    frame_puff = 97,
    frame_fire = 98,
    frame_cursor = 106,
    sheet_frames = 111,
};

// Command cards.
enum : int {
    prom_fwd3 = 1,
    prom_fwd2 = 2,
    prom_fwd1 = 3,
    prom_back1 = 4,
    prom_back2 = 5,
    prom_uturn = 6,
    prom_right = 7,
    prom_left = 8,
    prom_fire = 9,
    prom_shield = 10,
    prom_wait2 = 11,
    prom_wait1 = 12,
};

// Motion states of a robot.
enum : int {
    run_normal = 0,
    run_falling = 1,
    run_rolling = 2,
    run_destroyed = 3,
    run_sliding = 4,
};

}  // namespace zp
