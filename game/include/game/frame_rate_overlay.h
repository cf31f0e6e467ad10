#pragma once
// The debug frame-rate overlay: the frames drawn in about the last second,
// written into the debug scene's "FPS" text and drawn over every screen.
// The root adds each frame's seconds; each screen render counts one frame.
// The nodes belong to the game definition's debug scene, which outlives
// the root that holds the overlay.

namespace norv::lib3d {
class RenderContext;
namespace hard {
class Hardware;
}
namespace node {
class Node;
class Text;
} // namespace node
} // namespace norv::lib3d

namespace game {

class FrameRateOverlay {
public:
    FrameRateOverlay(norv::lib3d::node::Text& fps, norv::lib3d::node::Node& camera);

    void AddTime(double seconds) { seconds_ += seconds; }
    // Counts the frame; once about a second has gone, writes the count into
    // the "FPS" text and starts again from zero. Then adds the whole scene
    // of the "FPS" node to the context.
    void Render(norv::lib3d::hard::Hardware& hardware, norv::lib3d::RenderContext& context);

    double GetSeconds() const { return seconds_; }
    int GetFrames() const { return frames_; }
    norv::lib3d::node::Text& GetText() const { return fps_; }
    norv::lib3d::node::Node& GetCamera() const { return camera_; }

private:
    double seconds_ = 0;
    int frames_ = 0;
    norv::lib3d::node::Text& fps_;
    norv::lib3d::node::Node& camera_;
};

} // namespace game
