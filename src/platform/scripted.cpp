// A run driven from outside, over the platform's private state.
#include "platform/scripted.hpp"

#include "platform/impl.hpp"

namespace zp {

// Each function reaches through impl() into the state the platform itself works on. The inject
// functions feed its input object or preset an answer, while mix and read_back take sound and
// picture out.
void without_audio_device(Platform& pf) { pf.impl().audio_device = false; }

void use_fake_clock(Platform& pf, uint32_t start_ms) {
    pf.impl().real_clock = false;
    pf.impl().fake_ms = start_ms;
}

void set_program_dir(Platform& pf, std::string dir) { pf.impl().program_dir = std::move(dir); }

// Down and up go in together, so one call is a whole press and no key stays held.
void inject_key(Platform& pf, int key) {
    pf.impl().input.key_down(key, false);
    pf.impl().input.key_up(key);
}

void inject_mouse_move(Platform& pf, int x, int y) { pf.impl().input.pointer_to(x, y); }

void inject_mouse_button(Platform& pf, int button) {
    pf.impl().input.mouse_down(button);
    pf.impl().input.mouse_up(button);
}

void inject_joy_axes(Platform& pf, float x, float y) {
    pf.impl().injected_joystick = true;
    pf.impl().input.set_axes(x, y);
}

void inject_joy_button(Platform& pf, int button) {
    pf.impl().injected_joystick = true;
    pf.impl().input.joy_down(button);
    pf.impl().input.joy_up(button);
}

void inject_close(Platform& pf) { pf.impl().input.request_close(); }
void inject_focus(Platform& pf, bool gained) { pf.impl().input.focus(gained); }

// The separate flag lets an injected Cancel (false) be told from no injected answer.
void inject_answer(Platform& pf, bool ok) {
    pf.impl().answer_ok = ok;
    pf.impl().answer_injected = true;
}

void mix(Platform& pf, float* out, int frames) {
    Platform::Impl& m = pf.impl();
    // A negative count would turn into a huge size in the cast below.
    if (frames <= 0) return;
    if (!m.mixer || m.audio_dev) {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);  // the device takes the sound
        return;
    }
    m.mixer->mix(out, frames);
}

Picture read_back(const Platform& pf) {
    const Platform::Impl& m = pf.impl();
    Picture pic;
    // With no surface there is nothing to copy, and the result is an empty picture.
    if (!m.surface) return pic;
    const BlitTarget t = m.drawn();
    pic.w = t.w;
    pic.h = t.h;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    // Source rows are pitch pixels apart, the copy's rows w: with w 640 and pitch 704, pixel (0,
    // 1) goes from index 704 to 640. The mask clears the top byte to keep 0xRRGGBB.
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x)
            pic.px[static_cast<size_t>(y) * pic.w + x] = t.px[static_cast<size_t>(y) * t.pitch + x] & 0xFFFFFFu;
    return pic;
}

}  // namespace zp
