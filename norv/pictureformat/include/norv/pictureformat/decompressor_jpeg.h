#pragma once
// JPEG files through libjpeg, decoded whole at construction into 32-bit
// 0xFFRRGGBB words (grey pictures are made RGB). A file whose header does
// not read, or whose colours cannot be made RGB, has size 0 x 0, and so has
// a progressive file cut short; any other file cut short or damaged keeps
// the rows decoded before the fault, the rest staying black.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "norv/pictureformat/decompressor.h"

namespace norv::pictureformat {

class DecompressorJpeg : public Decompressor {
public:
    DecompressorJpeg(const std::uint8_t* data, std::size_t size);

    int get_width(int) const override { return width_; }
    int get_height(int) const override { return height_; }
    int get_format() const override { return 2; }
    int get_frame_count() const override { return 1; }
    // A frame above 0: norv::Gluck "Frame is out of range".
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    int width_ = 0;
    int height_ = 0;
    // Rows the file did not reach become opaque black.
    void fill_rows_from(unsigned row);

    // B, G, R, A bytes per pixel, top row first.
    std::unique_ptr<std::uint8_t[]> image_;
    int format_ = 0;
    int row_ = 0;
};

} // namespace norv::pictureformat
