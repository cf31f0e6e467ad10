#pragma once
// PVR files (version 2 header) holding a PVRTC picture at 4 or 2 bits per
// pixel. The top level is decompressed into R, G, B, A pixels at
// construction; rows come in the order the file stores them. Only
// power-of-two sizes whose blocks are all present in the file decode; any
// other file has size 0 x 0.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "norv/pictureformat/decompressor.h"

namespace norv::pictureformat {

class DecompressorPvr : public Decompressor {
public:
    DecompressorPvr(const std::uint8_t* data, std::size_t size);

    int get_width(int) const override { return width_; }
    int get_height(int) const override { return height_; }
    int get_format() const override { return 0; }
    int get_frame_count() const override { return 1; }
    // Any frame number selects the one picture.
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    int width_ = 0;
    int height_ = 0;
    // R, G, B, A per pixel, row 0 first.
    std::vector<std::uint8_t> pixels_;
    int format_ = 0;
    int row_ = 0;
};

} // namespace norv::pictureformat
