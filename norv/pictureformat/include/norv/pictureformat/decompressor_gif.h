#pragma once
// GIF87a and GIF89a pictures, decoded by our own LZW decoder at
// construction: the first image of the file only, written from the top-left
// of the logical screen without regard to the image's position, in stored
// row order (interlaced rows are not reordered), with palette values above
// 250 read as 255. Extensions are skipped, so there is no transparency (it
// comes from "_a" pictures). Pixels the stream does not reach stay
// transparent black.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "norv/pictureformat/decompressor.h"

namespace norv::pictureformat {

class DecompressorGif : public Decompressor {
public:
    // A file that is not a GIF, or whose logical screen is too large to be
    // a picture, has size 0 x 0.
    DecompressorGif(const std::uint8_t* data, std::size_t size);

    int get_width(int) const override { return width_; }
    int get_height(int) const override { return height_; }
    int get_format() const override { return 2; }
    int get_frame_count() const override { return 1; }
    // A frame above 0: norv::Gluck "Frame is out of range".
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    void decode(const std::uint8_t* data, std::size_t size);

    int width_ = 0;
    int height_ = 0;
    // width x height 0xAARRGGBB words, top row first; only the first
    // decoded_ are written.
    std::unique_ptr<std::uint32_t[]> pixels_;
    std::size_t decoded_ = 0;
    std::vector<std::uint32_t> partial_row_;
    int format_ = 0;
    int row_ = 0;
};

} // namespace norv::pictureformat
