/*
 * Builds a cube texture for each hardware from one picture with the faces stacked from top to
 * bottom. The rep is registered with hard::Manager for its whole life and keeps one pair of
 * hardware and cube per device. A new device or a failed lookup clears realised_, and load sets it
 * again after a full pass. Load may have to be called repeatedly, since it returns early while the
 * picture is being read.
 */
#include "norv/lib3d/material/texture_reflection_rep.h"

#include "norv/core/gluck.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "upload.h"

namespace norv::lib3d::material {

TextureReflectionRep::TextureReflectionRep(const TextureDefinition&)
{
    hard::Manager::add_dependent(this);
}

TextureReflectionRep::~TextureReflectionRep()
{
    // Undoes the constructor's registration, so the manager is not left with a dangling pointer.
    hard::Manager::remove_dependent(this);
}

void TextureReflectionRep::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, nullptr);
    realised_ = false;
}

hard::TextureCubic* TextureReflectionRep::find_loaded(hard::Hardware* hardware)
{
    hard::TextureCubic* texture = find_data(hardware);
    if (texture != nullptr && texture->is_loaded())
        return texture;
    realised_ = false;
    return nullptr;
}

void TextureReflectionRep::load(const TextureDefinition& key)
{
    constexpr const char* where = "norv::lib3d::material::TextureReflectionRep::load";
    if (!picture_)
        picture_ = std::make_unique<pictureformat::PictureLoader>(key.image);
    // The loader is kept and realised_ is not set, so a later call picks up here.
    if (!picture_->is_ready())
        return;
    require_valid(*picture_, where);
    pictureformat::PictureLoader& picture = *picture_;
    // The faces share the height equally: 384 rows give 64 per face, while 100 rows are refused.
    if (picture.get_height(0) % hard::TextureCubic::face_count != 0)
        throw GluckBadResource(where, "pl->get_height() is not multiply of 6", key.image);
    const int levels = count_mip_levels(picture);
    for (Pair& pair : get_mutable_pairs()) {
        if (!pair.hardware->is_operational())
            continue;
        if (!pair.data) {
            pair.data = pair.hardware->create_texture_cubic(levels, picture.get_format(), picture.get_width(0),
                                                            picture.get_height(0) / hard::TextureCubic::face_count);
        }
        if (!pair.data || pair.data->is_loaded())
            continue;
        hard::TextureCubic& cube = *pair.data;
        for (int level = 0; level < levels; ++level) {
            // Rewinds to the start of this level; the faces then consume its scanlines one after
            // another.
            picture.reset(cube.get_format(), level);
            const int face_rows = picture.get_height(level) / hard::TextureCubic::face_count;
            for (int face = 0; face < hard::TextureCubic::face_count; ++face) {
                int pitch = 0;
                std::uint8_t* bits = cube.lock(level, face, pitch);
                // Leaves the whole level: skipping just this face would hand its unread rows to
                // the next one.
                if (bits == nullptr)
                    break;
                // Advances by the locked pitch, which may be larger than a row of pixels.
                for (int y = 0; y < face_rows; ++y, bits += pitch)
                    picture.unpack_scanline(bits);
                cube.unlock(level, face);
            }
        }
    }
    picture_.reset();
    realised_ = true;
}

} // namespace norv::lib3d::material
