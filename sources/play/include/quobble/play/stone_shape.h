#pragma once
// A static stone of the level's landscape: it never ages, shakes, leaves the
// field or dies, and never links with another stone.

#include "quobble/play/shape.h"

class StoneShape : public Shape {
public:
    StoneShape(physics::World* world, const norv::Atom& name, int number);

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    void OnStep(float) override {}
    bool CanLinkWith(Shape& other) override;
    int GetKind() const override { return StoneKind; }
    // "Green" up to stone 10, "Gray" above.
    norv::String GetColorName() const override;
    float GetLinkOffset() const override { return 13; }
    void SetShaking(bool) override {}
    bool IsOutsideField() override { return false; }
    bool PrepareDeath() override { return false; }
    void PlayDeathAnimation() override {}

    int GetNumber() const { return number_; }

private:
    int number_;
};
