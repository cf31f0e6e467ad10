#pragma once
// A block nothing removes: it never shakes, is never outside and refuses
// every death.

#include "quobble/play/shape.h"

class IndestructibleShape : public Shape {
public:
    IndestructibleShape(physics::World* world, const norv::Atom& name);

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    int GetKind() const override { return IndestructibleKind; }
    norv::String GetColorName() const override { return "Gray"; }
    float GetLinkOffset() const override { return 3; }
    void SetShaking(bool) override {}
    bool IsOutsideField() override { return false; }
    bool PrepareDeath() override { return false; }
    void PlayDeathAnimation() override {}
};
