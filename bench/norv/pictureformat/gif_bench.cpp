// Our GIF decoder against libgif on the same 1024 x 1024 files, both ending
// with 32-bit pixels: ours decodes and converts every row to B, G, R, A;
// libgif's DGifSlurp decodes to palette indices, which are then expanded
// through the colour table. Target: ours at least as fast.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include "norv/pictureformat/decompressor_gif.h"
#include "picture_files.h"

namespace {

// Both benchmarks take an index into this table as their argument, read that file before the timed
// loop and label the run with its name. Our side hands the bytes to bench::decode_rows; the libgif
// side opens a new decoder over them in each iteration, slurps the file and expands the first
// image's indices. The output vectors outlive the iterations, so later ones reuse the memory.
const char* const pictures[] = {"plasma.gif", "noise.gif"};

void BM_OurGif(benchmark::State& state)
{
    const auto file = bench::read_picture(pictures[state.range(0)]);
    std::vector<std::uint8_t> rows;
    for (auto _ : state) {
        bench::decode_rows<norv::pictureformat::DecompressorGif>(file, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(pictures[state.range(0)]);
}

struct Memory {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

// libgif's input callback. The count is cut to what remains, so with 10 bytes left a request for
// 256 copies 10 and returns 10, and at the end it returns 0.
int read_memory(GifFileType* gif, GifByteType* out, int count)
{
    auto* memory = static_cast<Memory*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), memory->size - memory->position);
    std::memcpy(out, memory->data + memory->position, n);
    memory->position += n;
    return static_cast<int>(n);
}

void BM_Libgif(benchmark::State& state)
{
    const auto file = bench::read_picture(pictures[state.range(0)]);
    std::vector<std::uint32_t> pixels;
    for (auto _ : state) {
        Memory memory{file.data(), file.size(), 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&memory, read_memory, &error);
        if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("libgif failed");
            break;
        }
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        // Zeroed for all 256 values a byte index can take, so an index beyond ColorCount reads 0.
        std::uint32_t table[256] = {};
        for (int i = 0; i < map->ColorCount; ++i) {
            const GifColorType& c = map->Colors[i];
            // Red 0x12, green 0x34, blue 0x56 become 0xFF123456, which a little-endian machine
            // stores as B, G, R, A.
            table[i] = 0xFF000000u | c.Red << 16 | c.Green << 8 | c.Blue;
        }
        const std::size_t count = static_cast<std::size_t>(gif->SWidth) * gif->SHeight;
        pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] = table[image.RasterBits[i]];
        benchmark::DoNotOptimize(pixels.data());
        DGifCloseFile(gif, &error);
    }
    state.SetLabel(pictures[state.range(0)]);
}

BENCHMARK(BM_OurGif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libgif)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
