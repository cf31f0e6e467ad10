#pragma once
// PNG files through libpng, decoded whole at construction into 8-bit B, G,
// R or B, G, R, A samples (grey is made colour, a palette is expanded, a tRNS
// chunk becomes alpha, 16-bit samples are cut to 8 bits, interlaced files
// are joined). A file libpng refuses leaves the picture empty.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "norv/pictureformat/decompressor.h"

namespace norv::pictureformat {

class DecompressorPng : public Decompressor {
public:
    DecompressorPng(const std::uint8_t* data, std::size_t size);

    int get_width(int) const override { return width_; }
    int get_height(int) const override { return height_; }
    int get_format() const override { return channels_ == 4 ? 0 : 2; }
    int get_frame_count() const override { return 1; }
    // Any frame number selects the one picture.
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    void decode(const std::uint8_t* data, std::size_t size);

    int width_ = 0;
    int height_ = 0;
    int bit_depth_ = 0;
    int channels_ = 0;
    // Bottom row first; empty when the file did not decode.
    std::unique_ptr<std::uint8_t[]> image_;
    int format_ = 0;
    int row_ = 0;
};

} // namespace norv::pictureformat
