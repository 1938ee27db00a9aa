// Input from SDL's events (never from SDL's own key or mouse state, which
// pushed events do not update) and from injection; the first joystick.
#include "platform/impl.hpp"

namespace zp {

namespace {

// SDL key codes to the game's virtual-key codes (Enter 13, Escape 27,
// Space 32 coincide; letters are the capitals).
int game_key(SDL_Keycode k) {
    // Keypad Enter's SDL code lies far above 127, so without its own case it would fall through to
    // -1.
    if (k == SDLK_KP_ENTER) return key_enter;
    // SDL reports letters in lower case whatever the shift state: 'a' (97) becomes 'A' (65).
    if (k >= 'a' && k <= 'z') return static_cast<int>(k - 'a' + 'A');
    if (k > 0 && k < 128) return static_cast<int>(k);
    // InputState's bounds check drops -1, so arrows, function keys and the like neither count nor
    // register as held.
    return -1;
}

// SDL numbers the middle button 2 and the right one 3, hence the explicit cases. Further buttons
// keep their SDL number, and InputState ignores those past its limit.
int game_button(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return mouse_left;
        case SDL_BUTTON_RIGHT: return mouse_right;
        case SDL_BUTTON_MIDDLE: return 3;
        default: return b;
    }
}

}  // namespace

// Drains SDL's queue without blocking. The queries call it first, so their answers include events
// that arrived just before; with no events initialised, injected input still reads normally.
void Platform::Impl::pump() {
    if (!sdl_events) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
}

// Does nothing while a joystick is open, so both hot-plug events can call it freely. Joystick
// events carry the instance id, not the device index 0 opened here, so the id is what handle()
// compares.
void Platform::Impl::open_first_joystick() {
    if (!sdl_events || joystick || SDL_NumJoysticks() <= 0) return;
    joystick = SDL_JoystickOpen(0);
    joystick_id = joystick ? SDL_JoystickInstanceID(joystick) : -1;
}

void Platform::Impl::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: input.request_close(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.request_close();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.focus(true);
            // The server or the renderer lost what it showed.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                show_all = true;
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: show_all = true; break;
        case SDL_KEYDOWN: input.key_down(game_key(e.key.keysym.sym), e.key.repeat != 0); break;
        case SDL_KEYUP: input.key_up(game_key(e.key.keysym.sym)); break;
        case SDL_MOUSEMOTION: input.pointer_to(e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            // The pointer moves before the press counts, so position and hit agree even if no
            // motion event came first.
            input.pointer_to(e.button.x, e.button.y);
            input.mouse_down(game_button(e.button.button));
            break;
        case SDL_MOUSEBUTTONUP: input.mouse_up(game_button(e.button.button)); break;
        case SDL_JOYAXISMOTION:
            if (e.jaxis.which == joystick_id) input.set_axis(e.jaxis.axis, axis_value(e.jaxis.value));
            break;
        case SDL_JOYBUTTONDOWN:
            if (e.jbutton.which == joystick_id) input.joy_down(e.jbutton.button);
            break;
        case SDL_JOYBUTTONUP:
            if (e.jbutton.which == joystick_id) input.joy_up(e.jbutton.button);
            break;
        case SDL_JOYDEVICEADDED: open_first_joystick(); break;
        case SDL_JOYDEVICEREMOVED:
            // On removal `which` is an instance id, so unplugging some other joystick leaves the
            // open one alone.
            if (joystick && e.jdevice.which == joystick_id) {
                SDL_JoystickClose(joystick);
                joystick = nullptr;
                joystick_id = -1;
                // A closed joystick sends no more axis events; without this its last deflection
                // would stay forever.
                input.set_axes(0.0f, 0.0f);
                open_first_joystick();
            }
            break;
        default: break;
    }
}

// Reading consumes the count: two presses since the last call give 2, then 0.
int Platform::key_hits(int key) {
    im_->pump();
    return im_->input.take_key(key);
}

int Platform::mouse_hits(int button) {
    im_->pump();
    return im_->input.take_mouse(button);
}

int Platform::joy_hits(int button) {
    im_->pump();
    return im_->input.take_joy(button);
}

float Platform::joy_x() {
    im_->pump();
    return im_->input.joy_x();
}

float Platform::joy_y() {
    im_->pump();
    return im_->input.joy_y();
}

int Platform::mouse_x() {
    im_->pump();
    return im_->input.mouse_x();
}

int Platform::mouse_y() {
    im_->pump();
    return im_->input.mouse_y();
}

void Platform::move_mouse(int x, int y) {
    Impl& m = *im_;
    m.pump();  // older motion must not land after the move
    m.input.pointer_to(x, y);
    if (!m.window || !(SDL_GetWindowFlags(m.window) & SDL_WINDOW_INPUT_FOCUS)) return;
    // Reads the position back because pointer_to clamps it, so the system pointer goes to the same
    // place the queries report.
    int wx = m.input.mouse_x(), wy = m.input.mouse_y();
    if (m.mode == GraphicsMode::fullscreen) {
        // Under a logical size the warp takes window coordinates.
        SDL_RenderLogicalToWindow(m.renderer, static_cast<float>(wx), static_cast<float>(wy), &wx, &wy);
    }
    SDL_WarpMouseInWindow(m.window, wx, wy);
}

void Platform::flush_keys() {
    // Presses still waiting in SDL's queue are pulled in first; otherwise they would surface as
    // hits after the flush.
    im_->pump();
    im_->input.flush_keys();
}

void Platform::flush_mouse() {
    im_->pump();
    im_->input.flush_mouse();
}

// A close request is reported once, then forgotten until the next one.
bool Platform::close_requested() {
    im_->pump();
    return im_->input.take_close();
}

bool Platform::suspended() {
    im_->pump();
    return im_->input.suspended();
}

void Platform::wait_event() {
    Impl& m = *im_;
    // Offscreen nothing real can arrive; the injected focus decides.
    if (!m.sdl_events || !m.window) {
        if (m.while_waiting) m.while_waiting();
        return;
    }
    SDL_Event e;
    // Blocks for one event, then the pump takes whatever came with it. On an error `e` is not
    // filled in, so it is not handled.
    if (SDL_WaitEvent(&e)) m.handle(e);
    m.pump();
}

void Platform::hide_pointer() {
    if (im_->sdl_video) SDL_ShowCursor(SDL_DISABLE);
}

int Platform::joystick_count() {
    Impl& m = *im_;
    m.pump();
    // SDL returns a negative count on error, which becomes 0 here.
    const int n = m.sdl_events ? std::max(SDL_NumJoysticks(), 0) : 0;
    // An injected joystick raises the count to at least 1 but is not added to real ones: two real
    // and one injected give 2.
    return std::max(n, m.injected_joystick ? 1 : 0);
}

}  // namespace zp
