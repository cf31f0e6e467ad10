#pragma once
// A grey rock the cannons shoot: it links like anything else but never
// belongs to a chain; lightning and bombs break it.

#include "quobble/play/shape.h"

class RockShape : public Shape {
public:
    RockShape(physics::World* world, const norv::Atom& name);

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    int GetKind() const override { return RockKind; }
    norv::String GetColorName() const override { return "Gray"; }
    float GetLinkOffset() const override { return -5; }
    // Tells the achievements of a rock that sank, then removes the links.
    bool PrepareDeath() override;
    // The merge death without the monsters' extra depth.
    void PlayDeathAnimation() override;
};
