#pragma once
// A button that slides a panel between a closed and an open position,
// fading it in or out and turning the button's icon (the first child of the
// button's node) half a turn. Every click reverses it from wherever it is,
// over the full time.

#include <memory>

#include "norv/core/atom.h"
#include "norv/lib3d/node/node.h"
#include "norv/math/vector3.h"

class BaseAnimation;

namespace game {
class ScreenSite;
}

class RolloutControl {
public:
    static constexpr float Duration = 0.25f;
    static constexpr float OpenAngle = 3.1415f;

    // The panel is found below the root and moved to the closed position.
    // Throws norv::Gluck for a missing button ("MenuScreen::GetButton") or
    // a missing node ("RolloutControl::RolloutControl").
    RolloutControl(game::ScreenSite& site, const norv::Atom& button_name, const norv::Atom& panel_name,
                   const norv::math::Vector3<float>& closed_position, const norv::math::Vector3<float>& open_position);
    // The button's click reaches it no more; the button may be gone already.
    ~RolloutControl();
    RolloutControl(const RolloutControl&) = delete;
    RolloutControl& operator=(const RolloutControl&) = delete;

    void Toggle();
    // Called by the owning screen every frame; a finished animation goes
    // at once, without its finish.
    void Update(float dt);

    bool IsOpen() const { return open_; }
    norv::lib3d::node::Node* GetIcon() const { return icon_; }

private:
    norv::lib3d::node::Node* panel_ = nullptr;
    norv::lib3d::node::Node* button_node_ = nullptr;
    norv::lib3d::node::Node* icon_ = nullptr;
    norv::math::Vector3<float> closed_position_;
    norv::math::Vector3<float> open_position_;
    std::unique_ptr<BaseAnimation> panel_animation_;
    std::unique_ptr<BaseAnimation> icon_animation_;
    bool open_ = false;
    // Read by the click handler, which the button keeps.
    std::shared_ptr<RolloutControl*> self_;
};
