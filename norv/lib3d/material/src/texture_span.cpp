/*
 * Cuts a picture whose frames stand side by side into one device texture per frame and hands out
 * the selected one. The sequence waits for its picture, builds the list of frames from its key,
 * and lends them its loader; each frame uploads its own strip and gives the loader back. In a
 * sequence key a, b and c are first frame, last frame and frame count, while in a frame key a is
 * the frame and b the count. TextureSpan picks a frame by index when a draw asks for its texture.
 */
#include "norv/lib3d/material/texture_span.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "norv/pictureformat/convert.h"
#include "norv/pictureformat/format.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "upload.h"

namespace norv::lib3d::material {

// A frame belongs to its own list: the list lends it the picture.
bool operator<(const SequenceKey& x, const SequenceKey& y)
{
    if (x.image.get_text() != y.image.get_text())
        return x.image < y.image;
    return std::tie(x.a, x.b, x.c, x.list) < std::tie(y.a, y.b, y.c, y.list);
}

TextureSequenceFrameRep::TextureSequenceFrameRep(const SequenceKey&)
{
    // Registered by address, so the destructor has to take it out again.
    hard::Manager::add_dependent(this);
}

TextureSequenceFrameRep::~TextureSequenceFrameRep()
{
    hard::Manager::remove_dependent(this);
}

void TextureSequenceFrameRep::add_hardware(hard::Hardware* hardware)
{
    // The entry starts without a texture, because format and size are known only once load has the
    // picture.
    add_data(hardware, nullptr);
    realised_ = false;
}

void TextureSequenceFrameRep::load(const SequenceKey& key)
{
    // The borrowed picture is kept across calls that find it not ready, so one round of loading
    // raises the list's user count once.
    if (picture_ == nullptr)
        picture_ = key.list->take_picture();
    if (!picture_->is_ready())
        return;
    pictureformat::PictureLoader& picture = *picture_;
    require_valid(picture, "norv::lib3d::material::TextureSequenceFrameRep::load");
    has_alpha_ = pictureformat::has_alpha(picture.get_format());
    const int frame = key.a;
    const int frames_in_file = key.b;
    const int levels = count_mip_levels(picture);
    for (Pair& pair : get_mutable_pairs()) {
        if (!pair.hardware->is_operational())
            continue;
        if (!pair.data) {
            // A picture 256 wide with 4 frames gives textures 64 wide.
            pair.data = pair.hardware->create_texture(levels, picture.get_format(),
                                                      picture.get_width(0) / frames_in_file, picture.get_height(0));
        }
        if (!pair.data)
            continue;
        hard::Texture& texture = *pair.data;
        texture.set_wrap(false);
        // After a device is added, textures that still hold their pixels on other devices are not
        // written again.
        if (texture.is_loaded())
            continue;
        for (int level = 0; level < levels && level < texture.get_level_count(); ++level) {
            // Holds a whole picture row at 4 bytes a pixel, from which the strip is cut.
            std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.get_width(level)) * 4);
            int pitch = 0;
            std::uint8_t* bits = texture.lock(level, pitch);
            if (bits == nullptr)
                continue;
            // With 4 frames in 256 pixels, frame 2 starts 4 * 64 * 2 = 512 bytes into the level 0
            // row; at level 1 the strip is 32 wide and starts at byte 256.
            const int strip = picture.get_width(level) / frames_in_file;
            // The frames share one loader, so each must start again at the level's first row.
            picture.reset(0, level);
            for (int y = 0; y < picture.get_height(level); ++y, bits += pitch) {
                picture.unpack_scanline(row.data());
                pictureformat::convert_scanline(texture.get_format(), row.data() + std::size_t(4) * strip * frame, bits,
                                                strip);
            }
            texture.unlock(level);
        }
    }
    // Set before the picture goes back: give_back_picture looks for unrealised frames, and this
    // one would otherwise count as waiting and keep the loader alive.
    realised_ = true;
    picture_ = nullptr;
    key.list->give_back_picture();
}

TextureSequenceFrames::TextureSequenceFrames(const SequenceKey& key)
    : image_(key.image), picture_(std::make_unique<pictureformat::PictureLoader>(key.image))
{
}

TextureSequenceFrames::~TextureSequenceFrames() = default;

void TextureSequenceFrames::load(const SequenceKey& key)
{
    if (!picture_ || !picture_->is_ready())
        return;
    require_valid(*picture_, "norv::lib3d::material::TextureSequenceFrames::load");
    frames_.clear();
    realised_ = true;
    // A list made without the span element's checks (a copy of one that
    // failed them) holds no frames rather than frames outside the picture.
    if (key.c < 1 || (key.a != key.b && (key.a >= key.c || key.b >= key.c)))
        return;
    int first = key.a;
    int last = key.b;
    // Equal ends mean the whole picture: a = b = 0 with c = 4 gives frames 0 to 3.
    if (first == last) {
        first = 0;
        last = key.c - 1;
    }
    // A range may run backwards: a = 3 and b = 1 gives frames 3, 2, 1. The end test comes after
    // the push, so both ends are included.
    const int step = last < first ? -1 : 1;
    for (int frame = first;; frame += step) {
        frames_.push_back(std::make_unique<RepReference<FrameRepCache>>(SequenceKey{key.image, frame, key.c, 0, this}));
        if (frame == last)
            break;
    }
}

pictureformat::PictureLoader* TextureSequenceFrames::take_picture()
{
    // The loader is gone once the frames are uploaded, so a frame that loads again later, for a
    // new device say, opens the picture anew.
    if (!picture_)
        picture_ = std::make_unique<pictureformat::PictureLoader>(image_);
    ++picture_users_;
    return picture_.get();
}

void TextureSequenceFrames::give_back_picture()
{
    if (picture_users_ > 0)
        --picture_users_;
    // A frame still waiting would read the file again for itself.
    const bool waiting = std::any_of(frames_.begin(), frames_.end(),
                                     [](const auto& frame) { return !frame->get_rep().is_realised(); });
    if (picture_users_ == 0 && !waiting)
        picture_.reset();
}

TextureSpan::TextureSpan(const SequenceKey& key) : Texture(Atom("Diffuse"), false), reference_(key) {}

std::unique_ptr<Texture> TextureSpan::clone() const
{
    auto copy = std::make_unique<TextureSpan>(reference_.get_key());
    // The selected frame is not part of the key, so it is carried over by hand.
    copy->frame_ = frame_;
    return copy;
}

void TextureSpan::get_hard_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    const TextureSequenceFrames& frames = reference_.get_rep();
    // An index outside the list leaves the slot as it came.
    if (frame_ < 0 || frame_ >= frames.get_frame_count())
        return;
    slot.wrap = get_wrap();
    TextureSequenceFrameRep& rep = frames.get_frame(frame_);
    hard::Texture* texture = rep.find_data(hardware);
    if (texture != nullptr && texture->is_loaded()) {
        slot.texture = texture;
        slot.has_alpha = rep.has_alpha();
    } else {
        // Nothing is drawn from a missing or lost texture; the frame is marked pending instead.
        rep.set_pending();
    }
}

} // namespace norv::lib3d::material
