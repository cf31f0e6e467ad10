// Decodes any bytes with one picture decoder, asks for every frame whole and
// pulls its rows in every format, as the texture code would, within a
// budget of pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/pictureformat/format.h"

template <class Decoder>
int fuzz_picture(const std::uint8_t* data, std::size_t size)
{
    // The decoders that read in place get a copy of exactly the input's
    // size, so any read past it is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    Decoder decoder(bytes.data(), bytes.size());
    std::int64_t budget = std::int64_t(1) << 18;
    std::vector<std::uint8_t> row;
    for (int frame = 0; frame < decoder.get_frame_count() + 1; ++frame) {
        // First the whole frame at once, as the texture upload asks for it.
        if (frame < decoder.get_frame_count()) {
            const std::int64_t pixels = std::int64_t(decoder.get_width(frame)) * decoder.get_height(frame);
            if (pixels <= budget) {
                decoder.reset(0, frame);
                std::vector<std::uint8_t> whole(static_cast<std::size_t>(pixels) * 4);
                decoder.unpack_scanlines(whole.data(), std::ptrdiff_t(decoder.get_width(frame)) * 4,
                                         decoder.get_height(frame));
                budget -= pixels;
            }
        }
        for (int format = 0; format < norv::pictureformat::format_count; ++format) {
            try {
                decoder.reset(format, frame);
            } catch (const norv::Gluck&) {
                break;
            }
            const int width = decoder.get_width(frame);
            const int height = decoder.get_height(frame);
            row.assign(static_cast<std::size_t>(width) * 4, 0);
            for (int y = 0; y < height + 1 && budget > 0; ++y, budget -= width + 1)
                decoder.unpack_scanline(row.data());
        }
    }
    return 0;
}
