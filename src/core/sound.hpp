// Sound effects on channels of their own, and the looping tunes.
#pragma once

#include "platform/platform.hpp"

namespace zp {

struct Game;

enum : int { tune_title = 1, tune_play = 2 };

int play_sfx(Game& g, const Sound& snd);
// What play_sfx does, with the channel it used (the game keeps none).
Channel start_sfx(Game& g, const Sound& snd);
int play_music(Game& g, int tune);
// Stops the tune that is playing, then play_music.
int switch_music(Game& g, int tune);
// The hazard cycle's sound, started directly at full volume.
void play_process_sound(Game& g);

}  // namespace zp
