#pragma once
// The "PanArea" control: a drag moves a node the game gives it up and down.
// While panning it rises to layer 100, so no other control is hit.

#include "game/controls/standalone_control.h"
#include "game/signal.h"

namespace norv::lib3d::node {
class Node;
}

namespace game::controls {

class PanArea : public StandaloneControl {
public:
    static constexpr int panning_layer = 100;
    static constexpr float max_pan = 1000000.0f;
    static constexpr float min_pan = -1000000.0f;

    static const norv::Atom& TypeName();
    const norv::Atom& GetTypeName() const override { return TypeName(); }

    // No following of a linked node.
    void Update(double dt) override;

    void SetPannedNode(norv::lib3d::node::Node* node) { node_ = node; }
    float GetAccumulated() const { return accumulated_; }
    bool IsPanning() const { return panning_; }

    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnMove(const Position& position) override;

    Signal<void(PanArea*, float)> Panned;

private:
    // Cut so that the accumulated pan stays within the limits.
    void Pan(float dy);

    norv::lib3d::node::Node* node_ = nullptr;
    Position last_;
    float accumulated_ = 0.0f;
    int saved_layer_ = 0;
    bool panning_ = false;
};

} // namespace game::controls
