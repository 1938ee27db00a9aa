// The side panels: card slots with marks or idle lights, the status plate and
// the power panel of each robot, drawn over everything once per frame.
#include "play/hud.hpp"

#include "core/game.hpp"
#include "core/states.hpp"
#include "play/robots.hpp"

namespace zp {

namespace {

// Where one panel's pieces go (top-left corners).
struct panel_layout {
    // Both panels share the drawing code below; what differs between them, down to the odd pixel,
    // belongs in this table.
    int card_x;
    int mark_x;
    int plate_x;
    int power_x;
    int bar_x;
    int tens_x;
    int units_x;
    // A panel owns ten entries in a row from here: the left one 0 to 9, the right one 10 to 19.
    int light_first;      // first entry of hud_lights
    // Idle blinks between base + 0 and + 1, programming shows + 2 and running + 3; running's other
    // phase is frame 8 for both robots. For the right panel that makes 4, 5, 6 and 7.
    int plate_base;       // first frame of this robot's plates
    int power_base;       // first frame of this robot's power panels
    int bar_frame;
    bool second_light_low;  // the left column's second chip window sits a pixel lower
};

constexpr panel_layout left_panel{26, 17, 8, 8, 11, 54, 62, 0, 0, 0, 0, true};
constexpr panel_layout right_panel{576, 618, 568, 568, 571, 614, 622, 10, 4, 6, 1, false};
constexpr int slot_pitch = 37;

// The ten rows run from y 14 to y 347; the cards themselves sit 6 pixels higher than their marks.
int slot_y(int i) { return 14 + slot_pitch * i; }

// Toggles a blink phase whenever its timer has passed 40.
void blink(int& timer, int& phase) {
    // draw_hud adds 1 to the timer before this test, so a panel that keeps blinking flips on every
    // 41st draw. The timer also runs on in modes that don't blink, so the first call after such a
    // mode may flip at once.
    if (timer > 40) {
        phase = phase == 0 ? 1 : 0;
        timer = 0;
    }
}

void draw(Game& g, ImageId img, int frame, int x, int y) {
    g.pf.draw_image(img, static_cast<float>(x), static_cast<float>(y), frame);
}

void draw_cards(Game& g, const player_tag& p, const panel_layout& L, ImageId glyphs) {
    for (int i = 0; i < 10; ++i) {
        // An unmarked card shows frame 18 and a marked one frame 19, just past the idle lights'
        // frames 10 to 17.
        draw(g, glyphs, 18 + p.promset[i], L.mark_x, slot_y(i));
        // Card kinds start at 1 and image frames at 0, so the cards must be dealt before a panel
        // enters a mode that shows them.
        draw(g, g.card_image, p.prom[i] - 1, L.card_x, 8 + slot_pitch * i);
    }
}

void draw_idle_lights(Game& g, const panel_layout& L, ImageId glyphs) {
    for (int i = 0; i < 10; ++i) {
        int& light = g.hud_lights[L.light_first + i];
        const int y = (L.second_light_low && i == 1) ? 52 : slot_y(i);
        draw(g, glyphs, light, L.mark_x, y);
        // The lights step on every 16th frame, when the tick reaches 16. draw_hud clears the tick
        // after both panels are drawn, so both step in the same frame.
        if (g.hud_tick > 15) {
            light += 1;
            if (light > 17) light = 10;
        }
    }
}

void draw_top(Game& g, player_tag& p, const panel_layout& L, ImageId glyphs) {
    switch (p.tstatus) {
        case panel_idle:
            draw(g, g.top_panel_image, L.plate_base + p.tstatus_ctr, L.plate_x, 386);
            blink(p.ts_tmr, p.tstatus_ctr);
            draw_idle_lights(g, L, glyphs);
            break;
        case panel_running:
            blink(p.ts_tmr, p.tstatus_ctr);
            draw(g, g.top_panel_image, p.tstatus_ctr == 0 ? L.plate_base + 3 : 8, L.plate_x, 386);
            draw_cards(g, p, L, glyphs);
            break;
        case panel_programming:
            draw_cards(g, p, L, glyphs);
            // During programming pr_ctr counts the marked cards. The plate appears with the first
            // mark, which is also when the turn controller starts to accept a click on it.
            if (p.pr_ctr != 0) draw(g, g.top_panel_image, L.plate_base + 2, L.plate_x, 386);
            break;
        default: break;
    }
}

void draw_bars(Game& g, const panel_layout& L, int n) {
    for (int k = 0; k < n; ++k) draw(g, g.bar_image, L.bar_frame, L.bar_x + 10 * k, 426);
}

void draw_digits(Game& g, const panel_layout& L, ImageId glyphs, int units) {
    draw(g, glyphs, 0, L.tens_x, 459);
    draw(g, glyphs, units, L.units_x, 459);
}

void draw_bottom(Game& g, player_tag& p, const panel_layout& L, ImageId glyphs) {
    switch (p.bstatus) {
        case panel_charging:
            draw(g, g.bottom_panel_image, L.power_base + p.bstatus_ctr, L.power_x, 423);
            blink(p.bs_tmr, p.bstatus_ctr);
            // Power has two meanings: here it is a charge that this drawing code itself raises, in
            // the other modes it is the lives left. At 45 it gives 3 bars, and at most 6 before it
            // wraps past 99.
            p.power += 0.5f;
            if (p.power > 99.0f) p.power = 0.0f;
            draw_bars(g, L, static_cast<int>(p.power / 15.0f));
            break;
        case panel_lives: {
            draw(g, g.bottom_panel_image, L.power_base + 5, L.power_x, 423);
            const int n = static_cast<int>(p.power);
            draw_bars(g, L, n);
            draw_digits(g, L, glyphs, n);
            break;
        }
        case panel_programming:
            draw(g, g.bottom_panel_image, L.power_base + 4, L.power_x, 423);
            // Shows the number of the next card to mark: 1 with nothing marked, 7 once all six
            // marks are set.
            draw_digits(g, L, glyphs, p.pr_ctr + 1);
            draw_bars(g, L, static_cast<int>(p.power));
            break;
        default: break;
    }
}

}  // namespace

int draw_hud(Game& g) {
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    g.pf.set_color(255, 255, 255);

    g.hud_tick += 1;
    player_tag& green = g.players[0];
    player_tag& blue = g.players[1];
    green.ts_tmr += 1;
    blue.ts_tmr += 1;
    green.bs_tmr += 1;
    blue.bs_tmr += 1;

    draw_top(g, green, left_panel, g.glyphs_green);
    draw_top(g, blue, right_panel, g.glyphs_blue);
    draw_bottom(g, green, left_panel, g.glyphs_green);
    draw_bottom(g, blue, right_panel, g.glyphs_blue);

    // Must stay after both draw_top calls, or the right panel's lights would miss their step.
    if (g.hud_tick > 15) g.hud_tick = 0;

    // Drawn last so that the pointer lies over the panels.
    if (g.play_phase == phase_program || g.game_state == state_board_select) {
        g.pf.set_color(255, 255, 255);
        g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
        draw(g, g.pointer_image, 0, g.pf.mouse_x(), g.pf.mouse_y());
    }
    return 0;
}

int init_lights(Game& g) {
    // Random starting frames keep the lights out of step with one another; they all lie inside the
    // 10 to 17 cycle.
    for (int& light : g.hud_lights) light = static_cast<int>(g.rnd(10, 16));
    return 0;
}

}  // namespace zp
