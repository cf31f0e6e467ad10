#pragma once
// One bolt of the lightning, on a sprite of its own ("Lightning Element"):
// it grows from its target back towards its source while it plays
// "shapes/lightning.anim", following both while they live, and deals with
// the target once, 70 % of the way through.

#include <memory>

#include "norv/animate/animation.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/kit/node_animation.h"
#include "quobble/play/lightning_arcs.h"

class LightningChain;

class LightningBolt : public NodeAnimation {
public:
    // Progress past which the target is dealt with.
    static constexpr float StrikeProgress = 0.7f;
    // The bolt picture's length at scale 1, in pixels.
    static constexpr float PictureLength = 115;

    // The sprite is made under layer; the sprite dies with the bolt.
    LightningBolt(norv::lib3d::node::Node* layer, const LightningArcs::End& source, const LightningArcs::End& target,
                  LightningChain& chain);
    ~LightningBolt() override;

    // Places, turns and grows the sprite; at StrikeProgress the target's
    // chain is collected (a monster) or it dies (anything else). A bolt of
    // no length strikes at its first update.
    void Apply(float progress) override;

    bool HasStruck() const { return struck_; }
    float GetFullLength() const { return full_length_; }
    norv::lib3d::node::Sprite* GetSprite() const { return static_cast<norv::lib3d::node::Sprite*>(GetNode()); }

private:
    LightningBolt(norv::lib3d::node::Node* layer, std::unique_ptr<norv::animate::Animation> animation,
                  const LightningArcs::End& source, const LightningArcs::End& target, LightningChain& chain);

    // Follows the ends that still live.
    void Follow();
    void Strike();

    std::unique_ptr<norv::animate::Animation> animation_;
    LightningArcs::End source_;
    LightningArcs::End target_;
    float full_length_;
    float last_progress_ = 0;
    bool struck_ = false;
    LightningChain& chain_;
};
