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

void fill_black(std::uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x, row += 4) {
        row[0] = row[1] = row[2] = 0;
        row[3] = 0xFF;
    }
}

} // namespace

// Lives on the heap: libjpeg keeps pointers to its parts from the header
// to the last row.
struct DecompressorJpeg::Session {
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress{};
    MemorySource source;
};

DecompressorJpeg::DecompressorJpeg(const std::uint8_t* data, std::size_t size) : data_(data), size_(size)
{
    if (open()) {
        width_ = static_cast<int>(session_->info.output_width);
        height_ = static_cast<int>(session_->info.output_height);
    }
}

DecompressorJpeg::~DecompressorJpeg()
{
    if (session_)
        jpeg_destroy_decompress(&session_->info);
}

// Only trivially destructible objects live between the setjmp and the
// long jump back to it.
bool DecompressorJpeg::open()
{
    session_ = std::make_unique<Session>();
    jpeg_decompress_struct& info = session_->info;
    MemorySource& source = session_->source;
    info.err = jpeg_std_error(&session_->errors.base);
    session_->errors.base.error_exit = recover;
    if (setjmp(session_->errors.jump)) {
        jpeg_destroy_decompress(&info);
        session_.reset();
        return false;
    }
    jpeg_create_decompress(&info);
    session_->progress.progress_monitor = limit_scans;
    info.progress = &session_->progress;
    source.base.init_source = init_source;
    source.base.fill_input_buffer = fill_input_buffer;
    source.base.skip_input_data = skip_input_data;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = term_source;
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    source.data = data_;
    source.remaining = size_;
    info.src = &source.base;

    bool started = false;
    if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
        if (is_acceptable_size(info.image_width, info.image_height) &&
            is_affordable(decoded_bytes(info.image_width, info.image_height), size_)) {
            info.out_color_space = JCS_EXT_BGRA;
            // A progressive file cut short stops here, before any row exists.
            started = jpeg_start_decompress(&info);
        }
    }
    if (!started) {
        jpeg_destroy_decompress(&info);
        session_.reset();
    }
    return started;
}

void DecompressorJpeg::decode_into(std::uint8_t* top, std::ptrdiff_t pitch)
{
    int decoded = 0;
    // Opened again when the rows are wanted a second time.
    if (session_ || open()) {
        jpeg_decompress_struct& info = session_->info;
        if (!setjmp(session_->errors.jump)) {
            // Several rows a call spare libjpeg a copy of each upsampled row.
            JSAMPROW rows[rows_per_read];
            while (info.output_scanline < info.output_height) {
                const unsigned count = std::min<unsigned>(rows_per_read, info.output_height - info.output_scanline);
                for (unsigned i = 0; i < count; ++i)
                    rows[i] = top + static_cast<std::ptrdiff_t>(info.output_scanline + i) * pitch;
                if (jpeg_read_scanlines(&info, rows, count) == 0)
                    break;
            }
        }
        decoded = static_cast<int>(info.output_scanline);
        jpeg_destroy_decompress(&info);
        session_.reset();
    }
    for (int row = decoded; row < height_; ++row)
        fill_black(top + static_cast<std::ptrdiff_t>(row) * pitch, width_);
}

void DecompressorJpeg::make_image()
{
    const std::ptrdiff_t row_bytes = static_cast<std::ptrdiff_t>(width_) * 4;
    image_.reset(new std::uint8_t[static_cast<std::size_t>(row_bytes) * height_]);
    decode_into(image_.get(), row_bytes);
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
        if (!image_)
            make_image();
        const std::size_t stored_row = static_cast<std::size_t>(height_ - 1 - row_);
        convert_scanline(format_, image_.get() + stored_row * width_ * 4, buffer, width_);
    }
    ++row_;
}

// A whole frame of 32-bit rows is decoded bottom row last, straight into
// the caller's rows.
void DecompressorJpeg::unpack_scanlines(std::uint8_t* bits, std::ptrdiff_t pitch, int count)
{
    if (format_ != 0 || row_ != 0 || count < height_ || image_ || height_ == 0) {
        Decompressor::unpack_scanlines(bits, pitch, count);
        return;
    }
    decode_into(bits + static_cast<std::ptrdiff_t>(height_ - 1) * pitch, -pitch);
    row_ = count;
}

} // namespace norv::pictureformat
