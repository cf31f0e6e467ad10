#pragma once
// The "Slider" control: a horizontal track (its hit rectangle) with a value
// from 0 at the left end to 1 at the right end.

#include "game/controls/standalone_control.h"
#include "game/signal.h"

namespace norv::lib3d::node {
class Sprite;
}

namespace game::controls {

class Slider : public StandaloneControl {
public:
    static const norv::Atom& TypeName();
    const norv::Atom& GetTypeName() const override { return TypeName(); }

    // Takes the track from the hit rectangle; once the pointer has touched
    // the slider, shows the fill sprite up to the value.
    void Update(double dt) override;

    void SetFillSprite(norv::lib3d::node::Sprite* sprite) { fill_ = sprite; }

    float GetValue() const { return value_; }
    const Position& GetKnob() const { return knob_; }

    void OnPointerAction(const Position& position) override;
    // Press and release are emitted disabled too; the value only enabled.
    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnMove(const Position& position) override;

    Signal<void(Control*)> Press;
    Signal<void(Control*)> Release;
    Signal<void(Control*)> ReleasedWhileEnabled;
    Signal<void(Control*)> Move;
    Signal<void(Control*, float)> ValueChanged;

private:
    // The knob goes to x, kept on the track; a track of no width reads 0.
    void Follow(float x);
    void ReadTrack();

    float track_left_ = 0.0f;
    float track_bottom_ = 0.0f;
    float track_width_ = 0.0f;
    float track_height_ = 0.0f;
    Position knob_;
    float value_ = 0.0f;
    norv::lib3d::node::Sprite* fill_ = nullptr;
};

} // namespace game::controls
