// The studio logo at start-up.
#pragma once

namespace zp {

struct Game;

int show_logo(Game& g, int y_offset);

}  // namespace zp
