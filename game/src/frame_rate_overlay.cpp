#include "game/frame_rate_overlay.h"

#include <string>

#include "norv/lib3d/node/text.h"

namespace game {

namespace {

// The count is written when the time is within the slack of a second or
// beyond it: a frame that ends a hair early still closes the second.
constexpr double period = 1.0;
constexpr double slack = 0.01;

} // namespace

FrameRateOverlay::FrameRateOverlay(norv::lib3d::node::Text& fps, norv::lib3d::node::Node& camera)
    : fps_(fps), camera_(camera)
{
}

void FrameRateOverlay::Render(norv::lib3d::hard::Hardware& hardware, norv::lib3d::RenderContext& context)
{
    ++frames_;
    if (seconds_ >= period - slack) {
        fps_.set_text(norv::String(std::to_string(frames_).c_str()), false);
        seconds_ = 0;
        frames_ = 0;
    }
    fps_.get_root()->render_to_list(&hardware, context);
}

} // namespace game
