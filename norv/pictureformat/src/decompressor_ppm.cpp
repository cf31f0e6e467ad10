/*
 * Indexes binary PPM pictures lying end to end in one buffer and serves the rows of a chosen one,
 * bottom row first. The constructor parses each header with read_header, checks that all the
 * pixels are present and records a pointer into the caller's bytes, so the buffer must outlive the
 * object. The first picture that fails ends the walk; those before it stay usable. reset selects a
 * frame and rewinds, and unpack_scanline converts one row per call.
 */
#include "norv/pictureformat/decompressor_ppm.h"

#include "norv/core/gluck.h"
#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"

namespace norv::pictureformat {
namespace {

// Bytes below "!" are blanks; "#" starts a comment up to the next newline.
const char* skip_blanks_and_comments(const char* at, const char* end)
{
    while (at != end) {
        if (*at == '#') {
            // Stops on the newline itself, which the next turn of the outer loop skips as a blank.
            while (at != end && *at != '\n')
                ++at;
        } else if (static_cast<unsigned char>(*at) < '!') {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

// A width or height: digits after blanks. Longer numbers than any picture
// side are refused rather than wrapped.
const char* read_size(const char* at, const char* end, std::int32_t& value)
{
    while (at != end && static_cast<unsigned char>(*at) < '!')
        ++at;
    const char* digits = at;
    std::int32_t number = 0;
    // Nine digits reach 999999999 at most, which fits 32 signed bits; a tenth digit makes the
    // check below fail.
    while (at != end && *at >= '0' && *at <= '9' && at - digits < 9)
        number = number * 10 + (*at++ - '0');
    if (at == digits || (at != end && *at >= '0' && *at <= '9'))
        return nullptr;
    value = number;
    return at;
}

// The header of one file: on success the pixels start at the returned
// position; null when the header does not read.
const char* read_header(const char* at, const char* end, std::int32_t& width, std::int32_t& height)
{
    // Steps over the two signature characters, which the caller has already matched.
    at = skip_blanks_and_comments(at + 2, end);
    if (at == end)
        return nullptr;
    at = read_size(at, end, width);
    if (at == nullptr)
        return nullptr;
    at = read_size(at, end, height);
    if (at == nullptr)
        return nullptr;
    at = skip_blanks_and_comments(at, end);
    const char* number = at;
    while (at != end && static_cast<unsigned char>(*at) >= '!')
        ++at;
    std::int32_t maximum = 0;
    // The whole word must be digits: "255" reads to its end, "255x" stops early and is refused,
    // and so is an empty word. A maximum up to 255 means one byte per sample.
    if (read_size(number, at, maximum) != at || maximum > 255)
        return nullptr;
    // Exactly one whitespace byte ends the header.
    return at == end ? nullptr : at + 1;
}

} // namespace

DecompressorPPM::DecompressorPPM(const std::uint8_t* data, std::size_t size)
{
    const char* at = reinterpret_cast<const char*>(data);
    const char* const end = at + size;
    while (end - at >= 2 && at[0] == 'P' && at[1] == '6' && !frames_.is_full()) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        const char* pixels = read_header(at, end, width, height);
        if (pixels == nullptr || !is_acceptable_size(width, height))
            break;
        const std::size_t pitch = static_cast<std::size_t>(width) * 3;
        const std::size_t bytes = pitch * static_cast<std::size_t>(height);
        if (static_cast<std::size_t>(end - pixels) < bytes)
            break;
        frames_.add({reinterpret_cast<const std::uint8_t*>(pixels), width, height, pitch});
        // The next picture must start right behind the last pixel; 2 by 2 pixels take 12 bytes.
        at = pixels + bytes;
    }
}

void DecompressorPPM::reset(int format, int frame)
{
    if (!frames_.has(frame))
        throw Gluck("norv::pictureformat::DecompressorPPM::reset", "frame does not exist");
    format_ = format;
    frame_ = frame;
    row_ = 0;
}

void DecompressorPPM::unpack_scanline(std::uint8_t* buffer)
{
    if (frames_.has(frame_) && row_ >= 0 && row_ < frames_[frame_].height) {
        const FrameIndex::Frame& frame = frames_[frame_];
        // The file holds the top row first: with height 4, row_ 0 reads stored row 3.
        const std::size_t stored_row = static_cast<std::size_t>(frame.height - 1 - row_);
        convert_scanline_rgb(format_, frame.pixels + stored_row * frame.pitch, buffer, frame.width);
    }
    ++row_;
}

} // namespace norv::pictureformat
