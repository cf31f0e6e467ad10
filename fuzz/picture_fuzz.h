// Decodes any bytes with one picture decoder and pulls every frame's rows in
// every format, as the texture code would, within a budget of rows.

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
