// The 30 built-in boards: well-formed, fair to both robots, safe to start on,
// and winnable by each robot under the game's own card steps and rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "play/turn.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

using cells_t = std::array<std::pair<int, int>, 100>;

cells_t load_standard(Game& g, int n) {
    board_tag::load_board(g, n, 0);
    cells_t c{};
    for (int i = 0; i < 100; ++i) c[i] = {g.board_cells[i].tile1, g.board_cells[i].tile2};
    return c;
}

const std::set<int> overlays = {3, 4, 13, 14};

// How each code changes when the board is turned half round or mirrored,
// with green's pads and blue's swapped.
enum class sym { point, left_right, top_bottom };

int transform(int code, sym s) {
    static const std::map<int, int> pads = {{84, 85}, {85, 84}, {86, 87}, {87, 86}};
    if (auto it = pads.find(code); it != pads.end()) return it->second;
    // up, right, down, left families
    static const std::vector<std::array<int, 4>> dirs = {
        {26, 27, 28, 29},  // sliders
        {21, 22, 23, 24},  // laser cannons
        {36, 39, 31, 43},  // shock cannons
    };
    for (const auto& d : dirs) {
        for (int k = 0; k < 4; ++k) {
            if (d[k] != code) continue;
            switch (s) {
                case sym::point: return d[(k + 2) % 4];
                case sym::left_right: return (k == 1 || k == 3) ? d[(k + 2) % 4] : code;
                case sym::top_bottom: return (k == 0 || k == 2) ? d[(k + 2) % 4] : code;
            }
        }
    }
    // Floor lips: 59 top, 60 bottom, 61 left, 62 right; corners 63 bottom-left,
    // 64 bottom-right, 65 top-left, 66 top-right; L pieces 107 left+bottom,
    // 108 right+bottom, 109 top+left, 110 top+right.
    static const std::map<int, std::array<int, 3>> lips = {
        // code: {point, left_right, top_bottom}
        {59, {60, 59, 60}},    {60, {59, 60, 59}},    {61, {62, 62, 61}},    {62, {61, 61, 62}},
        {63, {66, 64, 65}},    {64, {65, 63, 66}},    {65, {64, 66, 63}},    {66, {63, 65, 64}},
        {107, {110, 108, 109}}, {108, {109, 107, 110}}, {109, {108, 110, 107}}, {110, {107, 109, 108}},
    };
    if (auto it = lips.find(code); it != lips.end()) return it->second[static_cast<int>(s)];
    // Rotators keep their turning sense under a half turn; a mirror reverses it.
    if (s != sym::point && (code == 13 || code == 14)) return code == 13 ? 14 : 13;
    return code;
}

bool symmetric(const cells_t& c, sym s) {
    for (int r = 0; r < 10; ++r) {
        for (int col = 0; col < 10; ++col) {
            int r2 = r, c2 = col;
            if (s == sym::point || s == sym::top_bottom) r2 = 9 - r;
            if (s == sym::point || s == sym::left_right) c2 = 9 - col;
            const auto [a1, a2] = c[10 * r + col];
            const auto [b1, b2] = c[10 * r2 + c2];
            if (transform(a1, s) != b1 || transform(a2, s) != b2) return false;
        }
    }
    return true;
}

class standard_boards_test : public ::testing::Test {
protected:
    test::TestGame tg{test::media::full};
    Game& g = tg.game();
};

TEST_F(standard_boards_test, are_well_formed_and_fair) {
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("board " + std::to_string(n));
        ASSERT_EQ(g.pf.embedded("maps\\zantiple\\board" + std::to_string(n) + ".dat").size(), 800u);
        const cells_t c = load_standard(g, n);
        const std::set<int> editor_codes(g.editor_tile_codes.begin(), g.editor_tile_codes.end());
        std::map<int, int> pads;
        for (const auto& [t1, t2] : c) {
            EXPECT_TRUE(t1 == 0 || editor_codes.count(t1)) << t1;
            if (t2 != 0) {
                EXPECT_TRUE(overlays.count(t2)) << t2;
                EXPECT_EQ(t1, 1) << "overlay " << t2 << " must lie on plain floor";
            }
            EXPECT_FALSE(overlays.count(t1)) << "overlay code " << t1 << " in the floor layer";
            if (t1 >= 84 && t1 <= 87) pads[t1]++;
        }
        for (int pad = 84; pad <= 87; ++pad) EXPECT_EQ(pads[pad], 1) << "pad " << pad;
        EXPECT_TRUE(symmetric(c, sym::point) || symmetric(c, sym::left_right) || symmetric(c, sym::top_bottom));
    }
}

