#pragma once
// A monster in one or two soap bubbles: it rises (gravity scale minus the
// bubble count) and its bubbles follow it.

#include <vector>

#include "quobble/play/character.h"

class BubbleShape : public Character {
public:
    BubbleShape(physics::World* world, const norv::Atom& name, int colour_index, float bubble_count);
    ~BubbleShape() override;

    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    void OnStep(float dt) override;
    bool IsBubble() const override { return true; }

    float GetBubbleCount() const { return bubble_count_; }
    const std::vector<norv::lib3d::node::Node*>& GetBubbles() const { return bubbles_; }

private:
    std::vector<norv::lib3d::node::Node*> bubbles_;
    float bubble_count_;
};
