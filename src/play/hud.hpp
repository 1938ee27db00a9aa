// The two side panels.
#pragma once

namespace zp {

struct Game;

int draw_hud(Game& g);
int init_lights(Game& g);

}  // namespace zp
