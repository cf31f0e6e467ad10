#pragma once
// An animation of a scene node. The node is watched: once it dies the
// animation writes nothing more and is finished at the next check. With the
// delete-node flag the node dies with the animation.

#include "norv/core/trackable.h"
#include "norv/lib3d/node/node.h"
#include "quobble/kit/base_animation.h"

class NodeAnimation : public BaseAnimation {
public:
    NodeAnimation(norv::lib3d::node::Node* node, float duration, bool delete_node);
    // Duration 1.
    NodeAnimation(norv::lib3d::node::Node* node, bool delete_node);
    ~NodeAnimation() override;

    // The node, or null once it is gone.
    const void* GetTarget() const override;
    bool IsFinished() const override;
    bool IsNodeBound() const override;
    virtual void SetTarget(norv::lib3d::node::Node* node);

    // The node, or null once it is gone.
    norv::lib3d::node::Node* GetNode() const { return static_cast<norv::lib3d::node::Node*>(node_.get()); }

private:
    norv::TrackingPointer node_;
    bool delete_node_;
};
