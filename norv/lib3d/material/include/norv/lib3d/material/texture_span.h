#pragma once
// A flip-book picture holding its frames side by side: the frame list (the
// picture and one rep per frame) and the frame reps (one device texture per
// frame) are shared through caches and filled by the application's
// realisation pumps; the frames share the one picture while they need it.

#include <memory>
#include <vector>

#include "norv/core/filesystem_string.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/rep_cache.h"
#include "norv/lib3d/material/texture.h"
#include "norv/pictureformat/picture_loader.h"

namespace norv::lib3d::material {

class TextureSequenceFrames;

// A frame list: {picture, first frame, last frame, frames in file}; one
// frame: {picture, frame, frames in file, 0, its list}.
struct SequenceKey {
    FilesystemString image;
    int a = 0;
    int b = 0;
    int c = 0;
    TextureSequenceFrames* list = nullptr;
};

bool operator<(const SequenceKey& x, const SequenceKey& y);

class TextureSequenceFrameRep : public HardwareDependentObject<hard::Manager, hard::Texture> {
public:
    explicit TextureSequenceFrameRep(const SequenceKey& key);
    ~TextureSequenceFrameRep() override;

    void add_hardware(hard::Hardware* hardware) override;
    bool is_realised() const { return realised_; }
    void set_pending() { realised_ = false; }
    bool has_alpha() const { return has_alpha_; }

    // Pump 7: fills the frame's texture on every operational device from
    // its strip of the shared picture.
    void load(const SequenceKey& key);

private:
    bool realised_ = true;
    pictureformat::PictureLoader* picture_ = nullptr;
    bool has_alpha_ = false;
};

using FrameRepCache = RepCache<SequenceKey, TextureSequenceFrameRep>;

class TextureSequenceFrames {
public:
    explicit TextureSequenceFrames(const SequenceKey& key);
    ~TextureSequenceFrames();

    bool is_realised() const { return realised_; }
    // Pump 6: once the picture is ready, makes a frame rep per frame.
    void load(const SequenceKey& key);

    int get_frame_count() const { return static_cast<int>(frames_.size()); }
    TextureSequenceFrameRep& get_frame(int frame) const { return frames_[frame]->get_rep(); }

    // The shared picture for one more frame (read again when none is held),
    // and its return; the last return deletes it once no frame waits.
    pictureformat::PictureLoader* take_picture();
    void give_back_picture();

private:
    std::vector<std::unique_ptr<RepReference<FrameRepCache>>> frames_;
    bool realised_ = false;
    FilesystemString image_;
    std::unique_ptr<pictureformat::PictureLoader> picture_;
    int picture_users_ = 0;
};

using FrameListCache = RepCache<SequenceKey, TextureSequenceFrames>;

// The texture of a span sequence: the frame list and the frame to show.
class TextureSpan : public Texture {
public:
    explicit TextureSpan(const SequenceKey& key);

    std::unique_ptr<Texture> clone() const override;
    // The current frame's texture once it is filled; otherwise that frame
    // becomes pending and the slot is left as it was.
    void get_hard_texture(hard::Hardware* hardware, TextureSlot& slot) override;

    void set_frame(int frame) { frame_ = frame; }
    const TextureSequenceFrames& get_frames() const { return reference_.get_rep(); }

private:
    RepReference<FrameListCache> reference_;
    int frame_ = 0;
};

} // namespace norv::lib3d::material
