#pragma once
// Runs several animations side by side on one node; it is finished when all
// of them are (or the node is gone).

#include <memory>
#include <vector>

#include "quobble/kit/node_animation.h"

class ParallelAnimation : public NodeAnimation {
public:
    explicit ParallelAnimation(norv::lib3d::node::Node* node, bool delete_node = false);

    // A node-bound child is given this animation's node, unless it keeps
    // its own (a cross-fade drives two nodes side by side).
    void Add(std::unique_ptr<BaseAnimation> child, bool keep_target = false);

    void Apply(float progress) override;
    // Starts every child.
    void Start() override;
    // Moves on every child not yet finished; a child that finishes in this
    // step gets its own finish (a fade out hides its node) there and then.
    void Update(float dt) override;
    bool IsFinished() const override;

private:
    std::vector<std::unique_ptr<BaseAnimation>> children_;
};
