#include "norv/pictureformat/decompressor_jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "norv/core/gluck.h"
#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"

namespace norv::pictureformat {
namespace {

// The densest JPEG spends a bit or two on a block of 64 pixels; a header
// that claims far more pixels than that for its file is refused before its
// memory is taken. Small pictures always pass.
constexpr std::uint64_t max_pixels_per_byte = 1024;
constexpr std::uint64_t always_allowed_pixels = 65536;
// Progressive files may hold any number of scans, each a pass over the
// whole picture; real files have a dozen.
constexpr int max_scans = 1000;
constexpr unsigned rows_per_read = 16;

// libjpeg's fatal errors come back here instead of ending the process.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void recover(j_common_ptr info)
{
    (*info->err->output_message)(info);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void limit_scans(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > max_scans) {
        info->err->msg_code = JERR_BAD_SCAN_SCRIPT;
        (*info->err->error_exit)(info);
    }
}

// Serves the whole file at once, straight from its bytes: libjpeg's fast
// Huffman path then runs to the end instead of slowing at every refill. At
// the end libjpeg is told that no data is there, which stops the decoding
// where it is.
struct MemorySource {
    jpeg_source_mgr base;
    const std::uint8_t* data;
    std::size_t remaining;
};

void init_source(j_decompress_ptr info)
{
    info->src->next_input_byte = nullptr;
    info->src->bytes_in_buffer = 0;
}

boolean fill_input_buffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    if (source->data == nullptr || source->remaining == 0)
        return FALSE;
    source->base.next_input_byte = source->data;
    source->base.bytes_in_buffer = source->remaining;
    source->data += source->remaining;
    source->remaining = 0;
    return TRUE;
}

void skip_input_data(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    if (count <= 0)
        return;
    const auto bytes = static_cast<std::size_t>(count);
    if (bytes > source->base.bytes_in_buffer) {
        const std::size_t excess = std::min(bytes - source->base.bytes_in_buffer, source->remaining);
        source->data += excess;
        source->remaining -= excess;
        source->base.bytes_in_buffer = 0;
    } else {
        source->base.next_input_byte += bytes;
        source->base.bytes_in_buffer -= bytes;
    }
}

void term_source(j_decompress_ptr) {}

} // namespace

// Only trivially destructible objects live between the setjmp and the
// long jump back to it; the picture goes to members.
DecompressorJpeg::DecompressorJpeg(const std::uint8_t* data, std::size_t size)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress{};
    MemorySource source;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = recover;
    // Set before anything that may fail, so the error path knows whether
    // rows were being decoded.
    volatile bool decoding = false;
    if (setjmp(errors.jump)) {
        if (decoding) {
            fill_rows_from(info.output_scanline);
        } else {
            width_ = height_ = 0;
            image_.reset();
        }
        jpeg_destroy_decompress(&info);
        return;
    }
    jpeg_create_decompress(&info);
    progress.progress_monitor = limit_scans;
    info.progress = &progress;
    source.base.init_source = init_source;
    source.base.fill_input_buffer = fill_input_buffer;
    source.base.skip_input_data = skip_input_data;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = term_source;
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    source.data = data;
    source.remaining = size;
    info.src = &source.base;

    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return;
    }
    const std::uint64_t pixels = std::uint64_t(info.image_width) * info.image_height;
    if (!is_acceptable_size(info.image_width, info.image_height) ||
        pixels > std::max(always_allowed_pixels, max_pixels_per_byte * size)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    info.out_color_space = JCS_EXT_BGRA;
    // A progressive file cut short stops here, before any row exists.
    if (!jpeg_start_decompress(&info)) {
        jpeg_destroy_decompress(&info);
        return;
    }
    width_ = static_cast<int>(info.output_width);
    height_ = static_cast<int>(info.output_height);
    image_.reset(new std::uint8_t[static_cast<std::size_t>(width_) * height_ * 4]);
    decoding = true;
    // Several rows a call spare libjpeg a copy of each upsampled row.
    JSAMPROW rows[rows_per_read];
    while (info.output_scanline < info.output_height) {
        const unsigned count = std::min<unsigned>(rows_per_read, info.output_height - info.output_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = image_.get() + static_cast<std::size_t>(info.output_scanline + i) * width_ * 4;
        if (jpeg_read_scanlines(&info, rows, count) == 0)
            break;
    }
    fill_rows_from(info.output_scanline);
    jpeg_destroy_decompress(&info);
}

void DecompressorJpeg::fill_rows_from(unsigned row)
{
    const std::size_t first = static_cast<std::size_t>(row) * width_ * 4;
    const std::size_t end = static_cast<std::size_t>(width_) * height_ * 4;
    for (std::size_t i = first; i < end; i += 4) {
        image_[i] = image_[i + 1] = image_[i + 2] = 0;
        image_[i + 3] = 0xFF;
    }
}

void DecompressorJpeg::reset(int format, int frame)
{
    if (frame > 0)
        throw Gluck("norv::pictureformat::DecompressorJpeg::reset", "Frame is out of range");
    format_ = format;
    row_ = 0;
}

void DecompressorJpeg::unpack_scanline(std::uint8_t* buffer)
{
    if (row_ >= 0 && row_ < height_) {
        const std::size_t stored_row = static_cast<std::size_t>(height_ - 1 - row_);
        convert_scanline(format_, image_.get() + stored_row * width_ * 4, buffer, width_);
    }
    ++row_;
}

} // namespace norv::pictureformat
