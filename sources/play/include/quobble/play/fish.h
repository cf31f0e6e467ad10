#pragma once
// A fish crossing the field in front of the shapes: it swims straight
// across (levels of type "water") or jumps in arcs (all others), and eats
// what comes near its mouth. The level makes one at some turn ends, deletes
// it once it is gone or tapped.

#include <list>
#include <memory>

#include "norv/animate/animation.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/math/vector2.h"

class Level;
class Shape;

class Fish {
public:
    // Modes.
    static constexpr int Swimming = 0;
    static constexpr int Jumping = 1;
    // Reference pixels from the mouth: what is nearer is eaten; a starred
    // monster nearer than the second (unscaled) makes the fish hungry.
    static constexpr float EatingReach = 80;
    static constexpr float HungryReach = 120;
    static constexpr float Depth = 20;

    // Draws its height, speed and direction (and a jumper's arc) from the
    // engine's generator; the sprite "Fish" goes under the root.
    Fish(std::list<Shape*>& shapes, Level& level, norv::lib3d::node::Node* root, int mode);
    ~Fish();
    Fish(const Fish&) = delete;
    Fish& operator=(const Fish&) = delete;

    void Update(float dt);
    // Past the far side of the screen, in the direction it moves.
    bool IsGone() const;

    int GetMode() const { return mode_; }
    bool MovesRight() const { return speed_ > 0; }
    // Field pixels per second, signed.
    float GetSpeed() const { return speed_; }
    float GetPhase() const { return phase_; }
    float GetLift() const { return lift_; }
    norv::math::Vector2<float> GetPosition() const;
    // The mouth as the last update placed it, from the fish's position.
    const norv::math::Vector2<float>& GetMouthOffset() const { return mouth_; }
    norv::lib3d::node::Sprite* GetSprite() const { return sprite_; }

private:
    void Move(float dt);
    void Eat();

    Level& level_;
    norv::lib3d::node::Sprite* sprite_;
    std::unique_ptr<norv::animate::Animation> animation_;
    std::list<Shape*>& shapes_;
    float speed_ = 0;
    float phase_ = 0;
    float lift_ = 0;
    int mode_;
    norv::math::Vector2<float> mouth_{0, 0};
};
