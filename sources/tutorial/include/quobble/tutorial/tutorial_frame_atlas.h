#pragma once
// The sizes of the hint box's frame pieces and arrows, read from the frame
// atlas's description ("Frame" elements with "Name", "Width" and "Height")
// the first time a box is made, and kept for the rest of the run.

#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/vector2.h"

class TutorialFrameAtlas {
public:
    // Throws norv::GluckBadResource naming the atlas when it is missing, is
    // not a document, or a frame's width or height does not read, is not
    // finite or is negative.
    explicit TutorialFrameAtlas(const norv::FilesystemString& name);

    // The run's table, read on first use; a read that failed is tried again
    // at the next use.
    static const TutorialFrameAtlas& Get();
    // Forgets the run's table, so that the next use reads the atlas again.
    static void Reset();

    // The first frame of that exact name; (0, 0) when there is none.
    norv::math::Vector2<float> GetSize(const norv::String& name) const;
    // The size of "cornerLB", which every corner shares.
    norv::math::Vector2<float> GetCornerSize() const;

    static const char* const file_name;

private:
    struct Frame {
        norv::String name;
        norv::math::Vector2<float> size;
    };

    std::vector<Frame> frames_;
};
