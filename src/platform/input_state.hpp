// Hit counts, held buttons, pointer and stick, fed by events or by injection
// (pure code: the SDL event side lives in input.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace zp {

// A raw stick axis in -1.0 .. +1.0, exactly +-1.0 at full deflection.
float axis_value(int raw);

class InputState {
public:
    static constexpr int key_limit = 512;
    static constexpr int mouse_limit = 8;
    static constexpr int joy_limit = 32;

    void key_down(int key, bool repeat);
    void key_up(int key);
    void mouse_down(int button);
    void mouse_up(int button);
    void joy_down(int button);
    void joy_up(int button);
    void pointer_to(int x, int y);  // kept inside the picture
    void set_picture(int w, int h);
    void set_axes(float x, float y) { joy_x_ = x, joy_y_ = y; }
    void set_axis(int axis, float v);
    void request_close() { close_ = true; }
    void focus(bool gained);

    int take_key(int key);
    int take_mouse(int button);
    int take_joy(int button);
    bool take_close();
    void flush_keys();
    void flush_mouse();

    bool key_held(int key) const;
    bool mouse_held(int button) const;
    bool suspended() const { return suspended_; }
    int mouse_x() const { return mx_; }
    int mouse_y() const { return my_; }
    float joy_x() const { return joy_x_; }
    float joy_y() const { return joy_y_; }

private:
    std::array<int, key_limit> key_hits_{};
    std::array<bool, key_limit> key_held_{};
    std::array<int, mouse_limit> mouse_hits_{};
    std::array<bool, mouse_limit> mouse_held_{};
    std::array<int, joy_limit> joy_hits_{};
    std::array<bool, joy_limit> joy_held_{};
    int w_ = 640, h_ = 480;
    int mx_ = 0, my_ = 0;
    float joy_x_ = 0.0f, joy_y_ = 0.0f;
    bool close_ = false;
    bool suspended_ = false;
};

}  // namespace zp
