#pragma once
// JPEG files through libjpeg as 32-bit 0xFFRRGGBB words (grey pictures are
// made RGB). The header is read at construction; the rows are decoded when
// first asked for: a whole frame of format 0 straight where it goes, else
// once into a picture of the decoder's own. A file whose header does not
// read, or whose colours cannot be made RGB, has size 0 x 0, and so has a
// progressive file cut short; any other file cut short or damaged keeps the
// rows decoded before the fault, the rest staying black.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "norv/pictureformat/decompressor.h"

namespace norv::pictureformat {

class DecompressorJpeg : public Decompressor {
public:
    DecompressorJpeg(const std::uint8_t* data, std::size_t size);
    ~DecompressorJpeg() override;

    int get_width(int) const override { return width_; }
    int get_height(int) const override { return height_; }
    int get_format() const override { return 2; }
    int get_frame_count() const override { return 1; }
    // A frame above 0: norv::Gluck "Frame is out of range".
    void reset(int format, int frame) override;
    void unpack_scanline(std::uint8_t* buffer) override;
    void unpack_scanlines(std::uint8_t* bits, std::ptrdiff_t pitch, int count) override;
    void skip_scanlines(int count) override { row_ += count; }

private:
    struct Session;

    // Reads the header and starts the decoding; false when the file gives
    // no picture.
    bool open();
    // Decodes every row, the top row at top and each further one pitch
    // bytes on; rows the file does not reach become opaque black. Ends the
    // session.
    void decode_into(std::uint8_t* top, std::ptrdiff_t pitch);
    void make_image();

    const std::uint8_t* data_;
    std::size_t size_;
    std::unique_ptr<Session> session_;
    int width_ = 0;
    int height_ = 0;
    // B, G, R, A bytes per pixel, top row first, once rows are pulled one
    // by one.
    std::unique_ptr<std::uint8_t[]> image_;
    int format_ = 0;
    int row_ = 0;
};

} // namespace norv::pictureformat
