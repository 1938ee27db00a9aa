// The turn controller, played frame by frame from the board selection's
// start click: deals, marks, run clicks, executions, deaths counted, hazard
// cycles, and the side panels' hit areas.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/robots.hpp"
#include "play/tiles.hpp"
#include "support/test_game.hpp"

namespace zp {
namespace {

using sounds = std::vector<const PcmSound*>;

// A card slot's row and the run button, as a player aims at them.
constexpr int green_card_x = 40, blue_card_x = 600;
constexpr int green_run_x = 40, blue_run_x = 600, run_y = 400;
int row_y(int row) { return 20 + 36 * row; }

// A game on the real media, driven through the frame loop.
class session {
public:
    std::unique_ptr<test::TestGame> tg = test::make_headless({test::media::full});
    Game& g = tg->game();

    // Starts a game of `mode` on standard board `number` with the board
    // selection's "start", after `edit` has changed the loaded cells.
    void start(int mode, int number = 1, const std::function<void(Game&)>& edit = {}) {
        g.player_mode = mode;
        g.board_kind = 0;
        g.board_number = number;
        board_tag::load_board(g, number, 0);
        if (edit) edit(g);
        g.game_state = state_board_select;
        tg->click(mouse_left, 435, 20);
        frame();
        ASSERT_EQ(g.game_state, state_game);
        ASSERT_EQ(g.play_phase, phase_deal);
    }

    // One pass of the frame loop; the effects it started.
    sounds frame() { return tg->step_heard(); }
    sounds click(int x, int y) { return tg->click_heard(x, y); }
    // Passes while the phase stays `phase`; the effects of the last one.
    sounds run_out(int phase, int& frames, int limit = 2000) {
        sounds last;
        frames = 0;
        while (g.play_phase == phase && frames < limit) {
            last = frame();
            ++frames;
        }
        return last;
    }

    void set_cards(int robot, std::initializer_list<int> kinds) {
        int k = 0;
        for (int kind : kinds) g.players[robot].prom[k++] = kind;
    }

    sounds s(std::initializer_list<Sound> list) {
        sounds out;
        for (const Sound& x : list) out.push_back(x.get());
        return out;
    }

};

std::vector<int> marks(const player_tag& p) { return {p.promset, p.promset + 10}; }
std::pair<int, int> panels(const player_tag& p) { return {p.tstatus, p.bstatus}; }

// Board 1 with a laser cannon in the top row's void, firing along the row,
// so that a laser cycle shows its bolt.
void add_cannon(Game& g) { g.board_cells[4].tile1 = tile_laser_right; }

TEST(turn_test, two_versus_turn_from_deal_to_the_second_hazard_cycle) {
    session t;
    Game& g = t.g;
    t.start(2, 1, add_cannon);
    player_tag& green = g.players[0];
    player_tag& blue = g.players[1];

    // Green's deal: both robots get cards, with green's dealing sound.
    EXPECT_EQ(t.frame(), t.s({g.snd_grnproms}));
    EXPECT_EQ(g.play_phase, phase_program);
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(green.prom[k] >= prom_fwd3 && green.prom[k] <= prom_wait1);
        EXPECT_TRUE(blue.prom[k] >= prom_fwd3 && blue.prom[k] <= prom_wait1);
    }
    // Green turns to face right and runs onto the closed pit door beside it.
    t.set_cards(0, {prom_left, prom_fwd3, prom_fwd2, prom_wait1, prom_wait1, prom_wait1, prom_wait1});

    // Six marks at most; a marked card taken back makes room for another.
    for (int row = 0; row < 6; ++row) EXPECT_EQ(t.click(green_card_x, row_y(row)), t.s({g.snd_promon}));
    EXPECT_EQ(green.pr_ctr, 6);
    EXPECT_EQ(panels(green), std::make_pair(4, 4));
    EXPECT_EQ(panels(blue), std::make_pair(2, 1));
    EXPECT_EQ(t.click(green_card_x, row_y(6)), sounds{});
    EXPECT_EQ(t.click(green_card_x, row_y(1)), t.s({g.snd_promoff}));
    EXPECT_EQ(green.pr_ctr, 5);
    EXPECT_EQ(t.click(green_card_x, row_y(6)), t.s({g.snd_promon}));
    EXPECT_EQ(marks(green), (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 0, 0, 0}));

    // Green's run click.
    EXPECT_EQ(t.click(green_run_x, run_y), t.s({g.snd_grunning}));
    EXPECT_EQ(g.play_phase, phase_execute);
    EXPECT_EQ(g.turn_player, 1);
    EXPECT_EQ(green.pr_ctr, 0);
    EXPECT_EQ(panels(green), std::make_pair(3, 1));

