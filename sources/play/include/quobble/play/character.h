#pragma once
// The coloured monster and the base of every monster kind: its picture
// (the "normal" look, or the "monster" look of the starred monster), its
// creature animation, its group (the chain length every member shares) and
// its collection.

#include <memory>

#include "norv/animate/animation.h"
#include "quobble/play/shape.h"

class TurnTracker;

class Character : public Shape {
public:
    static constexpr int ColourCount = 5;
    // The cannons' bonus colour.
    static constexpr int BonusColour = 4;

    Character(physics::World* world, const norv::Atom& name, int colour_index);
    ~Character() override;

    // "Red", "Yellow", "Blue", "Purple", "Orange"; empty outside 0 to 4.
    static norv::String ColourName(int colour_index);
    // "red", "yellow", ... as in file names; empty outside 0 to 4.
    static norv::String ColourWord(int colour_index);

    // physics::Node: the monster picture; false (no picture) for a colour
    // outside 0 to 4.
    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    // The creature animation, then the shape's step.
    void OnStep(float dt) override;

    // Recomputes the chain and hands its length to every member.
    void OnLinksChanged() override;
    int GetKind() const override { return CharacterKind; }
    int GetChainLength() const override { return chain_length_; }
    norv::String GetColorName() const override { return ColourName(colour_index_); }
    float GetLinkOffset() const override { return 10; }
    int GetColourIndex() const override { return colour_index_; }

    // Counts a monster collected high above the field, then removes the
    // links.
    bool PrepareDeath() override;
    // Flies into the merge target when there is one, else the plain death.
    void PlayDeathAnimation() override;

    virtual float GetManaBonus() const { return 0; }
    // The creature animation runs (speed 1000) only in a chain long enough
    // to collect.
    virtual void SetGroupReady(bool ready);
    // Collection by a tap, lightning or the win: leaves its entry in the
    // current turn record and dies.
    virtual void Die(TurnTracker& turns);
    virtual bool IsFrozen() const { return false; }
    virtual bool IsBubble() const { return false; }

    void SetChainLength(int length) { chain_length_ = length; }
    norv::animate::Animation* GetCreatureAnimation() const { return creature_animation_.get(); }

protected:
    // The "monster" look of the starred monster instead of "normal".
    Character(physics::World* world, const norv::Atom& name, int colour_index, bool monster_look);

    // Step 2 of a collection: unless dying, PrepareDeath, then the death.
    void DieNow();
    // The merge death: a duplicate follows the target for 0.5 s while it
    // plays "monsters/reborn.anim"; extra_depth is added to the offset's z.
    void PlayMergeDeath(float extra_depth);

private:
    int colour_index_;
    bool monster_look_;
    int chain_length_ = 0;
    std::unique_ptr<norv::animate::Animation> creature_animation_;
};
