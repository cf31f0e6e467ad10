// Rendering an 8-channel module (the generator's "eight_channels") at
// 22050 Hz 16-bit stereo: our player against libxmp with linear
// interpolation on the same bytes, one core each, ten seconds a run.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <xmp.h>

#include "norv/noise/xm/module.h"
#include "norv/resource/memory_resource.h"

namespace {

constexpr int rate = 22050;
// 220500 stereo frames. The loops step by whole windows, so they run 216 times and render 216 *
// 1024 = 221184 frames, on both sides alike.
constexpr int frames = 10 * rate;
constexpr int window = 1024;

const std::vector<char>& module_bytes()
{
    static const std::vector<char> bytes = [] {
        std::string folder = "/tmp/norv-xm-bench-XXXXXX";
        if (!mkdtemp(folder.data()))
            throw std::runtime_error("cannot make a temporary folder");
        // The single quotes keep a generator path with spaces as one shell word; the folder is
        // passed as its argument, and the module is read back from there.
        const std::string command = std::string("python3 '") + NORV_XM_GENERATOR + "' " + folder;
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("the module generator failed");
        std::ifstream in(folder + "/eight_channels.xm", std::ios::binary);
        std::vector<char> result{std::istreambuf_iterator<char>(in), {}};
        // The bytes are already in memory, so the folder can go.
        std::filesystem::remove_all(folder);
        return result;
    }();
    return bytes;
}

// Loading happens once, outside the timing; restart() takes the module back to its beginning so
// that each iteration renders the same stretch.
void XmPlayerOwn(benchmark::State& state)
{
    norv::resource::MemoryResource stream(module_bytes());
    norv::noise::xm::Module module(stream, rate);
    if (!module.is_loaded())
        state.SkipWithError("the module did not load");
    std::vector<std::int16_t> out(2 * window);
    for (auto _ : state) {
        module.restart();
        for (int done = 0; done < frames; done += window) {
            // Clearing the buffer is part of the timed work on this side.
            std::fill(out.begin(), out.end(), 0);
            module.render(out.data(), window);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Items here are stereo frames, not single samples, in both benchmarks.
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(XmPlayerOwn)->Unit(benchmark::kMillisecond);

void XmPlayerLibxmpLinear(benchmark::State& state)
{
    std::vector<char> bytes = module_bytes();
    xmp_context context = xmp_create_context();
    if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0)
        state.SkipWithError("libxmp did not load the module");
    std::vector<std::int16_t> out(2 * window);
    for (auto _ : state) {
        xmp_start_player(context, rate, 0);
        // libxmp accepts this setting only once the player has been started, so it follows
        // xmp_start_player in every iteration.
        xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
        for (int done = 0; done < frames; done += window) {
            // The size is in bytes: 1024 frames * 2 channels * 2 bytes = 4096. The last argument,
            // 0, turns off loop checking, so a module shorter than ten seconds plays on from its
            // loop instead of ending early.
            xmp_play_buffer(context, out.data(), 4 * window, 0);
            benchmark::DoNotOptimize(out.data());
        }
        xmp_end_player(context);
    }
    xmp_release_module(context);
    xmp_free_context(context);
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(XmPlayerLibxmpLinear)->Unit(benchmark::kMillisecond);

} // namespace
