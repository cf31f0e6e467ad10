#pragma once
// Uncompressed 24- and 32-bit BMP files, bottom row stored first, up to 20
// of them back to back (a mip chain). Pixels are read in place from the
// file's bytes, which must outlive the decoder. Every frame takes the bit
// count of the first; the scan stops at the first file that is not a BMP
// of that kind or does not fit in the bytes left.

#include <cstddef>
#include <cstdint>

#include "norv/pictureformat/decompressor.h"
#include "norv/pictureformat/frame_index.h"

namespace norv::pictureformat {

class DecompressorBmp : public Decompressor {
public:
    DecompressorBmp(const std::uint8_t* data, std::size_t size);

    int get_width(int frame) const override { return frames_.width(frame); }
    int get_height(int frame) const override { return frames_.height(frame); }
    int get_format() const override { return bytes_per_pixel_ == 4 ? 0 : 2; }
    int get_frame_count() const override { return frames_.count(); }
    // A frame the file lacks: norv::Gluck "frame does not exist".
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    int bytes_per_pixel_ = 3;
    FrameIndex frames_;
    int frame_ = 0;
    int row_ = 0;
    int format_ = 0;
};

} // namespace norv::pictureformat