TEST_F(standard_boards_test, board_one_is_the_classic_layout) {
    // floor*1000 + overlay, row by row
    const int expect[10][10] = {
        {1, 1, 1, 1, 61, 62, 1, 1, 1, 1},
        {84, 1, 7, 1, 61, 62, 1, 12, 1, 86},
        {1, 1, 1, 1, 107, 108, 1, 1, 1, 1},
        {110, 1, 28, 1003, 2, 2, 2, 1, 1, 109},
        {62, 6, 1, 1, 1004, 5, 1, 1, 6, 61},
        {62, 6, 1, 1, 5, 1004, 1, 1, 6, 61},
        {108, 1, 1, 2, 2, 2, 1003, 26, 1, 107},
        {1, 1, 1, 1, 109, 110, 1, 1, 1, 1},
        {87, 1, 12, 1, 61, 62, 1, 7, 1, 85},
        {1, 1, 1, 1, 61, 62, 1, 1, 1, 1},
    };
    const cells_t c = load_standard(g, 1);
    for (int r = 0; r < 10; ++r) {
        for (int col = 0; col < 10; ++col) {
            const int e = expect[r][col];
            const int e1 = e >= 1000 ? 1 : e;
            const int e2 = e >= 1000 ? e - 1000 : 0;
            EXPECT_EQ(c[10 * r + col].first, e1) << "row " << r << " col " << col;
            EXPECT_EQ(c[10 * r + col].second, e2) << "row " << r << " col " << col;
        }
    }
}

// Breadth-first search over the robot's cell and heading together with what
// the robot has changed on the board (shot crates, pushed blocks, filled pits).
// Each step is one marked card run by the game's own frame steps, with the
// hazard cycle not running and the other robot out of play.
struct world {
    std::array<board_tag, 100> cells;
    std::vector<plug_tag> blocks;
};

struct node {
    int cell;
    int heading;  // 0, 90, 180, 270
    world w;
};

std::string key_of(const node& n) {
    std::string k = std::to_string(n.cell) + ":" + std::to_string(n.heading) + ":";
    for (const board_tag& c : n.w.cells) k += std::to_string(c.tile1) + "," + std::to_string(c.tile2) + ";";
    for (const plug_tag& b : n.w.blocks) k += std::to_string(b.x) + "," + std::to_string(b.y) + ";";
    return k;
}

world capture(Game& g) {
    world w{g.board_cells, {}};
    g.block_list.walk([&](plug_tag& b, size_t) { w.blocks.push_back(b); });
    return w;
}

enum class outcome { rests, wins, lost, endless, broken };

// A ride that does not come round again ends within this many frames: each
// cell in each direction once, 23 frames a cell, and the card's own frames.
constexpr int max_card_frames = 100 * 4 * 23 + 200;

// Runs one card from `from`; on rest, `to` is where the robot stands and how
// the board looks afterwards.
outcome run_card(Game& g, int robot, const std::array<player_tag, 2>& placed, const node& from, int card,
                 node& to) {
    player_tag::new_game(g);
    g.board_cells = from.w.cells;
    for (const plug_tag& b : from.w.blocks) g.block_list.add(b);
    g.players = placed;
    player_tag::reset_proms(g);
    player_tag::reset_prctrs(g);
    player_tag& p = g.players[robot];
    p.x = static_cast<float>(cell_x(from.cell % 10));
    p.y = static_cast<float>(cell_y(from.cell / 10));
    p.rot = from.heading;
    p.spin = 0;
    p.prom[0] = card;
    p.promset[0] = 1;
    g.play_phase = phase_execute;
    int frame = 0;
    for (; frame < max_card_frames; ++frame) {
        // The cells meet shots first in a frame, as the frame background runs
        // before the turn controller.
        if (!g.shot_list.empty()) board_tag::update_all(g);
        player_tag::update_all(g, 1);
        if (!g.shot_list.empty()) btshot_tag::update_all(g);
        if (g.play_phase == phase_game_over) return outcome::wins;
        if (g.died_flags[robot] != 0) return outcome::lost;
        if (g.players[0].prdone == 1 && g.players[1].prdone == 1 && g.shot_list.empty()) break;
    }
    if (frame == max_card_frames) return outcome::endless;
    // Every card ends on a right angle; a turn that does not would open
    // endless new headings to the search.
    if (p.rot % 90 != 0) {
        ADD_FAILURE() << "card " << card << " from heading " << from.heading << " left the robot at " << p.rot;
        return outcome::broken;
    }
    const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
    if ((px - 113) % 46 != 0 || (py - 33) % 46 != 0) return outcome::lost;
    to.cell = 10 * ((py - 33) / 46) + (px - 113) / 46;
    to.heading = ((p.rot % 360) + 360) % 360;
    to.w = capture(g);
    return outcome::rests;
}

