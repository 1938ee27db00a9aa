// Registers the embedded files; loads the font, pictures, cut frames, effects.
#pragma once

namespace zp {

struct Game;
class Platform;

// Registers every embedded file the build packed (see embedded_files.hpp).
void register_embedded_files(Platform& pf);
// False (with a line on standard error) when an embedded picture or the font
// is missing: only a broken build can do that.
bool load_media(Game& g);

}  // namespace zp
