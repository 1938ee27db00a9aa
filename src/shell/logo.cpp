// The studio logo at start-up: held, then faded out, skippable; its own loop.
#include "shell/logo.hpp"

#include "core/game.hpp"
#include "core/sound.hpp"

namespace zp {

namespace {

// The first source with hits ends the logo; the later ones are not read.
bool skip_pressed(Game& g) {
    return g.pf.key_hits(key_escape) != 0 || g.pf.key_hits(key_space) != 0 ||
           g.left_clicks() != 0;
}

}  // namespace

int show_logo(Game& g, int y_offset) {
    const ImageId logo = g.pf.load_image(g.pf.embedded("graphx\\qllogo.png"));
    g.pf.centre_handle(logo);
    const float x = static_cast<float>(g.pf.graphics_width() / 2);
    const float y = static_cast<float>(g.pf.graphics_height() / 2 + y_offset);

    play_music(g, tune_title);

    float alpha = 1.0f;
    float hold = 0.1f;
    do {
        g.frame_start();
        g.pf.clear();
        g.pf.set_color(255, 255, 255);
        g.qldraw.sip(blend_alpha, alpha, 0.0f, 1.0f, 1.0f);
        g.qldraw.i3d(logo, x, y, 0, 0, 0);
        if (hold <= 1.0f) {
            hold += 0.004f;
        } else {
            alpha -= 0.004f;
            if (alpha < 0.0f) alpha = 0.0f;
        }
        g.pf.flip();
        while (g.pf.suspended()) g.pf.wait_event();
        if (g.pf.close_requested()) {
            g.quit_requested = 1;
            break;
        }
        if (skip_pressed(g)) break;
    } while (alpha > 0.0f);

    g.pf.set_color(255, 255, 255);
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
    g.pf.flush_keys();
    g.pf.flush_mouse();
    return 0;
}

}  // namespace zp
