// The test-facing calls, over the platform's private state.
#include "platform/test_hooks.hpp"

#include <filesystem>

#include "platform/impl.hpp"

namespace zp {

// Gives tests direct control over a Platform and a view of its inner state, going through
// pf.impl() in each call. The joystick calls depend on order: attaching comes first, axis and
// button calls do nothing unless a virtual device is attached and a joystick is open, and
// detaching ends that. The remaining calls set a handle or read out graphics and audio state.
void inject_while_waiting(Platform& pf, std::function<void()> what) { pf.impl().while_waiting = std::move(what); }

bool attach_virtual_joystick(Platform& pf) {
    Platform::Impl& m = pf.impl();
    // Attaching again while a virtual device exists adds no second one and returns true.
    if (!m.sdl_events || m.virtual_joystick >= 0) return m.virtual_joystick >= 0;
    m.virtual_joystick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    if (m.virtual_joystick < 0) return false;
    m.pump();
    m.open_first_joystick();
    return m.joystick != nullptr;
}

void virtual_joystick_axis(Platform& pf, int axis, int raw) {
    Platform::Impl& m = pf.impl();
    // Clamping comes before the narrowing: 40000 becomes 32767, where a bare cast to Sint16 would
    // wrap it to -25536.
    if (m.joystick && m.virtual_joystick >= 0)
        SDL_JoystickSetVirtualAxis(m.joystick, axis, static_cast<Sint16>(std::clamp(raw, -32768, 32767)));
}

void virtual_joystick_button(Platform& pf, int button, bool down) {
    Platform::Impl& m = pf.impl();
    if (m.joystick && m.virtual_joystick >= 0)
        SDL_JoystickSetVirtualButton(m.joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void detach_virtual_joystick(Platform& pf) {
    Platform::Impl& m = pf.impl();
    if (m.virtual_joystick < 0) return;
    SDL_JoystickDetachVirtual(m.virtual_joystick);
    // Cleared before pump(), so whatever runs there already finds no virtual device.
    m.virtual_joystick = -1;
    m.pump();
}

GraphicsMode mode(const Platform& pf) { return pf.impl().mode; }

void set_handle(Platform& pf, ImageId id, int hx, int hy) {
    if (Image* img = pf.impl().image(id)) img->hx = hx, img->hy = hy;
}

Picture frame_pixels(const Platform& pf, ImageId id, int frame) {
    Picture pic;
    const Image* img = pf.impl().image(id);
    // An unknown image or a frame out of range gives a default Picture, and no pixel is read.
    if (!img || frame < 0 || frame >= img->frames) return pic;
    pic.w = img->fw;
    pic.h = img->fh;
    pic.px.resize(static_cast<size_t>(pic.w) * pic.h);
    // The frame's top left corner in an image aw pixels wide, so source rows are aw apart while
    // the copy's rows are pic.w apart. With aw 100, ox 20 and oy 10, pixel u 3, v 2 comes from
    // index 12 * 100 + 20 + 3 = 1223. The mask then clears the alpha byte.
    const int ox = img->frame_x(frame), oy = img->frame_y(frame);
    for (int v = 0; v < pic.h; ++v)
        for (int u = 0; u < pic.w; ++u)
            pic.px[static_cast<size_t>(v) * pic.w + u] =
                img->argb[static_cast<size_t>(oy + v) * img->aw + ox + u] & 0xFFFFFFu;
    return pic;
}

float rotation(const Platform& pf) { return pf.impl().rot; }
int blend(const Platform& pf) { return pf.impl().blend; }
float alpha(const Platform& pf) { return pf.impl().alpha; }

bool has_audio_device(const Platform& pf) { return pf.impl().audio_dev != 0; }

std::vector<std::string> sounding_tunes(Platform& pf) {
    std::vector<std::string> names;
    if (!pf.impl().mixer) return names;
    for (const std::string& path : pf.impl().mixer->sounding_tunes()) {
        names.push_back(std::filesystem::path(path).filename().string());
    }
    return names;
}

const std::string& program_dir(const Platform& pf) { return pf.impl().program_dir; }

}  // namespace zp
