// Sound effects, each on a channel of its own, and the two looping tunes,
// read from their files again at every start.
#include "core/sound.hpp"

#include "core/game.hpp"

namespace zp {

namespace {

const char* tune_file(int tune) {
    return tune == tune_play ? "data\\zpplay.ogg" : "data\\zptune.ogg";
}

}  // namespace

// Started paused and given its volume first, so the first sample already
// sounds at that volume.
Channel start_sfx(Game& g, const Sound& snd) {
    g.note_sfx(snd);
    const Channel ch = g.pf.play(snd, true);
    g.pf.channel_volume(ch, g.sound_volume);
    g.pf.channel_resume(ch);
    return ch;
}

int play_sfx(Game& g, const Sound& snd) {
    start_sfx(g, snd);
    return 0;
}

// The replaced channel is not stopped here: every caller that may have music
// playing stops it first.
int play_music(Game& g, int tune) {
    const Channel ch = g.pf.stream(tune_file(tune), true, true);
    g.music_channel = ch;
    g.pf.channel_volume(ch, g.music_volume);
    g.pf.channel_resume(ch);
    return 0;
}

int switch_music(Game& g, int tune) {
    g.pf.channel_stop(g.music_channel);
    return play_music(g, tune);
}

void play_process_sound(Game& g) {
    g.note_sfx(g.snd_process);
    const Channel ch = g.pf.play(g.snd_process, true);
    g.pf.channel_volume(ch, 1.0f);
    g.pf.channel_resume(ch);
}

}  // namespace zp
