#pragma once
// The mana bottle: a yellow monster carrying a bottle worth 15 mana, which
// pours into the mana bar when collected.

#include <memory>

#include "quobble/play/character.h"

class BottleShape : public Character {
public:
    BottleShape(physics::World* world, const norv::Atom& name);
    ~BottleShape() override;

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    void OnStep(float dt) override;
    int GetKind() const override { return BottleKind; }
    // A bottle counts as a character too.
    bool IsKind(int kind) const override { return kind == BottleKind || kind == CharacterKind; }
    float GetManaBonus() const override { return 15; }
    // Counts a bottle in the turn record (no removed-shape entry) and hands
    // the bottle to the mana bar.
    void Die(TurnTracker& turns) override;

    norv::lib3d::node::Node* GetBottle() const { return bottle_; }

private:
    norv::lib3d::node::Node* bottle_ = nullptr;
    std::unique_ptr<norv::animate::Animation> bottle_animation_;
};
