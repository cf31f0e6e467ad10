// 2,000 sprites of 80 x 80 pixels and one texture, spread over a 1024 x 768
// screen. Frame: reset the render context, hand it every sprite, and let the
// recording device draw it: the batches fill their vertex buffer and append
// their items, the context is culled and sorted and the drawing recorded.
// The rasteriser's work is not part of it. Target: under 1 ms per frame.

#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/application/window_creator.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/render_context.h"
#include "../sprite_quad.h"

namespace {

using norv::lib3d::RenderContext;
using norv::lib3d::RenderSprite;
namespace hard = norv::lib3d::hard;

constexpr int sprite_count = 2000;
constexpr float sprite_size = 80;

std::vector<RenderSprite> make_sprites(hard::Texture* texture, int depths)
{
    std::vector<RenderSprite> sprites(sprite_count);
    for (int i = 0; i < sprite_count; ++i) {
        RenderSprite& s = sprites[static_cast<std::size_t>(i)];
        const float x = static_cast<float>((i * 37) % 944) - 512.3f;
        const float y = static_cast<float>((i * 53) % 688) - 384.6f;
        s = norv::bench::sprite_quad(x, y, sprite_size, texture);
        s.depth = static_cast<float>(i % depths);
    }
    return sprites;
}

// range(0): how many depths the sprites are spread over, so how many runs.
void BM_SpriteFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const norv::logs::Creator log("bench");
    const hard::Manager::Creator devices;
    norv::WindowCreator window(1024, 768, false);
    hard::recording::Hardware hardware("bench adapter");
    hard::Manager::add_hardware(&hardware);
    hardware.set_mode(window.get_window(), {"No (Window mode)", "1024", "768", "None"});
    const auto texture = hardware.create_texture(1, 0, 128, 128);
    std::vector<RenderSprite> sprites = make_sprites(texture.get(), static_cast<int>(state.range(0)));
    {
        RenderContext context;
        for (auto _ : state) {
            context.reset();
            context.viewport = {-1, 1, 1, -1};
            for (RenderSprite& sprite : sprites)
                context.add_sprite(&sprite);
            hardware.render(context, hardware);
            hardware.clear_drawings();
        }
    }
    hard::Manager::remove_hardware(&hardware);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpriteFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace
