// The turn controller: one frame of a game in progress, from the deal through
// programming, execution and the board's hazard cycle to the game-over screen.
#include "play/turn.hpp"

#include "core/game.hpp"
#include "core/sound.hpp"
#include "core/states.hpp"
#include "play/board.hpp"
#include "play/fx.hpp"
#include "play/robots.hpp"

namespace zp {

namespace {

// Hit areas of the side panels, bounds inclusive.
struct panel_areas {
    int card_x0, card_x1;
    int run_x0, run_x1;
};
constexpr panel_areas green_areas{12, 66, 10, 70};
constexpr panel_areas blue_areas{572, 628, 570, 630};
// These bounds keep the row inside promset: y 10 gives row 0, y 100 gives 90 / 36 = 2, and y 362
// gives 352 / 36 = 9.
constexpr int card_y0 = 10, card_y1 = 362, card_pitch = 36;
constexpr int run_y0 = 388, run_y1 = 412;

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

void deal(Game& g) {
    // Both robots lose their old cards and marks, though a one-player mode deals to one of them.
    // The other then has nothing marked and runs through its program without acting.
    player_tag::reset_proms(g);
    player_tag::reset_prctrs(g);
    if (g.player_mode == mode_1_green) {
        player_tag::get_proms(g, 0);
    } else if (g.player_mode == mode_1_blue) {
        player_tag::get_proms(g, 1);
    } else if (g.player_mode == mode_2_versus) {
        player_tag::get_proms(g, 0);
        player_tag::get_proms(g, 1);
    }
    play_sfx(g, g.turn_player == 0 ? g.snd_grnproms : g.snd_bluproms);
    g.play_phase = phase_program;
}

void program(Game& g) {
    // Kept for the whole frame, because a click on the run area may raise turn_player before the
    // status and sound calls below need to know who was programming.
    const int t = g.turn_player == 0 ? 0 : 1;
    player_tag& me = g.players[t];
    const panel_areas& area = t == 0 ? green_areas : blue_areas;

    player_tag::set_status(g, t, panel_programming, panel_programming);
    player_tag::set_status(g, 1 - t, panel_idle, g.player_mode == mode_2_versus ? panel_lives : panel_charging);

    const int px = g.pf.mouse_x();
    const int py = g.pf.mouse_y();
    if (in_range(px, area.card_x0, area.card_x1) && in_range(py, card_y0, card_y1)) {
        const int row = (py - card_y0) / card_pitch;
        if (g.left_clicks() != 0) {
            if (me.promset[row] == 1) {
                play_sfx(g, g.snd_promoff);
                me.promset[row] = 0;
                // In this phase pr_ctr is the number of marked cards, not a position in the hand.
                me.pr_ctr = me.pr_ctr - 1 < 0 ? 0 : me.pr_ctr - 1;
            } else if (me.pr_ctr < 6) {
                play_sfx(g, g.snd_promon);
                me.promset[row] = 1;
                me.pr_ctr += 1;
            }
            if (me.pr_ctr > 6) me.pr_ctr = 6;
            // Drops the click so that the next frame cannot take it again and undo the mark.
            g.pf.flush_mouse();
        }
    }

    // Needs at least one marked card, so an empty program cannot be started.
    if (me.pr_ctr != 0 && in_range(px, area.run_x0, area.run_x1) && in_range(py, run_y0, run_y1)) {
        if (g.left_clicks() != 0) {
            // In "2-versus" green's start makes this 1 and blue's makes it 2, the value
            // last_execution_of_turn looks for. A one-player mode leaves it alone.
            if (g.player_mode == mode_2_versus) g.turn_player += 1;
            g.play_phase = phase_execute;
            player_tag::set_status(g, t, panel_running, panel_lives);
            if (t == 1 && g.player_mode == mode_2_versus) player_tag::set_status(g, 0, panel_idle, panel_lives);
            // Here pr_ctr changes its meaning from the number of marks to the index of the card
            // being played, so it has to go back to 0 before execution.
            player_tag::reset_prctrs(g);
            play_sfx(g, t == 0 ? g.snd_grunning : g.snd_brunning);
            g.pf.flush_mouse();
        }
    }

    player_tag::update_all(g, 0);
}

bool last_execution_of_turn(const Game& g) {
    return (g.player_mode == mode_1_green && g.turn_player == 0) ||
           (g.player_mode == mode_1_blue && g.turn_player == 1) ||
           (g.player_mode == mode_2_versus && g.turn_player == 2);
}

// Holds in one-player modes too, because update_all also brings the disabled robot to prdone.
bool both_done(const Game& g) { return g.players[0].prdone == 1 && g.players[1].prdone == 1; }

// Returns false when the game has just ended through lost lives.
bool execute(Game& g) {
    player_tag::update_all(g, 1);
    if (!both_done(g)) return true;
    // When the game ends here, check_game_over has already set phase_game_over; returning now
    // keeps the lines below from replacing it with phase_deal.
    if (apply_deaths(g) != 0) return false;

    // The usual next step. In "2-versus" green's execution leads back to a new deal for blue, and
    // the test below changes the phase only after blue's.
    g.play_phase = phase_deal;
    if (g.player_mode == mode_2_versus) {
        player_tag::set_status(g, 0, panel_idle, panel_lives);
        player_tag::set_status(g, 1, panel_idle, panel_lives);
    } else {
        player_tag::set_status(g, g.turn_player == 0 ? 0 : 1, panel_idle, panel_lives);
    }

    if (last_execution_of_turn(g)) {
        play_process_sound(g);
        // Back to the robot that programs first: blue when it plays alone, otherwise green.
        g.turn_player = g.player_mode == mode_1_blue ? 1 : 0;
        g.play_phase = phase_hazards;
    }

    for (player_tag& p : g.players) {
        // One off per execution, whichever robot was playing, so in "2-versus" the opponent's
        // execution uses up shield as well.
        if (p.shield > 0) p.shield -= 1;
    }
    player_tag::update_all(g, 0);
    return true;
}

bool hazards(Game& g) {
    // The board moves first, so the robots meet its new state in the same frame. Their pr_ctr is
    // still 10, so no card is played and they move only as the hazards make them.
    board_tag::run_board(g);
    player_tag::update_all(g, 1);
    // The board may finish while a robot is still falling or sliding; the phase then stays until
    // that robot is done too.
    if (g.board_run_done == 0 || g.players[0].prdone == 0 || g.players[1].prdone == 0) return true;
    if (apply_deaths(g) != 0) return false;

    g.play_phase = phase_deal;
    // The board's cycle has to start from zero next time; a board_run_done left at 1 would let the
    // next hazard phase end early.
    g.board_phase = 0;
    g.board_phase_timer = 0;
    g.board_run_done = 0;
    g.hazard_turn = g.hazard_turn == 0 ? 1 : 0;
    return true;
}

// The first source with hits ends the test; the later ones are not read.
bool leave_pressed(Game& g) {
    return g.left_clicks() > 0 || g.pf.key_hits(key_enter) > 0 || g.pf.key_hits(key_escape) > 0 ||
           g.pf.key_hits(key_space) > 0;
}

void game_over(Game& g) {
    player_tag::update_all(g, 0);
    switch (g.game_result) {
        case result_green_wins: play_sfx(g, g.snd_grnwins); break;
        case result_blue_wins: play_sfx(g, g.snd_bluwins); break;
        case result_both_out: play_sfx(g, g.snd_bothdie); break;
        default: break;
    }
    // Clearing the result after its sound keeps the sound from starting again every frame while
    // the screen waits for a key.
    g.game_result = result_none;

    if (leave_pressed(g)) {
        g.credits_scroll_x = scroll_start_x;
        g.game_state = state_menu;
        g.play_phase = phase_deal;
        // Empties the power and restores the idle, charging panels for the menu.
        player_tag::reset_bots(g);
        g.pf.move_mouse(menu_pointer_x, menu_pointer_y);
    }
}

}  // namespace

int run_game(Game& g) {
    switch (g.play_phase) {
        case phase_deal: deal(g); break;
        case phase_program: program(g); break;
        case phase_execute:
            // On the frame that ends the game by lost lives, the effects and the joystick pointer
            // below are skipped; they resume with the next frame.
            if (!execute(g)) return 0;
            break;
        case phase_hazards:
            if (!hazards(g)) return 0;
            break;
        case phase_game_over: game_over(g); break;
        default: break;
    }

    // Effects and shots run in every phase, after the robots, so they are updated during
    // programming and on the game-over screen too.
    explod_tag::update_all(g);
    blaser_tag::update_all(g);
    strail_tag::update_all(g);
    btshot_tag::update_all(g);
    partcl_tag::update_all(g);
    player_tag::get_gpinputs(g);
    return 0;
}

int apply_deaths(Game& g) {
    for (int i = 0; i < 2; ++i) {
        if (g.died_flags[i] != 0) {
            player_tag& p = g.players[i];
            p.power -= 1.0f;
            // check_game_over compares power with exactly 0, so it must not be left negative.
            if (p.power < 0.0f) p.power = 0.0f;
            // Cleared as it is counted, so one death cannot cost a second life in the next phase.
            g.died_flags[i] = 0;
        }
    }
    return check_game_over(g);
}

namespace {

void end_by_lives(Game& g) {
    g.play_phase = phase_game_over;
    switch_music(g, tune_title);
}

}  // namespace

int check_game_over(Game& g) {
    g.game_result = result_none;
    const float green = g.players[0].power;
    const float blue = g.players[1].power;
    if (g.player_mode == mode_2_versus) {
        // Both at zero has to be tested first: the two tests below would both match, and the
        // second would name green the winner.
        if (green == 0.0f && blue == 0.0f) {
            g.game_result = result_both_out;
        } else {
            if (green == 0.0f) g.game_result = result_blue_wins;
            if (blue == 0.0f) g.game_result = result_green_wins;
        }
        if (g.game_result != result_none) {
            end_by_lives(g);
            player_tag::set_status(g, 0, panel_idle, panel_lives);
            player_tag::set_status(g, 1, panel_idle, panel_lives);
        }
    } else if (g.player_mode == mode_1_green || g.player_mode == mode_1_blue) {
        const int i = g.player_mode;  // the mode's number is the playing robot's
        if (g.players[i].power == 0.0f) {
            // With one robot playing there is no winner to name, so losing the last life uses the
            // same result as both robots going out.
            g.game_result = result_both_out;
            player_tag::set_status(g, i, panel_idle, panel_lives);
            end_by_lives(g);
        }
    }
    // The callers compare this with 0 to learn whether the game goes on.
    return g.game_result;
}

}  // namespace zp
