#pragma once
// A decoder over one picture file held in memory. A picture has frames
// (normally its mip levels, largest first); a caller resets to a frame and
// a format and then pulls the frame's rows one by one, bottom row first
// (the PVR decoder gives them in file order). Decoders never read outside
// the bytes they were given and never write more than the rows asked for;
// the bytes must outlive the decoder.

#include <cstddef>
#include <cstdint>

namespace norv::pictureformat {

class Decompressor {
public:
    virtual ~Decompressor() = default;
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    virtual int get_width(int frame) const = 0;
    virtual int get_height(int frame) const = 0;
    // The format that holds the picture without loss.
    virtual int get_format() const = 0;
    // 0: the picture is not usable.
    virtual int get_frame_count() const = 0;
    // Starts the frame from its first row; rows then come in that format.
    // A frame the picture lacks throws norv::Gluck.
    virtual void reset(int format, int frame) = 0;
    // Writes the next row, width x bytes-per-pixel bytes; nothing once the
    // frame's rows are used up.
    virtual void unpack_scanline(std::uint8_t* buffer) = 0;
    // The next count rows, the first at bits and each further one pitch
    // bytes on: the same as count calls of unpack_scanline. A decoder may
    // then write the rows straight where they go.
    virtual void unpack_scanlines(std::uint8_t* bits, std::ptrdiff_t pitch, int count)
    {
        for (int i = 0; i < count; ++i, bits += pitch)
            unpack_scanline(bits);
    }
    virtual void skip_scanlines(int count) = 0;

protected:
    Decompressor() = default;
};

// Stands in when no picture file exists: no frames, nothing to read.
class DecompressorEmpty : public Decompressor {
public:
    DecompressorEmpty() = default;

    int get_width(int) const override { return 0; }
    int get_height(int) const override { return 0; }
    int get_format() const override { return 2; }
    int get_frame_count() const override { return 0; }
    void reset(int, int) override {}
    void unpack_scanline(std::uint8_t*) override {}
    void skip_scanlines(int) override {}
};

} // namespace norv::pictureformat
