#pragma once
// The top of a scene. It renders its children under the identity and keeps
// the list of the cameras in its tree, which cameras join when they are made
// and leave when they die.

#include <vector>

#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class Camera;

class RootNode : public Node {
public:
    explicit RootNode(const Atom& name);
    // The children go while the node is still a root, so that dying cameras
    // find it.
    ~RootNode() override;

    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    Node* get_root() override { return this; }
    void accept(NodeVisitor& visitor) override;

    // In creation order.
    const std::vector<Camera*>& get_cameras() const { return cameras_; }
    void add_camera(Camera* camera) { cameras_.push_back(camera); }
    void remove_camera(Camera* camera);

private:
    std::vector<Camera*> cameras_;
};

} // namespace norv::lib3d::node
