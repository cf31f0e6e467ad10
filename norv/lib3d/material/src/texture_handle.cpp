/*
 * Presents a plain picture or one frame of an atlas through the same calls for size, coordinates
 * and hardware texture. Atlas frames are found late: the queries go through resolve(), which keeps
 * the frame pointer once the atlas rep is realised. Until then an atlas handle reports size 0 and
 * passes coordinates through unchanged.
 */
#include "norv/lib3d/material/texture_handle.h"

namespace norv::lib3d::material {

TextureHandle::TextureHandle(const FilesystemString& picture, bool wrap)
    : texture_(std::make_unique<TextureSimple>(Atom(), TextureDefinition(picture, wrap)))
{
}

TextureHandle::TextureHandle(const FilesystemString& atlas, const Atom& frame)
    : atlas_(std::make_unique<TextureAtlas>(atlas)), frame_name_(frame)
{
}

TextureHandle::TextureHandle(const FilesystemString& atlas, int index)
    : atlas_(std::make_unique<TextureAtlas>(atlas)), frame_index_(index)
{
}

// The texture and atlas get objects of their own, but the resolved frame pointer is copied as it
// stands, so it relies on the cloned atlas referring to the same rep.
TextureHandle::TextureHandle(const TextureHandle& other)
    : frame_(other.frame_), frame_name_(other.frame_name_), frame_index_(other.frame_index_)
{
    if (other.texture_)
        texture_ = std::make_unique<TextureSimple>(Atom(), other.texture_->get_key());
    if (other.atlas_)
        atlas_ = other.atlas_->clone();
}

TextureHandle::~TextureHandle() = default;

const AtlasFrame* TextureHandle::resolve()
{
    if (frame_ != nullptr || !atlas_)
        return frame_;
    const TextureAtlasRep& rep = atlas_->get_rep();
    if (!rep.is_realised())
        return nullptr;
    // An index of 0 or more takes precedence over the name. A lookup that finds nothing leaves the
    // pointer null, so the next call tries again.
    frame_ = frame_index_ >= 0 ? rep.GetFrame(frame_index_) : rep.GetFrame(frame_name_);
    return frame_;
}

bool TextureHandle::is_ready()
{
    if (texture_)
        return true;
    return resolve() != nullptr;
}

int TextureHandle::get_width()
{
    // Passing true also asks for a load if the picture is still being read; the width is 0
    // meanwhile.
    if (texture_)
        return texture_->get_rep().get_width(true);
    const AtlasFrame* frame = resolve();
    return frame != nullptr ? frame->Width : 0;
}

int TextureHandle::get_height()
{
    if (texture_)
        return texture_->get_rep().get_height(true);
    const AtlasFrame* frame = resolve();
    return frame != nullptr ? frame->Height : 0;
}

float TextureHandle::map_u(float x)
{
    const AtlasFrame* frame = resolve();
    if (frame == nullptr)
        return x;
    const float width = static_cast<float>(atlas_->get_rep().get_picture_width(false));
    // Maps 0 and 1 to the centres of the first and last texel, which keeps filtering off the
    // neighbouring frames. With X 10, Width 4 and an atlas 64 wide, they give 10.5/64 and 13.5/64.
    return (x * static_cast<float>(frame->Width - 1) + static_cast<float>(frame->X) + 0.5f) / width;
}

float TextureHandle::map_v(float y)
{
    const AtlasFrame* frame = resolve();
    if (frame == nullptr)
        return y;
    const float height = static_cast<float>(atlas_->get_rep().get_picture_height(false));
    // Y counts down from the top while v counts up from the bottom. With Y 10, Height 4 and an
    // atlas 64 high, 0 gives 50.5/64 and 1 gives 53.5/64.
    return (height - static_cast<float>(frame->Y) - static_cast<float>(frame->Height) + 1.0f +
            y * static_cast<float>(frame->Height - 1) - 0.5f) /
           height;
}

void TextureHandle::get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    if (resolve() != nullptr) {
        TextureSimple* picture = atlas_->get_rep().get_texture();
        if (picture != nullptr)
            picture->get_rep().get_hard_texture(hardware, slot);
        return;
    }
    if (texture_)
        texture_->get_hard_texture(hardware, slot);
}

void TextureHandle::set_frame(const Atom& name)
{
    // Without a resolved frame the choice is only stored for resolve(). A resolved frame implies
    // an atlas, so below it can be searched at once.
    if (frame_ == nullptr) {
        frame_name_ = name;
        return;
    }
    frame_ = atlas_->get_rep().GetFrame(name);
}

void TextureHandle::set_frame(int index)
{
    if (frame_ == nullptr) {
        frame_index_ = index;
        return;
    }
    frame_ = atlas_->get_rep().GetFrame(index);
}

} // namespace norv::lib3d::material
