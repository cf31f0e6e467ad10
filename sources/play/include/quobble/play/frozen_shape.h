#pragma once
// A monster in one or two layers of ice: static, each accepted hit melts a
// layer (and its links), the last layer goes with the monster; a won level
// thaws it so the next hit kills it.

#include <vector>

#include "quobble/play/character.h"

class FrozenShape : public Character {
public:
    FrozenShape(physics::World* world, const norv::Atom& name, int colour_index, int layers);
    ~FrozenShape() override;

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    // Only once fewer than two layers are left.
    bool CountsInChain() const override;
    // Never with another frozen monster.
    bool CanLinkWith(Shape& other) override;
    void OnLevelFinished() override { thaw_ = true; }
    bool IsOutsideField() override { return false; }
    // Melts a layer and answers false while two or more are left.
    bool PrepareDeath() override;
    bool IsFrozen() const override { return true; }

    int GetLayers() const { return layers_; }
    int GetIceLeft() const { return static_cast<int>(ice_.size()); }
    bool IsThawing() const { return thaw_; }

private:
    std::vector<norv::lib3d::node::Node*> ice_;
    int layers_;
    bool thaw_ = false;
};
