#pragma once
// The fixture files of the picture tests (made by make_fixtures.py at build
// time), and decoding helpers that pull whole frames out of a decoder.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/pictureformat/decompressor_bmp.h"
#include "norv/pictureformat/decompressor_gif.h"
#include "norv/pictureformat/decompressor_jpeg.h"
#include "norv/pictureformat/decompressor_png.h"
#include "norv/pictureformat/decompressor_ppm.h"
#include "norv/pictureformat/decompressor_pvr.h"
#include "norv/pictureformat/format.h"

namespace norv::testing_support {

using Bytes = std::vector<std::uint8_t>;

inline Bytes read_fixture(const std::string& name)
{
    std::ifstream in(std::string(PICTURE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// The decoder of a file name's extension ("x.png", or just "png").
inline std::unique_ptr<pictureformat::Decompressor> decoder_for(const std::string& name, const Bytes& file)
{
    using namespace pictureformat;
    const std::string kind = name.substr(name.rfind('.') + 1);
    if (kind == "png")
        return std::make_unique<DecompressorPng>(file.data(), file.size());
    if (kind == "jpg")
        return std::make_unique<DecompressorJpeg>(file.data(), file.size());
    if (kind == "gif")
        return std::make_unique<DecompressorGif>(file.data(), file.size());
    if (kind == "bmp")
        return std::make_unique<DecompressorBmp>(file.data(), file.size());
    if (kind == "pvr")
        return std::make_unique<DecompressorPvr>(file.data(), file.size());
    return std::make_unique<DecompressorPPM>(file.data(), file.size());
}

// ImageMagick's decoding of a fixture: R, G, B, A bytes, top row first.
inline Bytes reference_pixels(const std::string& name)
{
    return read_fixture(name + ".rgba");
}

// Every row of a frame in a format, as the decoder delivers them, joined.
// Each row goes to a buffer exactly as large as the format needs, so a
// decoder that writes more is caught by the sanitizer.
inline Bytes decode_rows(pictureformat::Decompressor& decoder, int format, int frame = 0)
{
    decoder.reset(format, frame);
    const std::size_t row_bytes =
        static_cast<std::size_t>(decoder.get_width(frame)) * pictureformat::bytes_per_pixel[format];
    Bytes rows;
    for (int y = 0; y < decoder.get_height(frame); ++y) {
        Bytes row(row_bytes);
        decoder.unpack_scanline(row.data());
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

// The same rows top row first, for decoders that deliver the bottom row first.
inline Bytes flip_rows(const Bytes& rows, std::size_t row_bytes)
{
    Bytes flipped;
    for (std::size_t end = rows.size(); end >= row_bytes && end > 0; end -= row_bytes)
        flipped.insert(flipped.end(), rows.begin() + static_cast<std::ptrdiff_t>(end - row_bytes),
                       rows.begin() + static_cast<std::ptrdiff_t>(end));
    return flipped;
}

// R, G, B, A bytes of a frame, top row first.
inline Bytes decode_rgba_top_first(pictureformat::Decompressor& decoder, int frame = 0)
{
    return flip_rows(decode_rows(decoder, 1, frame), static_cast<std::size_t>(decoder.get_width(frame)) * 4);
}

} // namespace norv::testing_support
