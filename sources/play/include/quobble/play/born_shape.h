#pragma once
// The starred monster, born from a long chain or placed by the level file.
// Collected it flies into the monsters bar; lost (not collected) it may end
// a night level.

#include "quobble/play/character.h"

class BornShape : public Character {
public:
    BornShape(physics::World* world, const norv::Atom& name, int colour_index);

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    int GetKind() const override { return BornKind; }
    bool IsKind(int kind) const override { return kind == BornKind || kind == CharacterKind; }
    float GetLinkOffset() const override { return 18; }
    // Its creature animation keeps its own speed.
    void SetGroupReady(bool) override {}
    void Die(TurnTracker& turns) override;
    // The losses of a monster that dies uncollected, then the links.
    bool PrepareDeath() override;
    void PlayDeathAnimation() override;

    bool IsCollected() const { return collected_; }

private:
    bool collected_ = false;
};
