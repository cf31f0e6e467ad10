#pragma once
// A picture by its base name ("data/shapes/bomb"): the loader asks the
// background loader for the nine files the picture may be made of at once,
// then picks a colour picture (".bmp", ".ppm", ".jpg", ".gif", ".png",
// ".pvr", in that order of preference) and an alpha picture ("_a.bmp",
// "_a.ppm", "_a.gif") of the same frame sizes, if there is one, whose red
// samples become the colour picture's alpha. Main thread only.
//
// Use: construct; poll is_ready until true; check is_valid; read the sizes
// and the format; per frame reset, then one unpack_scanline per row.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "norv/core/filesystem_string.h"
#include "norv/pictureformat/decompressor.h"
#include "norv/resource/active_multithreaded.h"

namespace norv::pictureformat {

class PictureLoader {
public:
    // Requests the nine files at once.
    explicit PictureLoader(const FilesystemString& base);
    // Decoders first, then the requests (pending ones are cancelled).
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // True once every request is done and the decoders are chosen; cheap
    // while requests are pending. The rest may be called only after it.
    bool is_ready();
    // The picture has a frame with pixels. A file that exists but does not
    // decode is not valid.
    bool is_valid() const;
    int get_width(int frame) const { return colour_->get_width(frame); }
    int get_height(int frame) const { return colour_->get_height(frame); }
    int get_frame_count() const { return colour_->get_frame_count(); }
    // 0 with an alpha picture, else the colour picture's own format.
    int get_format() const;
    // A frame the picture lacks throws the decoder's norv::Gluck.
    void reset(int format, int frame);
    void unpack_scanline(std::uint8_t* buffer);
    // The next count rows, the first at bits and each further one pitch
    // bytes on; a picture without alpha companion may decode them straight
    // there.
    void unpack_scanlines(std::uint8_t* bits, std::ptrdiff_t pitch, int count);

    const FilesystemString& get_name() const { return name_; }

private:
    using Request = resource::ActiveMultithreadedLoader::Request;

    void choose_alpha();

    FilesystemString name_;
    std::vector<std::unique_ptr<Request>> requests_;
    std::unique_ptr<Decompressor> colour_;
    std::unique_ptr<Decompressor> alpha_;
    int requested_format_ = 0;
    int current_frame_ = 0;
    std::vector<std::uint8_t> colour_row_;
    std::vector<std::uint8_t> alpha_row_;
};

} // namespace norv::pictureformat
