#pragma once
// The shared state of one picture used as a cube texture: the picture is one
// face wide and six faces tall, face 0 at its bottom.

#include <memory>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/rep_cache.h"
#include "norv/lib3d/material/texture_definition.h"
#include "norv/lib3d/render_item.h"
#include "norv/pictureformat/picture_loader.h"

namespace norv::lib3d::material {

class TextureReflectionRep : public HardwareDependentObject<hard::Manager, hard::TextureCubic> {
public:
    explicit TextureReflectionRep(const TextureDefinition& key);
    ~TextureReflectionRep() override;

    void add_hardware(hard::Hardware* hardware) override;
    bool is_realised() const { return realised_; }

    // The cube texture once it is filled, else null and the rep is pending.
    hard::TextureCubic* find_loaded(hard::Hardware* hardware);

    // As the simple rep's; a picture whose height is no multiple of 6 throws
    // norv::GluckBadResource "pl->get_height() is not multiply of 6".
    void load(const TextureDefinition& key);

private:
    bool realised_ = true;
    std::unique_ptr<pictureformat::PictureLoader> picture_;
};

using ReflectionRepCache = RepCache<TextureDefinition, TextureReflectionRep>;

} // namespace norv::lib3d::material
