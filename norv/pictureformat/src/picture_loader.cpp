/*
 * Finds a picture under a base name by requesting it in several formats at once, then decodes it
 * row by row, merging in a separate alpha picture if one fits. The constructor makes one request
 * per suffix; is_ready is polled until they are all done and then builds the decoders over the
 * loaded bytes. The other public methods use the colour decoder unchecked, so they may be called
 * only after is_ready has answered true. reset sets the format and frame that the unpacking
 * methods then work with.
 */
#include "norv/pictureformat/picture_loader.h"

#include <cstddef>

#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/decompressor_bmp.h"
#include "norv/pictureformat/decompressor_gif.h"
#include "norv/pictureformat/decompressor_jpeg.h"
#include "norv/pictureformat/decompressor_png.h"
#include "norv/pictureformat/decompressor_ppm.h"
#include "norv/pictureformat/decompressor_pvr.h"
#include "norv/pictureformat/format.h"

namespace norv::pictureformat {
namespace {

enum class Kind { bmp, ppm, jpeg, gif, png, pvr };

struct Candidate {
    const char* suffix;
    Kind kind;
};

// In the order of the requests.
constexpr Candidate candidates[] = {
    {".bmp", Kind::bmp}, {"_a.bmp", Kind::bmp}, {".ppm", Kind::ppm}, {"_a.ppm", Kind::ppm}, {".jpg", Kind::jpeg},
    {".gif", Kind::gif}, {"_a.gif", Kind::gif}, {".png", Kind::png}, {".pvr", Kind::pvr},
};
// Request positions in the order of preference.
constexpr int colour_choices[] = {0, 2, 4, 5, 7, 8};
// These positions index candidates and requests_ alike, because the constructor fills requests_ in
// table order; 6 is "_a.gif" in both.
constexpr int alpha_choices[] = {1, 3, 6};

std::unique_ptr<Decompressor> make_decoder(Kind kind, const std::uint8_t* data, std::size_t size)
{
    switch (kind) {
    case Kind::bmp:
        return std::make_unique<DecompressorBmp>(data, size);
    case Kind::ppm:
        return std::make_unique<DecompressorPPM>(data, size);
    case Kind::jpeg:
        return std::make_unique<DecompressorJpeg>(data, size);
    case Kind::gif:
        return std::make_unique<DecompressorGif>(data, size);
    case Kind::png:
        return std::make_unique<DecompressorPng>(data, size);
    case Kind::pvr:
        return std::make_unique<DecompressorPvr>(data, size);
    }
    return nullptr;
}

} // namespace

PictureLoader::PictureLoader(const FilesystemString& base) : name_(base)
{
    for (const Candidate& candidate : candidates)
        requests_.push_back(std::make_unique<Request>(name_ + candidate.suffix, max_file_bytes));
}

PictureLoader::~PictureLoader()
{
    // The decoders were given pointers into the requests' buffers, so they go before the requests
    // do.
    alpha_.reset();
    colour_.reset();
}

bool PictureLoader::is_ready()
{
    // A set colour_ marks the choice as made, so later polls end here.
    if (colour_)
        return true;
    // Waiting for all requests keeps the choice independent of loading order: with .jpg and .png
    // both present, .jpg wins even if .png arrives first.
    for (const auto& request : requests_) {
        if (!request->is_done())
            return false;
    }
    for (const int choice : colour_choices) {
        Request& request = *requests_[choice];
        if (request.get_size() != 0) {
            colour_ = make_decoder(candidates[choice].kind, reinterpret_cast<const std::uint8_t*>(request.get_data()),
                                   static_cast<std::size_t>(request.get_size()));
            break;
        }
    }
    // Keeps colour_ non-null when nothing was found, so later calls have a decoder to ask.
    if (!colour_)
        colour_ = std::make_unique<DecompressorEmpty>();
    choose_alpha();
    return true;
}

void PictureLoader::choose_alpha()
{
    for (const int choice : alpha_choices) {
        Request& request = *requests_[choice];
        if (request.get_size() != 0) {
            alpha_ = make_decoder(candidates[choice].kind, reinterpret_cast<const std::uint8_t*>(request.get_data()),
                                  static_cast<std::size_t>(request.get_size()));
            break;
        }
    }
    if (!alpha_)
        return;
    // An alpha picture of another shape is dropped without a word.
    bool fits = alpha_->get_frame_count() == colour_->get_frame_count();
    // Each frame must match, since unpack_scanline sizes both row buffers by the colour picture's
    // width.
    for (int frame = 0; fits && frame < colour_->get_frame_count(); ++frame) {
        fits = alpha_->get_width(frame) == colour_->get_width(frame) &&
               alpha_->get_height(frame) == colour_->get_height(frame);
    }
    if (!fits)
        alpha_.reset();
}

bool PictureLoader::is_valid() const
{
    return colour_->get_frame_count() > 0 && colour_->get_width(0) > 0 && colour_->get_height(0) > 0;
}

int PictureLoader::get_format() const
{
    return alpha_ ? 0 : colour_->get_format();
}

void PictureLoader::reset(int format, int frame)
{
    current_frame_ = frame;
    if (alpha_) {
        // The merge needs fixed layouts: four bytes a pixel from format 0, three from format 2.
        // The caller's format is applied afterwards by convert_scanline.
        colour_->reset(0, frame);
        alpha_->reset(2, frame);
        requested_format_ = format;
    } else {
        colour_->reset(format, frame);
    }
}

void PictureLoader::unpack_scanline(std::uint8_t* buffer)
{
    if (!alpha_) {
        colour_->unpack_scanline(buffer);
        return;
    }
    const int width = colour_->get_width(current_frame_);
    if (width <= 0)
        return;
    colour_row_.resize(static_cast<std::size_t>(width) * 4);
    alpha_row_.resize(static_cast<std::size_t>(width) * 3);
    colour_->unpack_scanline(colour_row_.data());
    alpha_->unpack_scanline(alpha_row_.data());
    // The first byte of each alpha pixel becomes byte 3 of the colour pixel: for i = 2, alpha byte
    // 6 goes to colour byte 11.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i)
        colour_row_[i * 4 + 3] = alpha_row_[i * 3];
    convert_scanline(requested_format_, colour_row_.data(), buffer, width);
}

void PictureLoader::unpack_scanlines(std::uint8_t* bits, std::ptrdiff_t pitch, int count)
{
    if (!alpha_) {
        colour_->unpack_scanlines(bits, pitch, count);
        return;
    }
    // pitch is signed, so a negative one fills rows backwards through memory.
    for (int i = 0; i < count; ++i, bits += pitch)
        unpack_scanline(bits);
}

} // namespace norv::pictureformat
