// Drawing throughput offscreen: 46x46 masked frames through our layer against
// the same count of plain SDL copies of the same frame on the same software
// renderer, in the same run. The ratio of the two times is the figure.
#include <benchmark/benchmark.h>

#include "platform/bench_hooks.hpp"
#include "platform/platform.hpp"
#include "platform/scripted.hpp"

namespace {

constexpr int sprites = 200;

struct Screen {
    zp::Platform pf;
    zp::ImageId img = -1;
    Screen() {
        zp::PlatformOptions o;
        zp::without_audio_device(pf);
        zp::use_fake_clock(pf, 0);
        pf.init(o);
        pf.open_graphics(zp::GraphicsMode::offscreen, 640, 480);
        // A robot-like frame: a body with black around it and a black slot inside.
        zp::Picture p{46, 46, std::vector<uint32_t>(46 * 46)};
        for (int y = 4; y <= 40; ++y)
            for (int x = 6; x <= 39; ++x) p.px[y * 46 + x] = (x > 20 && x < 25 && y < 20) ? 0u : 0x3CB44Bu;
        img = pf.create_image(46, 46, 1, true);
        pf.set_frame(img, 0, p, 0, 0);
        pf.set_blend(zp::blend_mask);
        pf.set_alpha(1.0f);
        pf.set_color(255, 255, 255);
        pf.set_rotation_scale(0, 1, 1);
        pf.draw_image(img, 0, 0, 0);
        zp::plain_sdl_copies(pf, img, 0, 1);  // makes the texture, blended as the state stands
    }
};

void BM_draw_our_layer(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < sprites; ++i)
            s.pf.draw_image(s.img, 23.5f + (i * 37) % 590, 23.25f + (i * 53) % 430, 0);
        zp::flush_drawing(s.pf);
    }
    state.SetItemsProcessed(state.iterations() * sprites);
}

void BM_draw_plain_sdl(benchmark::State& state) {
    Screen s;
    for (auto _ : state) zp::plain_sdl_copies(s.pf, s.img, 0, sprites);
    state.SetItemsProcessed(state.iterations() * sprites);
}

// Our layer with the state changing between draws, as the game's code does
// (colour and blend set before each kind of object).
void BM_draw_our_layer_changing_state(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        for (int i = 0; i < sprites; ++i) {
            s.pf.set_blend(i % 2 ? zp::blend_mask : zp::blend_alpha);
            s.pf.set_color(255, 255, i % 2 ? 255 : 200);
            s.pf.draw_image(s.img, 23.0f + (i * 37) % 590, 23.0f + (i * 53) % 430, 0);
        }
        zp::flush_drawing(s.pf);
    }
    state.SetItemsProcessed(state.iterations() * sprites);
}

BENCHMARK(BM_draw_plain_sdl);
BENCHMARK(BM_draw_our_layer);
BENCHMARK(BM_draw_our_layer_changing_state);

}  // namespace

BENCHMARK_MAIN();