// A shot can only change the board when a crate stands in its line.
bool crate_ahead(const world& w, int cell, int heading) {
    const int dc = heading == 90 ? 1 : heading == 270 ? -1 : 0;
    const int dr = heading == 180 ? 1 : heading == 0 ? -1 : 0;
    for (int c = cell % 10 + dc, r = cell / 10 + dr; c >= 0 && c < 10 && r >= 0 && r < 10; c += dc, r += dr) {
        const board_tag& t = w.cells[10 * r + c];
        if (t.tile2 == tile_crate) return true;
        if (t.tile1 == tile_wall || is_laser_cannon(t.tile1)) return false;
    }
    return false;
}

int distance(int a, int b) { return std::abs(a % 10 - b % 10) + std::abs(a / 10 - b / 10); }

// The pit doors take turns: each hazard cycle opens the closed ones and shuts
// the open ones, so a board must be winnable in either state.
enum class doors { as_stored, swapped };

// Loads a board, turns its doors round if asked, and prepares it for play;
// the robots stand on their pads.
void prepare(Game& g, int board, int player_mode, doors d) {
    g.player_mode = player_mode;  // 0 "1-green", 1 "1-blue": the other robot is out of play; 2 both
    board_tag::load_board(g, board, 0);
    if (d == doors::swapped) {
        for (board_tag& c : g.board_cells) {
            if (c.tile1 == tile_door_closed) {
                c.tile1 = tile_door_open;
            } else if (c.tile1 == tile_door_open) {
                c.tile1 = tile_door_closed;
            }
        }
    }
    player_tag::new_game(g);
    board_tag::init_board(g);
}

int cell_of(int x, int y) { return 10 * ((y - 33) / 46) + (x - 113) / 46; }

node start_node(Game& g, int robot) {
    const player_tag& me = g.players[robot];
    return {cell_of(me.sx, me.sy), me.srot, capture(g)};
}

bool can_win(Game& g, int board, int robot, doors d) {
    prepare(g, board, robot, d);
    const std::array<player_tag, 2> placed = g.players;
    const int goal_code = robot == 0 ? tile_p1_charge : tile_p2_charge;
    int goal = 0;
    for (int i = 0; i < 100; ++i) {
        if (g.board_cells[i].tile1 == goal_code) goal = i;
    }
    const node start = start_node(g, robot);

    // Best first by cards played plus distance to the goal: any way in counts,
    // so the search need not find the shortest one.
    std::vector<node> nodes{start};
    using entry = std::pair<int, size_t>;  // (priority, index into nodes), smallest first
    std::priority_queue<entry, std::vector<entry>, std::greater<>> open;
    std::vector<int> depth{0};
    open.push({distance(start.cell, goal), 0});
    std::set<std::string> seen{key_of(start)};
    const int cards[] = {prom_fwd1, prom_back1, prom_left, prom_right, prom_fire};
    // The hardest board needs about 1000 positions; past this many the
    // search has lost its way.
    constexpr size_t max_positions = 5000;
    while (!open.empty()) {
        if (nodes.size() > max_positions) {
            ADD_FAILURE() << "no way found within " << max_positions << " positions";
            return false;
        }
        const size_t at = open.top().second;
        open.pop();
        for (const int card : cards) {
            if (card == prom_fire && !crate_ahead(nodes[at].w, nodes[at].cell, nodes[at].heading)) continue;
            node next{};
            const outcome o = run_card(g, robot, placed, nodes[at], card, next);
            if (o == outcome::wins) return true;
            if (o == outcome::broken) return false;
            // An endless ride is reported by NoRideGoesRoundForEver.
            if (o != outcome::rests || !seen.insert(key_of(next)).second) continue;
            const int d = depth[at] + 1;
            const int prio = d + 2 * distance(next.cell, goal);
            nodes.push_back(std::move(next));
            depth.push_back(d);
            open.push({prio, nodes.size() - 1});
        }
    }
    return false;
}

