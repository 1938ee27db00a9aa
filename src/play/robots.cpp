// The two robots: game start and resets, dealing, the per-frame step of
// cards and motion states, drawing, panel modes and the joystick pointer.
#include "play/robots.hpp"

#include "core/game.hpp"
#include "play/fx.hpp"
#include "play/heading.hpp"
#include "play/rules.hpp"
#include "play/tiles.hpp"

namespace zp {

namespace {

// Frames each card kind lasts, by code (0 and unknown codes never end).
constexpr int card_frames[13] = {0, 138, 92, 46, 46, 92, 90, 45, 45, 46, 46, 92, 46};

// Upper end of each dealing range and the kind it gives, over 1..99.
struct deal_range {
    // Inclusive. The entries must stay in ascending order, because card_for takes the first one
    // that is not below the number drawn.
    int last;
    int kind;
};
// A kind's chance is the width of its range: prom_fwd1 covers 13 to 30, so 18 numbers in 99, while
// prom_shield has just 77 and 78. A draw of 31 passes over 30 and stops at 34, giving prom_wait2.
constexpr deal_range deal_table[] = {
    {3, prom_fwd3},    {12, prom_fwd2},  {30, prom_fwd1},   {34, prom_wait2},
    {52, prom_left},   {70, prom_right}, {76, prom_uturn},  {78, prom_shield},
    {88, prom_back1},  {93, prom_back2}, {97, prom_fire},   {99, prom_wait1},
};

int card_for(int c) {
    for (const deal_range& r : deal_table) {
        if (c <= r.last) return r.kind;
    }
    // Catches a number above 99, should the random source ever return its upper limit.
    return prom_wait1;
}

void advance_treads(player_tag& p) {
    p.fr_tmr += 1;
    // Flips the tread frame on every fifth step; draw_robot adds fr_ctr to the robot's base frame.
    if (p.fr_tmr > 4) {
        p.fr_tmr = 0;
        p.fr_ctr = p.fr_ctr == 0 ? 1 : 0;
    }
}

void idle_treads(player_tag& p) {
    // One cycle is 67 frames: fr_ctr is 0 while the timer is 0 to 33 and 1 from 34 to 66.
    p.fr_tmr += 1;
    if (p.fr_tmr > 66) p.fr_tmr = 0;
    p.fr_ctr = p.fr_tmr > 33 ? 1 : 0;
}

// At the card's last frame the next card is due.
void end_card_if_done(player_tag& p, int kind) {
    // The test is for equality, so the caller must raise pr_tmr by exactly one before each call.
    // The lengths fit the speeds in play_card: 138 frames at 1 pixel are three cells of 46, and 45
    // frames at 2 degrees are a quarter turn.
    if (p.pr_tmr == card_frames[kind]) {
        p.pr_tmr = 0;
        p.pr_ctr += 1;
    }
}

void play_card(Game& g, player_tag& p, int i) {
    advance_treads(p);
    const int kind = p.prom[p.pr_ctr];
    switch (kind) {
    case prom_fwd3:
    case prom_fwd2:
    case prom_fwd1:
        // Remembered for roll_step, which carries the robot on in the direction it was driving,
        // forwards or in reverse.
        p.last_dir = 1;
        p.spin = 0;
        step_along(p.x, p.y, p.rot, 1.0);
        p.pr_tmr += 1;
        end_card_if_done(p, kind);
        push_blocks(g, i, p.rot, 0);
        break;
    case prom_back1:
    case prom_back2:
        p.last_dir = 2;
        p.spin = 0;
        step_along(p.x, p.y, p.rot, -1.0);
        p.pr_tmr += 1;
        end_card_if_done(p, kind);
        // The last argument turns the push round: the robot still faces p.rot but moves blocks
        // behind it.
        push_blocks(g, i, p.rot, 1);
        break;
    case prom_uturn:
    case prom_right:
    case prom_left:
        // The heading is not wrapped into 0 to 359: a left turn from 0 ends at -90, so code that
        // reads rot must accept such values.
        p.rot += kind == prom_left ? -2 : 2;
        p.pr_tmr += 1;
        // While spin is set, check_collisions returns at once, so a turning robot is not tested
        // against its neighbours.
        p.spin = 1;
        end_card_if_done(p, kind);
        break;
    case prom_fire:
        p.pr_tmr += 1;
        p.spin = 0;
        // pr_tmr is 1 in the card's first frame alone, so one card fires one shot; the remaining
        // frames just wait.
        if (p.pr_tmr == 1) btshot_tag::shoot(g, p.x, p.y, p.bot_id, p.rot);
        end_card_if_done(p, kind);
        break;
    case prom_shield:
        p.pr_tmr += 1;
        p.spin = 0;
        // Counts executions, not frames: execute takes one off at the end of each, including this
        // one, so the shield covers two more after it. A fall or a destruction clears it early.
        if (p.pr_tmr == 1) p.shield = 3;
        end_card_if_done(p, kind);
        break;
    case prom_wait2:
    case prom_wait1:
        p.spin = 0;
        p.pr_tmr += 1;
        end_card_if_done(p, kind);
        break;
    default:
        break;
    }
}

void card_step(Game& g, player_tag& p, int i) {
    // update_all keeps pr_ctr below 10 here; the test only guards the arrays.
    if (p.pr_ctr >= 0 && p.pr_ctr < 10) {
        if (p.promset[p.pr_ctr] == 0) {
            // One unmarked card is passed a frame and nothing acts.
            p.pr_ctr += 1;
            p.pr_tmr = 0;
        } else {
            play_card(g, p, i);
        }
    }
    check_hazards(g, i);
}

void back_to_start(player_tag& p) {
    p.x = static_cast<float>(p.sx);
    p.y = static_cast<float>(p.sy);
    p.rot = p.srot;
}

void fall_step(Game& g, player_tag& p, int i) {
    p.shield = 0;
    // The falling robot shrinks because draw_robot, called later in the same update, draws with
    // this scale. The timer starts at 1 and loses 0.02 a frame, so a fall takes about 50 frames.
    g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(p.rot), p.fx_timer, p.fx_timer);
    p.fx_timer -= 0.02f;
    if (!(p.fx_timer > 0.0f)) {
        p.prdone = 1;
        // Just a flag: apply_deaths takes the life once both robots are done, so several deaths
        // before then still cost one.
        g.died_flags[i] = 1;
        back_to_start(p);
        // Ends the program, so cards left over from before the fall are not played from the start
        // position.
        p.pr_ctr = 10;
        p.run_status = run_normal;
    }
}

void roll_step(Game& g, player_tag& p, int i) {
    // fx_timer counts pixels here: 23 steps of 2 make one cell of 46. Then the robot either rolls
    // on from the next rollers or returns to run_normal.
    if (p.fx_timer < 46.0f) {
        const int back = p.last_dir == 2 ? 1 : 0;
        step_along(p.x, p.y, p.rot, back ? -2.0 : 2.0);
        p.fx_timer += 2.0f;
        push_blocks(g, i, p.rot, back);
    } else if (check_rollers(g, i) != 0) {
        p.fx_timer = 0.0f;
    } else {
        p.run_status = run_normal;
    }
}

void destroyed_step(Game& g, player_tag& p, int i) {
    p.shield = 0;
    p.fx_timer += 1.0f;
    // True in the first step after the timer was zeroed. The explosion has to be created here,
    // before back_to_start moves the robot away from where it was hit.
    if (p.fx_timer == 1.0f) {
        g.died_flags[i] = 1;
        explod_tag::create_it(g, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    back_to_start(p);
    // The robot waits unseen at its start until the timer reaches 92, then counts as finished with
    // its cards.
    if (p.fx_timer >= 92.0f) {
        p.pr_ctr = 10;
        p.run_status = run_normal;
    }
}

void slide_step(Game& g, player_tag& p, int i) {
    if (p.fx_timer < 46.0f) {
        // Moves along the slider's direction, not the robot's heading, which stays as it was.
        step_along(p.x, p.y, p.sdir, 2.0);
        p.fx_timer += 2.0f;
        push_blocks(g, i, p.sdir, 0);
    } else if (check_sliders(g, i) != 0) {
        p.fx_timer = 0.0f;
    } else {
        p.run_status = run_normal;
    }
}

// Cards advance in run_normal alone. A two-cell card that crosses rollers halfway keeps its pr_tmr
// during the roll and plays its second half afterwards.
void motion_step(Game& g, player_tag& p, int i) {
    switch (p.run_status) {
    case run_normal: card_step(g, p, i); break;
    case run_falling: fall_step(g, p, i); break;
    case run_rolling: roll_step(g, p, i); break;
    case run_destroyed: destroyed_step(g, p, i); break;
    case run_sliding: slide_step(g, p, i); break;
    default: break;
    }
}

void draw_robot(Game& g, player_tag& p) {
    g.pf.set_color(255, 255, 255);
    if (p.disable != 0) return;
    if (p.run_status != run_destroyed) g.pf.draw_image(g.sheet, p.x, p.y, p.frame + p.fr_ctr);
    if (p.shield != 0) {
        // A new random scale each frame makes the shield flicker around the robot.
        const float xs = static_cast<float>(g.rnd(1.2, 1.4));
        const float ys = static_cast<float>(g.rnd(1.2, 1.4));
        g.qldraw.sip(blend_additive, 0.6f, 0.0f, xs, ys);
        if (p.bot_id == 1) {
            g.pf.set_color(20, 250, 100);
        } else {
            g.pf.set_color(20, 100, 250);
        }
        g.pf.draw_image(g.sheet, p.x, p.y, frame_shield + p.shield_ctr);
        g.pf.set_color(255, 255, 255);
    }
    // Undoes the robot's rotation and scale so that they don't leak into whatever is drawn next.
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    p.shield_ctr += 1;
    if (p.shield_ctr > 3) p.shield_ctr = 0;
}

}  // namespace

int player_tag::new_game(Game& g) {
    g.door_steps = 0;
    g.shock_on = 1;
    g.board_phase_timer = 0;
    g.hazard_turn = 0;
    g.board_phase = 0;
    g.board_run_done = 0;
    for (player_tag& p : g.players) {
        // From here power means lives, five for each robot.
        p.power = 5.0f;
        p.shield = 0;
    }
    g.died_flags[0] = 0;
    g.died_flags[1] = 0;
    destroy_all_fx(g);
    g.game_state = state_game;
    g.play_phase = phase_deal;
    reset_prctrs(g);
    // By player mode: who programs first, and which robots are out of play.
    struct mode_start {
        int turn_player, green_disable, blue_disable;
    };
    // Indexed by player_mode, so the rows must keep the order of the mode numbers; the range test
    // protects the lookup.
    constexpr mode_start by_mode[3] = {{0, 0, 1}, {1, 1, 0}, {0, 0, 0}};
    if (g.player_mode >= mode_1_green && g.player_mode <= mode_2_versus) {
        const mode_start& m = by_mode[g.player_mode];
        g.turn_player = m.turn_player;
        g.players[0].disable = m.green_disable;
        g.players[1].disable = m.blue_disable;
    }
    set_status(g, 0, panel_idle, panel_charging);
    set_status(g, 1, panel_idle, panel_charging);
    return 0;
}

int player_tag::create_all(Game& g) {
    for (int i = 0; i < 2; ++i) {
        g.players[i] = player_tag{};
        // Must stay the index plus one, since update finds the robot's own index as bot_id - 1.
        g.players[i].bot_id = i + 1;
    }
    reset_bots(g);
    return 0;
}

int player_tag::reset_bots(Game& g) {
    for (player_tag& p : g.players) p.power = 0.0f;
    g.players[0].ts_tmr = 0;
    g.players[0].bs_tmr = 0;
    // Blink flips once a timer passes 40, so blue flips on the first draw and green forty draws
    // later. That keeps the two idle panels alternating.
    g.players[1].ts_tmr = 40;
    g.players[1].bs_tmr = 40;
    set_status(g, 0, panel_idle, panel_charging);
    set_status(g, 1, panel_idle, panel_charging);
    return 0;
}

// Clears both robots, so one that is dealt nothing has no marks left to play.
int player_tag::reset_proms(Game& g) {
    for (player_tag& p : g.players) {
        for (int k = 0; k < 10; ++k) {
            p.prom[k] = 0;
            p.promset[k] = 0;
        }
        p.run_status = run_normal;
    }
    return 0;
}

int player_tag::reset_prctrs(Game& g) {
    for (player_tag& p : g.players) {
        p.pr_ctr = 0;
        p.pr_tmr = 0;
        p.prdone = 0;
    }
    return 0;
}

int player_tag::get_proms(Game& g, int p) {
    player_tag& bot = g.players[p];
    for (int k = 0; k < 10; ++k) {
        // Adding 1 and cutting to int gives 1 to 99, the span of deal_table. Draws are
        // independent, so a kind can turn up several times in a hand.
        const int c = static_cast<int>(g.rnd(0.0, 99.0) + 1.0);
        bot.prom[k] = card_for(c);
    }
    return 0;
}

int player_tag::update_all(Game& g, int running) {
    for (player_tag& p : g.players) {
        if (running == 0) {
            // A robot in motion is stepped even when its cards are used up, so prdone is not set
            // in the middle of a roll or slide. In a one-player mode the disabled robot passes
            // through here too: its ten unmarked cards take ten frames, and then it also counts as
            // done.
            p.update(g, 0);
        } else if (p.run_status != run_normal) {
            p.update(g, 1);
        } else if (p.pr_ctr >= 10) {
            p.prdone = 1;
            p.update(g, 0);
        } else {
            p.update(g, 1);
        }
    }
    return 0;
}

int player_tag::update(Game& g, int running) {
    const int i = bot_id - 1;
    // The heading at the start of the frame rules every overlap test of the
    // frame and the drawing (a fall swaps in its own scale).
    g.qldraw.sip(blend_mask, 1.0f, static_cast<float>(rot), 1.0f, 1.0f);
    if (running == 0) {
        idle_treads(*this);
    } else {
        // Checked before the step as well as after, so a change of the board since the last frame
        // acts before the robot moves off.
        check_hazards(g, i);
        motion_step(g, *this, i);
        check_hazards(g, i);
    }
    draw_robot(g, *this);
    return 0;
}

int player_tag::set_status(Game& g, int p, int t, int b) {
    g.players[p].tstatus = t;
    g.players[p].bstatus = b;
    return 0;
}

int player_tag::get_gpinputs(Game& g) {
    int px = g.pf.mouse_x();
    int py = g.pf.mouse_y();
    const float jx = g.pf.joy_x();
    const float jy = g.pf.joy_y();
    bool moved = false;
    if (jx == g.joy_left) {
        px -= 4;
        moved = true;
    }
    if (jx == g.joy_right) {
        px += 4;
        moved = true;
    }
    if (jy == g.joy_up) {
        py -= 4;
        moved = true;
    }
    if (jy == g.joy_down) {
        py += 4;
        moved = true;
    }
    // The pointer is left alone unless a direction is held, so the joystick does not disturb the
    // real mouse. A held direction moves it 4 pixels a frame.
    if (moved) g.pf.move_mouse(px, py);
    return 0;
}

}  // namespace zp
