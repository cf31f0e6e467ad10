#pragma once
// Raw "P6" PPM files with samples up to 255, up to 20 of them back to back
// (a mip chain). Pixels are read in place from the file's bytes, which must
// outlive the decoder; rows come bottom row first. The scan stops at the
// first file that is not such a PPM or does not fit in the bytes left.

#include <cstddef>
#include <cstdint>

#include "norv/pictureformat/decompressor.h"
#include "norv/pictureformat/frame_index.h"

namespace norv::pictureformat {

class DecompressorPPM : public Decompressor {
public:
    DecompressorPPM(const std::uint8_t* data, std::size_t size);

    int get_width(int frame) const override { return frames_.width(frame); }
    int get_height(int frame) const override { return frames_.height(frame); }
    int get_format() const override { return 2; }
    int get_frame_count() const override { return frames_.count(); }
    // A frame the file lacks: norv::Gluck "frame does not exist".
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    FrameIndex frames_;
    int frame_ = 0;
    int row_ = 0;
    int format_ = 0;
};

} // namespace norv::pictureformat
