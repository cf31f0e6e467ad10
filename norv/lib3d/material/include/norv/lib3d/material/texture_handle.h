#pragma once
// What sprites and images show: a whole picture, or one frame of an atlas,
// with the mapping of texture coordinates 0..1 into that frame. Atlas frames
// resolve lazily, once the atlas has been read. Main thread only.

#include <memory>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/texture.h"

namespace norv::lib3d::material {

class TextureHandle {
public:
    TextureHandle(const FilesystemString& picture, bool wrap);
    TextureHandle(const FilesystemString& atlas, const Atom& frame);
    TextureHandle(const FilesystemString& atlas, int index);
    TextureHandle(const TextureHandle& other);
    TextureHandle& operator=(const TextureHandle&) = delete;
    ~TextureHandle();

    // A picture handle at once; an atlas handle once its frame resolves
    // (which throws for a frame the atlas lacks).
    bool is_ready();
    // The picture's size (asking for it to be read), or the frame's; 0
    // while unknown.
    int get_width();
    int get_height();
    // Texture coordinates of the frame; x and y unchanged without one. v
    // grows upwards: 0 is the frame's bottom row.
    float map_u(float x);
    float map_v(float y);
    void get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot);
    // Before the frame resolves they only choose it; after, they look it up
    // at once and throw for a frame the atlas lacks.
    void set_frame(const Atom& name);
    void set_frame(int index);

private:
    const AtlasFrame* resolve();

    std::unique_ptr<TextureSimple> texture_;
    std::unique_ptr<TextureAtlas> atlas_;
    const AtlasFrame* frame_ = nullptr;
    Atom frame_name_;
    int frame_index_ = -1;
};

} // namespace norv::lib3d::material
