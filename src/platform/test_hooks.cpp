// The test-facing calls, over the platform's private state.
#include "platform/test_hooks.hpp"

#include <filesystem>

#include "platform/impl.hpp"

namespace zp {

// The members only tests reach, defined with the images' code.
struct PlatformTestAccess {
    static void set_handle(Platform& pf, ImageId img, int hx, int hy) { pf.set_handle(img, hx, hy); }
    static Picture frame_pixels(const Platform& pf, ImageId img, int frame) { return pf.frame_pixels(img, frame); }
    static float rotation(const Platform& pf) { return pf.rotation(); }
    static int blend(const Platform& pf) { return pf.blend(); }
    static float alpha(const Platform& pf) { return pf.alpha(); }
};

void inject_while_waiting(Platform& pf, std::function<void()> what) { pf.impl().while_waiting = std::move(what); }

bool attach_virtual_joystick(Platform& pf) {
    Platform::Impl& m = pf.impl();
    if (!m.sdl_events || m.virtual_joystick >= 0) return m.virtual_joystick >= 0;
    m.virtual_joystick = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    if (m.virtual_joystick < 0) return false;
    m.pump();
    m.open_first_joystick();
    return m.joystick != nullptr;
}

void virtual_joystick_axis(Platform& pf, int axis, int raw) {
    Platform::Impl& m = pf.impl();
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
    m.virtual_joystick = -1;
    m.pump();
}

GraphicsMode mode(const Platform& pf) { return pf.impl().mode; }

void set_handle(Platform& pf, ImageId img, int hx, int hy) { PlatformTestAccess::set_handle(pf, img, hx, hy); }

Picture frame_pixels(const Platform& pf, ImageId img, int frame) {
    return PlatformTestAccess::frame_pixels(pf, img, frame);
}

float rotation(const Platform& pf) { return PlatformTestAccess::rotation(pf); }
int blend(const Platform& pf) { return PlatformTestAccess::blend(pf); }
float alpha(const Platform& pf) { return PlatformTestAccess::alpha(pf); }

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
