// The PNG and JPEG paths into 32-bit rows against bare decode loops of the
// libraries on the same 1024 x 1024 files. Targets: PNG at least 0.9 times
// and JPEG at least 0.95 times the bare loop's speed. The bare JPEG loop
// runs twice, to R, G, B and to 32-bit pixels.

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include "norv/pictureformat/decompressor_jpeg.h"
#include "norv/pictureformat/decompressor_png.h"
#include "picture_files.h"

namespace {

// The argument of a benchmark picks a file from one of these two tables, which is read before
// timing starts. Our decoders go through bench::decode_rows, while the bare loops create, run and
// destroy a library decoder in each iteration. Those loops size the output only after the library
// has settled the row format, then let it write straight into the shared vector.
const char* const pngs[] = {"plasma.png", "noise.png"};
const char* const jpegs[] = {"plasma.jpg", "noise.jpg"};

void BM_OurPng(benchmark::State& state)
{
    const auto file = bench::read_picture(pngs[state.range(0)]);
    std::vector<std::uint8_t> rows;
    for (auto _ : state) {
        bench::decode_rows<norv::pictureformat::DecompressorPng>(file, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(pngs[state.range(0)]);
}

struct Memory {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void read_memory(png_structp png, png_bytep out, png_size_t count)
{
    // The pointer given to png_set_read_fn comes back here, and position carries over from one
    // call to the next.
    auto* memory = static_cast<Memory*>(png_get_io_ptr(png));
    std::memcpy(out, memory->data + memory->position, count);
    memory->position += count;
}

void BM_Libpng(benchmark::State& state)
{
    const auto file = bench::read_picture(pngs[state.range(0)]);
    std::vector<std::uint8_t> rows;
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Memory memory{file.data(), file.size(), 0};
        png_set_read_fn(png, &memory, read_memory);
        png_read_info(png, info);
        // No conversion is requested, so rows keep the file's own format. The row size asked for
        // next follows it: at 8 bits a channel, 1024 pixels take 3072 bytes as RGB and 4096 as
        // RGBA.
        png_read_update_info(png, info);
        const std::size_t row_bytes = png_get_rowbytes(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        rows.resize(row_bytes * height);
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rows.data() + row_bytes * y, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(pngs[state.range(0)]);
}

void BM_OurJpeg(benchmark::State& state)
{
    const auto file = bench::read_picture(jpegs[state.range(0)]);
    std::vector<std::uint8_t> rows;
    for (auto _ : state) {
        bench::decode_rows<norv::pictureformat::DecompressorJpeg>(file, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(jpegs[state.range(0)]);
}

// range(1): 0 decodes to R, G, B as libjpeg does by default; 1 to 32-bit
// B, G, R, A pixels, the layout our path ends with.
void BM_LibjpegTurbo(benchmark::State& state)
{
    const auto file = bench::read_picture(jpegs[state.range(0)]);
    std::vector<std::uint8_t> rows;
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        // The error manager has to be in place before jpeg_create_decompress, which may already
        // report through it.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        // The bytes are borrowed, not copied, so file must stay alive until decompression ends.
        jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
        jpeg_read_header(&info, TRUE);
        // This has to stand between the two calls around it: jpeg_read_header fills in the default
        // output format, and jpeg_start_decompress fixes the one in use.
        if (state.range(1) == 1)
            info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        // Output sizes are final only after the start: a colour picture has 3 components a pixel
        // as RGB and 4 as BGRA.
        const std::size_t row_bytes = static_cast<std::size_t>(info.output_width) * info.output_components;
        rows.resize(row_bytes * info.output_height);
        // jpeg_read_scanlines advances output_scanline itself, which both moves the row pointer
        // and ends the loop.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = rows.data() + row_bytes * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        // Valid only once all scanlines are read; libjpeg treats an earlier finish as an error.
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetLabel(std::string(jpegs[state.range(0)]) + (state.range(1) == 1 ? " to BGRA" : " to RGB"));
}

BENCHMARK(BM_OurPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Four runs: both pictures, each with both output formats.
BENCHMARK(BM_LibjpegTurbo)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
