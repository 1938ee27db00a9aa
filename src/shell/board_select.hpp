// The board bar: board selection before a game, and the editor's load bar.
#pragma once

namespace zp {

struct Game;

int run_board_select(Game& g);
int board_is_valid(Game& g);

}  // namespace zp
