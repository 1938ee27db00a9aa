// The board editor.
#pragma once

namespace zp {

struct Game;

int run_editor(Game& g);

}  // namespace zp
