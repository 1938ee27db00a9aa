// First drawing step of every frame: board, editor shade, scrolling lines, frame.
#pragma once

namespace zp {

struct Game;

int draw_background(Game& g);

}  // namespace zp