TEST_F(standard_boards_test, no_robot_starts_facing_into_death) {
    for (int n = 1; n <= 30; ++n) {
        for (int robot = 0; robot < 2; ++robot) {
            SCOPED_TRACE("board " + std::to_string(n) + (robot == 0 ? " green" : " blue"));
            prepare(g, n, robot, doors::as_stored);
            const std::array<player_tag, 2> placed = g.players;
            node next{};
            const outcome o = run_card(g, robot, placed, start_node(g, robot), prom_fwd1, next);
            EXPECT_TRUE(o == outcome::rests || o == outcome::wins) << "the first step forward is fatal";
        }
    }
}

// A robot waiting on its pad while the board runs a shock cycle and then a
// laser cycle is never harmed. The shock cycle switches the shock off, so the
// bolts then cross the beams too: the widest their lanes get.
TEST_F(standard_boards_test, hazard_cycles_spare_robots_on_their_pads) {
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE("board " + std::to_string(n));
        prepare(g, n, 2, doors::as_stored);
        for (int cycle = 0; cycle < 2; ++cycle) {
            g.play_phase = phase_hazards;
            for (int frame = 0; frame < 1000 && g.play_phase == phase_hazards; ++frame) {
                // The cells stop bolts first in a frame, as the frame background
                // runs before the turn controller.
                if (!g.laser_list.empty()) board_tag::update_all(g);
                run_game(g);
                ASSERT_EQ(g.died_flags[0], 0) << (cycle == 0 ? "shock" : "laser") << " cycle destroys green";
                ASSERT_EQ(g.died_flags[1], 0) << (cycle == 0 ? "shock" : "laser") << " cycle destroys blue";
            }
            ASSERT_NE(g.play_phase, phase_hazards) << "the hazard cycle does not end";
        }
    }
}

bool rides(int code) { return code == tile_rollers || (code >= tile_slider_up && code <= tile_slider_left); }

// Rollers and sliders must let go of a robot arriving from any side.
TEST_F(standard_boards_test, no_ride_goes_round_for_ever) {
    for (int n = 1; n <= 30; ++n) {
        prepare(g, n, 0, doors::as_stored);
        const std::array<player_tag, 2> placed = g.players;
        const world w = capture(g);
        for (int cell = 0; cell < 100; ++cell) {
            if (!rides(w.cells[cell].tile1)) continue;
            for (int heading = 0; heading < 360; heading += 90) {
                node next{};
                const outcome o = run_card(g, 0, placed, {cell, heading, w}, prom_wait1, next);
                EXPECT_NE(o, outcome::endless) << "board " << n << ": a robot at row " << cell / 10 << " col "
                                               << cell % 10 << " heading " << heading << " rides for ever";
            }
        }
    }
}

// One test a board and door state, so that CTest can run the searches side by side.
class standard_board_reach_test : public standard_boards_test, public ::testing::WithParamInterface<std::tuple<int, doors>> {};

TEST_P(standard_board_reach_test, each_robot_can_reach_its_charge_pad) {
    const auto [n, d] = GetParam();
    EXPECT_TRUE(can_win(g, n, 0, d)) << "board " << n << ": green cannot reach its charge pad";
    EXPECT_TRUE(can_win(g, n, 1, d)) << "board " << n << ": blue cannot reach its charge pad";
}

INSTANTIATE_TEST_SUITE_P(all_boards, standard_board_reach_test,
                         ::testing::Combine(::testing::Range(1, 31), ::testing::Values(doors::as_stored, doors::swapped)),
                         [](const ::testing::TestParamInfo<std::tuple<int, doors>>& info) {
                             return "board" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == doors::as_stored ? "_doors_as_stored"
                                                                                 : "_doors_swapped");
                         });

}  // namespace
}  // namespace zp