    // Green's execution: blue passes one unmarked card a frame and stays put.
    const float blue_x = blue.x, blue_y = blue.y;
    t.frame();
    EXPECT_EQ(blue.pr_ctr, 1);
    int frames = 0;
    // Not the last execution of the turn: no hazard-cycle sound.
    EXPECT_EQ(t.run_out(phase_execute, frames), sounds{});
    EXPECT_EQ(frames, 1 + 45 + 92 + 4 * 46 + 3);
    EXPECT_EQ(blue.pr_ctr, 10);
    EXPECT_EQ(blue.x, blue_x);
    EXPECT_EQ(blue.y, blue_y);
    EXPECT_EQ(green.x, static_cast<float>(g.board_cells[12].x));
    EXPECT_EQ(green.y, static_cast<float>(g.board_cells[12].y));
    EXPECT_EQ(g.play_phase, phase_deal);
    EXPECT_EQ(g.turn_player, 1);
    EXPECT_EQ(panels(green), std::make_pair(2, 1));
    EXPECT_EQ(panels(blue), std::make_pair(2, 1));

    // Blue's deal, with blue's sound; green's marks of this turn are gone.
    EXPECT_EQ(t.frame(), t.s({g.snd_bluproms}));
    EXPECT_EQ(marks(green), std::vector<int>(10, 0));
    // Blue's first card runs it two cells up, into the void.
    t.set_cards(1, {prom_fwd2});
    EXPECT_EQ(t.click(blue_card_x, row_y(0)), t.s({g.snd_promon}));
    EXPECT_EQ(panels(blue), std::make_pair(4, 4));
    EXPECT_EQ(t.click(blue_run_x, run_y), t.s({g.snd_brunning}));
    EXPECT_EQ(g.turn_player, 2);
    EXPECT_EQ(panels(blue), std::make_pair(3, 1));
    EXPECT_EQ(panels(green), std::make_pair(2, 1));

    // The end of blue's execution counts blue's fall and starts the hazard
    // cycle with its sound.
    EXPECT_EQ(t.run_out(phase_execute, frames), t.s({g.snd_process}));
    EXPECT_EQ(blue.power, 5.0f);
    EXPECT_EQ(green.power, 6.0f);
    EXPECT_EQ(g.died_flags[1], 0);
    EXPECT_EQ(g.play_phase, phase_hazards);
    EXPECT_EQ(g.turn_player, 0);

    // The first cycle is a shock cycle: it switches the shock off. The door
    // under green opens and green falls; the fall costs its life only at the
    // cycle's end.
    EXPECT_EQ(g.shock_on, 1);
    EXPECT_EQ(g.board_cells[12].tile1, tile_door_closed);
    int flagged_frames = 0;
    frames = 0;
    while (g.play_phase == phase_hazards && frames++ < 1000) {
        t.frame();
        if (g.play_phase == phase_hazards && g.died_flags[0] == 1) {
            ++flagged_frames;
            EXPECT_EQ(green.power, 6.0f);
        }
    }
    EXPECT_EQ(frames, 244);
    EXPECT_GT(flagged_frames, 100);
    EXPECT_EQ(green.power, 5.0f);
    EXPECT_EQ(g.died_flags[0], 0);
    EXPECT_EQ(g.shock_on, 0);
    EXPECT_EQ(g.board_cells[12].tile1, tile_door_open);
    EXPECT_EQ(g.hazard_turn, 1);
    EXPECT_EQ(g.board_phase, 0);
    EXPECT_EQ(g.board_phase_timer, 0);
    EXPECT_EQ(g.board_run_done, 0);
    EXPECT_EQ(g.play_phase, phase_deal);

    // Turn 2: green's deal again, both programs run, then a laser cycle.
    EXPECT_EQ(t.frame(), t.s({g.snd_grnproms}));
    t.set_cards(0, {prom_wait1});
    t.click(green_card_x, row_y(0));
    t.click(green_run_x, run_y);
    t.run_out(phase_execute, frames);
    EXPECT_EQ(t.frame(), t.s({g.snd_bluproms}));
    t.set_cards(1, {prom_wait1});
    t.click(blue_card_x, row_y(0));
    t.click(blue_run_x, run_y);
    EXPECT_EQ(t.run_out(phase_execute, frames), t.s({g.snd_process}));
    bool bolt_seen = false;
    frames = 0;
    while (g.play_phase == phase_hazards && frames++ < 1000) {
        t.frame();
        if (g.board_phase == 3 && g.board_phase_timer == 1) bolt_seen = g.laser_list.size() == 1;
        EXPECT_EQ(g.shock_on, 0);
    }
    EXPECT_TRUE(bolt_seen);
    EXPECT_EQ(g.hazard_turn, 0);
    EXPECT_EQ(g.board_cells[12].tile1, tile_door_closed);
    EXPECT_EQ(t.frame(), t.s({g.snd_grnproms}));
}

