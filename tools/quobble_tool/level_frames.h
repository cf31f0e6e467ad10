#pragma once
// Frames of a "quobble-tool level" run drawn on the game's graphics device,
// off screen, through the camera of "data/default.camera", and written as
// PNG files.

#include <string>

#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/root_node.h"
#include "offscreen_device.h"

namespace quobble_tool {

class LevelFrames {
public:
    // A device drawing the game field's size; the folder is made when it
    // can be (one that cannot fails at the first frame, naming the file).
    LevelFrames(int every, std::string folder);

    // Puts the camera under the scene's root. Throws norv::GluckBadResource
    // naming the camera file when it does not load.
    void Watch(norv::lib3d::node::RootNode& root);
    // Every K-th frame becomes DIR/frame-NNNNNN.png.
    void AfterFrame(int frame);

private:
    int every_;
    std::string folder_;
    OffscreenDevice device_;
    norv::lib3d::node::Camera* camera_ = nullptr;
};

} // namespace quobble_tool
