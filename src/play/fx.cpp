// Trails, particle bursts and explosions: short-lived pictures that draw and
// advance themselves each frame of a game; and emptying all six lists.
#include "play/fx.hpp"

#include "core/game.hpp"
#include "play/board.hpp"
#include "play/heading.hpp"
#include "play/tiles.hpp"

namespace zp {

// ---- trails

void strail_tag::set_trail(Game& g, float x, float y, int id, int rot, float sc) {
    strail_tag t;
    // The id selects both picture and behaviour in update(). It must be 1, 2 or 3: any other draws
    // nothing and is not removed until the list is cleared.
    t.id = id;
    t.x = x;
    t.y = y;
    t.al = 1.0f;
    t.sc = sc;
    t.rot = rot;
    g.trail_list.add(t);
}

void strail_tag::update(Game& g, size_t index) {
    g.pf.set_color(255, 255, 255);
    const float r = static_cast<float>(rot);
    switch (id) {
    case 1:
    case 3:
        g.qldraw.sip(blend_additive, al, r, sc, sc);
        g.pf.draw_image(g.sheet, x, y, id == 1 ? frame_shot_green : frame_laser);
        sc -= 0.02f;
        al -= 0.02f;
        // Size, not alpha, ends these trails: one made at scale 0.5 lasts about 25 updates and is
        // still about half opaque when it goes.
        if (!(sc > 0.0f)) g.trail_list.take_out(index);
        break;
    case 2:
        // The blue shot's smoke grows and turns as it fades.
        g.qldraw.sip(blend_alpha, al, r, sc, sc);
        g.pf.draw_image(g.sheet, x, y, frame_puff);
        sc += 0.02f;
        al -= 0.02f;
        rot += 5;
        // Smoke ends by alpha instead, after about 50 updates, having grown by about 1.0 in scale
        // and turned about 250 degrees.
        if (!(al > 0.0f)) g.trail_list.take_out(index);
        break;
    default: break;
    }
    // Back to neutral, because overlap tests use the current rotation and scale.
    g.qldraw.sip(blend_mask, 1.0f, 0.0f, 1.0f, 1.0f);
}

void strail_tag::update_all(Game& g) {
    g.trail_list.walk([&](strail_tag& t, size_t i) { t.update(g, i); });
}

void strail_tag::destroy_all(Game& g) { g.trail_list.clear(); }

// ---- particles

void partcl_tag::create_em(Game& g, float x, float y, int cc) {
    for (int k = 0; k < 31; ++k) {
        partcl_tag p;
        // Speed, heading and size are drawn in this order for each spark; reordering them would
        // give a different burst from the same random sequence.
        p.spd = static_cast<float>(g.rnd(1.0, 4.0));
        p.rot = static_cast<float>(g.rnd(0.0, 360.0));
        p.x = x;
        p.y = y;
        p.sc = static_cast<float>(g.rnd(0.2, 0.6));
        p.al = 1.0f;
        p.cc = cc;
        g.particle_list.add(p);
    }
}

void partcl_tag::update(Game& g, size_t index) {
    if (cc == 0) {
        g.pf.set_color(50, 100, 225);
    } else {
        g.pf.set_color(225, 100, 100);
    }
    // Moved before it is drawn, so a spark is first seen one step away from the burst's centre.
    step_along(x, y, rot, spd);
    g.qldraw.sip(blend_additive, al, 0.0f, sc + 0.2f, sc + 0.2f);
    g.pf.draw_image(g.sheet, x, y, frame_fire);
    al -= 0.01f;
    // Fading takes about 100 updates. A spark can meet this test and the edge tests below in one
    // update, so take_out() may get the same index more than once.
    if (!(al > 0.0f)) g.particle_list.take_out(index);
    // Sparks stay on the board.
    if (x < 90.0f || x > 550.0f) g.particle_list.take_out(index);
    // The limits are the outer cells' edges, half a cell (23 pixels) beyond their centres: 33 - 23
    // = 10 and 447 + 23 = 470, likewise 90 and 550 across.
    if (y < 10.0f || y > 470.0f) g.particle_list.take_out(index);
}

void partcl_tag::update_all(Game& g) {
    g.particle_list.walk([&](partcl_tag& p, size_t i) { p.update(g, i); });
}

void partcl_tag::destroy_all(Game& g) { g.particle_list.clear(); }

// ---- explosions

void explod_tag::create_it(Game& g, int x, int y) {
    explod_tag e;
    e.frame = frame_fire;
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    e.sc = 1.5f;
    e.al = 1.0f;
    g.explosion_list.add(e);
}

void explod_tag::update(Game& g, size_t index) {
    g.pf.set_color(255, 255, 255);
    fr_tmr += 1;
    // Each fire picture lasts 10 updates, so the eight of them end after 80. The ring fades by
    // 0.01 from 1.0 and outlasts the fire by about 20 updates.
    if (fr_tmr == 10) {
        fr_tmr = 0;
        fr_ctr += 1;
        if (fr_ctr > 7) {
            fr_ctr = 8;
            frame = 0;  // the fire is over for good; the ring goes on
        }
    }
    // Frame 0 serves as the mark for a finished fire, not as a picture to draw.
    if (frame != 0) {
        g.qldraw.sip(blend_additive, 0.6f, 0.0f, 1.0f, 1.0f);
        g.pf.draw_image(g.sheet, x, y, frame + fr_ctr);
    }
    g.qldraw.sip(blend_alpha, al, static_cast<float>(rot), sc, sc);
    g.pf.draw_image(g.sheet, x, y, frame_ring);
    sc += 0.02f;
    al -= 0.01f;
    rot += 10;
    if (!(al > 0.0f)) g.explosion_list.take_out(index);
}

void explod_tag::update_all(Game& g) {
    g.explosion_list.walk([&](explod_tag& e, size_t i) { e.update(g, i); });
}

void explod_tag::destroy_all(Game& g) { g.explosion_list.clear(); }

// ---- all six lists

void destroy_all_fx(Game& g) {
    btshot_tag::destroy_all(g);
    // Blocks go too, so this belongs before init_board, which creates them, and not after it.
    plug_tag::destroy_all(g);
    strail_tag::destroy_all(g);
    explod_tag::destroy_all(g);
    partcl_tag::destroy_all(g);
    blaser_tag::destroy_all(g);
}

}  // namespace zp