// A shield counts executions: one less at the end of each, whoever ran,
// and none less through a hazard cycle. The panels of the robots that ran
// stop showing the program (top idle, bottom the lives) until the next deal.
TEST(turn_test, every_execution_wears_shields_down_and_sets_the_panels_waiting) {
    const struct {
        int mode;
        int raiser;  // the robot that raises its shield in its first run
    } cases[] = {{0, 0}, {1, 1}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        session t;
        Game& g = t.g;
        t.start(c.mode);
        std::vector<int> worn;
        bool raised = false;
        for (int run = 0; run < 3; ++run) {
            t.frame();  // the deal
            ASSERT_EQ(g.play_phase, phase_program);
            const int me = g.turn_player;
            t.set_cards(me, {raised ? prom_wait1 : prom_shield});
            raised = true;
            t.click(me == 0 ? green_card_x : blue_card_x, row_y(0));
            t.click(me == 0 ? green_run_x : blue_run_x, run_y);
            ASSERT_EQ(g.play_phase, phase_execute);
            int frames = 0;
            t.run_out(phase_execute, frames);
            worn.push_back(g.players[c.raiser].shield);
            const std::vector<int> waiting = c.mode == 2 ? std::vector<int>{0, 1} : std::vector<int>{me};
            for (int i : waiting) EXPECT_EQ(panels(g.players[i]), std::make_pair(2, 1)) << "robot " << i;
            while (g.play_phase == phase_hazards && frames++ < 1000) {
                t.frame();
                for (int i : waiting) ASSERT_EQ(panels(g.players[i]), std::make_pair(2, 1)) << "robot " << i;
            }
            EXPECT_EQ(g.players[c.raiser].shield, worn.back());
        }
        EXPECT_EQ(worn, (std::vector<int>{2, 1, 0}));
    }
}

// Which card row a click marks, by the panel of the robot in play.
TEST(turn_test, card_slot_rows_and_their_bounds) {
    const struct {
        int mode, x, y, row;  // row -1: not taken by the card test
    } cases[] = {
        {0, 30, 10, 0},   {0, 30, 45, 0},  {0, 30, 46, 1},   {0, 30, 362, 9},
        {0, 30, 363, -1}, {0, 11, 100, -1}, {0, 12, 100, 2}, {0, 66, 100, 2},
        {0, 67, 100, -1}, {0, 600, 100, -1}, {1, 572, 45, 0}, {1, 628, 362, 9},
        {1, 571, 45, -1}, {1, 629, 100, -1}, {1, 40, 100, -1},
    };
    std::unique_ptr<session> game;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << "," << c.y);
        if (!game || game->g.player_mode != c.mode) {
            game = std::make_unique<session>();
            game->start(c.mode);
            game->frame();  // the deal
        }
        session& t = *game;
        Game& g = t.g;
        player_tag& me = g.players[c.mode];
        const sounds heard = t.click(c.x, c.y);
        std::vector<int> want(10, 0);
        if (c.row >= 0) want[c.row] = 1;
        EXPECT_EQ(marks(me), want);
        EXPECT_EQ(me.pr_ctr, c.row >= 0 ? 1 : 0);
        EXPECT_EQ(heard, c.row >= 0 ? t.s({g.snd_promon}) : sounds{});
        // A click no test took is still pending.
        EXPECT_EQ(g.pf.mouse_hits(mouse_left), c.row >= 0 ? 0 : 1);
        for (int& m : me.promset) m = 0;
        me.pr_ctr = 0;
    }
}

// The run button's bounds, with one card marked.
TEST(turn_test, run_button_bounds) {
    const struct {
        int mode, x, y;
        bool runs;
    } cases[] = {
        {0, 10, 388, true},   {0, 70, 412, true},   {0, 10, 412, true},  {0, 70, 388, true},
        {0, 9, 400, false},   {0, 71, 400, false},  {0, 40, 387, false}, {0, 40, 413, false},
        {1, 570, 388, true},  {1, 630, 412, true},  {1, 569, 400, false}, {1, 631, 400, false},
        {1, 600, 413, false}, {1, 40, 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << "," << c.y);
        session t;
        Game& g = t.g;
        t.start(c.mode);
        t.frame();
        t.click(c.mode == 0 ? green_card_x : blue_card_x, row_y(0));
        const sounds heard = t.click(c.x, c.y);
        EXPECT_EQ(g.play_phase, c.runs ? phase_execute : phase_program);
        const Sound& running = c.mode == 0 ? g.snd_grunning : g.snd_brunning;
        EXPECT_EQ(heard, c.runs ? t.s({running}) : sounds{});
        EXPECT_EQ(g.pf.mouse_hits(mouse_left), c.runs ? 0 : 1);
    }
}

// A click that no test reads keeps counting until one does.
TEST(turn_test, run_click_without_marks_stays_pending_for_a_card) {
    session t;
    Game& g = t.g;
    t.start(2);
    t.frame();
    EXPECT_EQ(t.click(green_run_x, run_y), sounds{});
    EXPECT_EQ(g.play_phase, phase_program);
    EXPECT_EQ(g.players[0].pr_ctr, 0);
    // The pointer comes to rest on a card slot: the old click marks it.
    t.tg->move(green_card_x, row_y(3));
    EXPECT_EQ(t.frame(), t.s({g.snd_promon}));
    EXPECT_EQ(g.players[0].promset[3], 1);
    EXPECT_EQ(g.players[0].pr_ctr, 1);
}

}  // namespace
}  // namespace zp
