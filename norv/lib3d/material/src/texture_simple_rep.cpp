/*
 * Turns one picture into a 2-D texture for each hardware, and supplies the mip level count that
 * cube reps use too. The constructor either adopts a finished texture or starts reading a picture,
 * and load uploads the picture once it is ready. The flag realised_ ties this together: a new
 * device, a size request during reading or a draw without a loaded texture clears it, and a
 * completed load sets it.
 */
#include "norv/lib3d/material/texture_simple_rep.h"

#include "norv/pictureformat/format.h"
#include "upload.h"

namespace norv::lib3d::material {

// Counts the leading pictures that halve exactly. Sizes 64x32, 32x16, 16x8 and 8x8 give 3, because
// 8 << 3 is 64 and not the height 32. The limit of 31 keeps the shift within an int.
int count_mip_levels(const pictureformat::PictureLoader& picture)
{
    const int frames = picture.get_frame_count();
    if (frames == 0)
        return 0;
    const int width = picture.get_width(0);
    const int height = picture.get_height(0);
    int levels = 0;
    while (levels < frames && levels < 31 && (picture.get_width(levels) << levels) == width &&
           (picture.get_height(levels) << levels) == height)
        ++levels;
    return levels;
}

TextureSimpleRep::TextureSimpleRep(const TextureDefinition& key)
{
    if (key.hardware != nullptr) {
        width_ = key.hard_texture != nullptr ? static_cast<int>(key.hard_texture->get_width()) : 0;
        height_ = key.hard_texture != nullptr ? static_cast<int>(key.hard_texture->get_height()) : 0;
        // The rep owns the texture from now on, as it owns those it makes.
        std::unique_ptr<hard::Texture> texture(key.hard_texture);
        // Registration comes before the search, which depends on the pair for this hardware being
        // there. If none matches, the local owner destroys the texture.
        hard::Manager::add_dependent(this);
        for (Pair& pair : get_mutable_pairs()) {
            if (pair.hardware == key.hardware && !pair.data) {
                pair.data = std::move(texture);
                break;
            }
        }
        // The adopted texture's format is not examined, so it is treated as having alpha.
        has_alpha_ = true;
        // Set after registering, because add_hardware clears the flag.
        realised_ = true;
        return;
    }
    picture_ = std::make_unique<pictureformat::PictureLoader>(key.image);
    hard::Manager::add_dependent(this);
}

TextureSimpleRep::~TextureSimpleRep()
{
    hard::Manager::remove_dependent(this);
}

void TextureSimpleRep::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, nullptr);
    realised_ = false;
}

bool TextureSimpleRep::is_reading() const
{
    // No loader also counts as not reading, so the stored size stays available after load drops
    // the loader.
    return picture_ && !picture_->is_ready();
}

int TextureSimpleRep::get_width(bool request)
{
    if (!is_reading())
        return width_;
    if (request)
        realised_ = false;
    return 0;
}

int TextureSimpleRep::get_height(bool request)
{
    if (!is_reading())
        return height_;
    if (request)
        realised_ = false;
    return 0;
}

void TextureSimpleRep::get_hard_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    hard::Texture* texture = find_data(hardware);
    if (texture != nullptr && texture->is_loaded()) {
        slot.texture = texture;
        slot.has_alpha = has_alpha_;
    } else {
        slot.texture = nullptr;
        // The draw goes without a texture this time, and the cleared flag marks the rep for
        // loading.
        realised_ = false;
    }
}

void TextureSimpleRep::load(const TextureDefinition& key)
{
    // A finished load drops its loader, so loading for a later device has to open the picture
    // again.
    if (!picture_)
        picture_ = std::make_unique<pictureformat::PictureLoader>(key.image);
    if (!picture_->is_ready())
        return;
    require_valid(*picture_, "norv::lib3d::material::TextureSimpleRep::load");
    pictureformat::PictureLoader& picture = *picture_;
    has_alpha_ = pictureformat::has_alpha(picture.get_format());
    width_ = picture.get_width(0);
    height_ = picture.get_height(0);
    const int levels = count_mip_levels(picture);
    for (Pair& pair : get_mutable_pairs()) {
        if (!pair.hardware->is_operational())
            continue;
        if (!pair.data)
            pair.data = pair.hardware->create_texture(levels, picture.get_format(), width_, height_);
        if (!pair.data)
            continue;
        hard::Texture& texture = *pair.data;
        // Comes before the loaded check, so textures that are already filled get the wrap as well.
        texture.set_wrap(key.wrap);
        if (texture.is_loaded())
            continue;
        for (int level = 0; level < texture.get_level_count(); ++level) {
            int pitch = 0;
            std::uint8_t* bits = texture.lock(level, pitch);
            // Only this level is skipped: write_level is told which level to write, so the others
            // do not depend on it.
            if (bits == nullptr)
                continue;
            write_level(picture, level, levels, texture.get_format(), bits, pitch);
            texture.unlock(level);
        }
    }
    // Frees the picture data; from here the size comes from the stored fields.
    picture_.reset();
    realised_ = true;
}

} // namespace norv::lib3d::material
