// Input bookkeeping: a press is a hit until a query takes it or a flush drops it.
#include "platform/input_state.hpp"

#include <algorithm>
#include <utility>

namespace zp {

namespace {
// Only the array's length matters here, so checking an index against a hits array also covers the
// held array of equal length.
template <size_t N>
bool in(const std::array<int, N>&, int i) { return i >= 0 && i < static_cast<int>(N); }
}  // namespace

// The raw range is lopsided, so each side has its own divisor: 32767 gives 1.0, -32768 gives -1.0,
// and 0 stays 0.
float axis_value(int raw) {
    raw = std::clamp(raw, -32768, 32767);
    return static_cast<float>(raw >= 0 ? raw / 32767.0 : raw / 32768.0);
}

// Auto-repeat keeps the key held but adds no hit, so one long press counts once.
void InputState::key_down(int key, bool repeat) {
    if (!in(key_hits_, key)) return;
    key_held_[key] = true;
    if (!repeat) ++key_hits_[key];
}

void InputState::key_up(int key) {
    if (in(key_hits_, key)) key_held_[key] = false;
}

void InputState::mouse_down(int b) {
    if (!in(mouse_hits_, b)) return;
    mouse_held_[b] = true;
    ++mouse_hits_[b];
}

void InputState::mouse_up(int b) {
    if (in(mouse_hits_, b)) mouse_held_[b] = false;
}

void InputState::joy_down(int b) {
    if (!in(joy_hits_, b)) return;
    joy_held_[b] = true;
    ++joy_hits_[b];
}

void InputState::joy_up(int b) {
    if (in(joy_hits_, b)) joy_held_[b] = false;
}

// A size of at least 1 keeps the upper bound in pointer_to from falling below 0, which std::clamp
// does not allow. The pointer is then clamped again: x 639 becomes 319 when the width shrinks to
// 320.
void InputState::set_picture(int w, int h) {
    w_ = std::max(w, 1);
    h_ = std::max(h, 1);
    pointer_to(mx_, my_);
}

void InputState::pointer_to(int x, int y) {
    mx_ = std::clamp(x, 0, w_ - 1);
    my_ = std::clamp(y, 0, h_ - 1);
}

void InputState::set_axis(int axis, float v) {
    if (axis == 0) joy_x_ = v;
    if (axis == 1) joy_y_ = v;
}

// Clears on loss and gain alike: a key released while another window has the focus may send no
// key-up here and would stay held.
void InputState::focus(bool gained) {
    suspended_ = !gained;
    flush_keys();
    flush_mouse();
}

int InputState::take_key(int key) {
    if (!in(key_hits_, key)) return 0;
    return std::exchange(key_hits_[key], 0);
}

int InputState::take_mouse(int b) {
    if (!in(mouse_hits_, b)) return 0;
    return std::exchange(mouse_hits_[b], 0);
}

int InputState::take_joy(int b) {
    if (!in(joy_hits_, b)) return 0;
    return std::exchange(joy_hits_[b], 0);
}

bool InputState::take_close() { return std::exchange(close_, false); }

// A key still physically down reads as not held until its next key-down; an auto-repeat restores
// the held state without a hit.
void InputState::flush_keys() {
    key_hits_.fill(0);
    key_held_.fill(false);
}

void InputState::flush_mouse() {
    mouse_hits_.fill(0);
    mouse_held_.fill(false);
}

bool InputState::key_held(int key) const { return in(key_hits_, key) && key_held_[key]; }
bool InputState::mouse_held(int b) const { return in(mouse_hits_, b) && mouse_held_[b]; }

}  // namespace zp
