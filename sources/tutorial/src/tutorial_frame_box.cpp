/*
 * Finds the click box of a hint scene: the node named "Frame" gives its size, and its lower-left
 * corner piece the world position. Without a built frame there is no box.
 */
#include "quobble/tutorial/tutorial_frame_box.h"

#include "quobble/tutorial/tutorial_node.h"

std::optional<game::controls::SetRect> FindFrameBox(norv::lib3d::node::Node* scene)
{
    const auto* frame = dynamic_cast<const TutorialNode*>(scene->find_node(norv::Atom("Frame"), true));
    norv::lib3d::node::Node* origin = frame != nullptr ? frame->GetBoxOrigin() : nullptr;
    if (origin == nullptr)
        return std::nullopt;
    const norv::math::Vector3<float> at = origin->get_world_position();
    return game::controls::SetRect{at.x, at.y, frame->GetWidth(), frame->GetHeight()};
}
