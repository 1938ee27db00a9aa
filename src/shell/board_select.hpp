// The board bar: board selection before a game, and the editor's load bar.
#pragma once

namespace zp {

struct Game;

int run_board_select(Game& g);
int board_is_valid(Game& g);
// The translucent strip across the top of the board under the bar's labels;
// leaves alpha blending at full opacity in force.
void draw_bar_strip(Game& g);

}  // namespace zp
