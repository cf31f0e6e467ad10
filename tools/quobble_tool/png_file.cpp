/*
 * Writes an RGBA picture held in memory as an 8-bit PNG through libpng. write_png checks the
 * sizes, points one row pointer at each line of the pixels and opens the file, then hands all of
 * it to write_rows, which makes every libpng call. Failures inside libpng come back as false, so
 * the exception is thrown only in write_png, outside the reach of longjmp.
 */
#include "png_file.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <png.h>

#include "norv/core/gluck.h"

namespace quobble_tool {
namespace {

const char where[] = "quobble_tool::write_png";

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports failures by longjmp; nothing with a destructor lives
// between the setjmp and the calls that may jump.
bool write_rows(std::FILE* file, int width, int height, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    // setjmp answers 0 when first called and non-zero when a libpng call below jumps back here.
    // Both pointers are set before it and not changed after, so they are still good for the
    // clean-up.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels)
{
    // The row pointers rely on this exact size: a 2 by 3 picture must bring 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height * 4)
        throw norv::Gluck(where, "No picture to write");
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * width * 4);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    // The flush brings out write errors still held in the stdio buffer, since the closer drops the
    // result of fclose.
    if (file == nullptr || !write_rows(file.get(), width, height, rows.data()) || std::fflush(file.get()) != 0)
        throw norv::Gluck(where, norv::String(("Could not write " + path).c_str()));
}

} // namespace quobble_tool
