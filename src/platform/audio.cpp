// Audio calls of the platform, over our mixer (which the device's callback,
// set up at start, pulls from).
#include "platform/impl.hpp"

namespace zp {

Sound Platform::load_sound(const std::string& path) { return decode_ogg_file(resolve(path)); }

Channel Platform::alloc_channel() { return im_->mixer ? im_->mixer->alloc() : Channel{}; }

Channel Platform::play(const Sound& snd, bool paused) {
    return im_->mixer ? im_->mixer->play(snd, paused) : Channel{};
}

Channel Platform::stream(const std::string& path, bool loop, bool paused) {
    return im_->mixer ? im_->mixer->stream(resolve(path), loop, paused) : Channel{};
}

void Platform::channel_volume(Channel ch, float v) {
    if (im_->mixer) im_->mixer->volume(ch, v);
}

void Platform::channel_pause(Channel ch) {
    if (im_->mixer) im_->mixer->pause(ch);
}

void Platform::channel_resume(Channel ch) {
    if (im_->mixer) im_->mixer->resume(ch);
}

void Platform::channel_stop(Channel ch) {
    if (im_->mixer) im_->mixer->stop(ch);
}

bool Platform::channel_playing(Channel ch) { return im_->mixer && im_->mixer->playing(ch); }

}  // namespace zp
