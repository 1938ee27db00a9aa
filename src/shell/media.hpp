// Registers the embedded files; creates the blank images; loads the font,
// pictures, cut frames and effects.
#pragma once

#include "platform/platform.hpp"

namespace zp {

struct Game;

// Registers every embedded file the build packed (see embedded_files.hpp).
void register_embedded_files(Platform& pf);
// The blank images of start-up, in its order: `sheet` (the only one with a
// centred handle), then card_image, bar_image, glyphs_green, glyphs_blue,
// top_panel_image, bottom_panel_image.
void create_images(Game& g);
// False (with a line on standard error) when an embedded picture or the font
// is missing: only a broken build can do that.
bool load_media(Game& g);

// The frames straight from the decoded sheets: the same frames as drawing the
// sheet on black and capturing (pure black becomes transparent).
void cut_sheet1(Game& g, const Picture& sheet1);
void cut_sheet2(Game& g, const Picture& sheet2);

// The name of one of the 13 effects ("grnproms" for data\\grnproms.ogg), or
// null for a sound that is none of them or was not loaded.
const char* effect_name(const Game& g, const PcmSound* snd);

}  // namespace zp
