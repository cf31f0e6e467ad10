#pragma once
// The shared state of one picture used as a 2-D texture: its size, whether
// it has alpha, and one device texture per graphics device, filled lazily by
// the application's realisation pump (load) once the picture's files have
// arrived. A lost or new device makes it pending again.

#include <memory>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/rep_cache.h"
#include "norv/lib3d/material/texture_definition.h"
#include "norv/lib3d/render_item.h"
#include "norv/pictureformat/picture_loader.h"

namespace norv::lib3d::material {

// How many leading frames form an exact mip chain of frame 0.
int count_mip_levels(const pictureformat::PictureLoader& picture);

class TextureSimpleRep : public HardwareDependentObject<hard::Manager, hard::Texture> {
public:
    // A key with a device texture uses it as it is; any other key starts
    // reading its picture.
    explicit TextureSimpleRep(const TextureDefinition& key);
    ~TextureSimpleRep() override;

    void add_hardware(hard::Hardware* hardware) override;

    // While the picture is still being read: 0, and with request the rep
    // becomes pending.
    int get_width(bool request);
    int get_height(bool request);
    bool has_alpha() const { return has_alpha_; }
    bool is_realised() const { return realised_; }

    // The device's texture into the slot once it is filled; otherwise a null
    // texture, and the rep becomes pending. norv::Gluck "Data not found" for
    // a device the rep does not know.
    void get_hard_texture(hard::Hardware* hardware, TextureSlot& slot);

    // The realisation entry point: fills every operational device's texture
    // once the picture is ready. A picture that is not valid throws
    // norv::GluckBadResource "pl is not valid" naming it.
    void load(const TextureDefinition& key);

private:
    bool is_reading() const;

    bool realised_ = true;
    std::unique_ptr<pictureformat::PictureLoader> picture_;
    bool has_alpha_ = false;
    int width_ = 0;
    int height_ = 0;
};

using SimpleRepCache = RepCache<TextureDefinition, TextureSimpleRep>;

} // namespace norv::lib3d::material
