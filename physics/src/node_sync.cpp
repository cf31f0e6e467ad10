// Bodies and their scene nodes follow each other; contacts are read back.

#include <cmath>

#include <box2d/box2d.h>

#include "norv/lib3d/node/node.h"
#include "physics/node.h"
#include "physics/world.h"

namespace physics {

// Acts only for attached nodes, where the scene node leads and the body follows. SyncToSceneNode
// covers the opposite direction, so the two never drive the same node at once.
void Node::SyncFromSceneNode()
{
    norv::lib3d::node::Node* scene_node = GetSceneNode();
    if (!attached_ || scene_node == nullptr || body_ == nullptr)
        return;
    // World values are read because Box2D knows no parents; depth and the x and y rotations have
    // no counterpart in the body and are ignored.
    const norv::math::Vector3<float> position = scene_node->get_world_position();
    const norv::math::Vector3<float> rotation = scene_node->get_world_rotation();
    const float pixels = world_->GetPixelsInMeter();
    const b2Vec2 at(position.x / pixels, position.y / pixels);
    // A scene node driven somewhere unreal leaves its body where it was.
    if (at.IsValid() && b2IsValid(rotation.z))
        body_->SetTransform(at, rotation.z);
    RefreshContacts();
}

void Node::SyncToSceneNode()
{
    norv::lib3d::node::Node* scene_node = GetSceneNode();
    if (attached_ && scene_node != nullptr)
        return;
    if (scene_node != nullptr && body_ != nullptr) {
        const b2Transform& transform = body_->GetTransform();
        // The angle is rebuilt from sine and cosine, so it lies between -pi and pi: a body turned
        // by 3 pi / 2 gives -pi / 2, and full turns are lost.
        const float angle = std::atan2(transform.q.s, transform.q.c);
        const float pixels = world_->GetPixelsInMeter();
        pixel_position_ = {transform.p.x * pixels, transform.p.y * pixels};
        // The scene node gets whole pixels, cut towards zero, while pixel_position_ keeps the
        // fraction: 10.7 becomes 10 and -10.7 becomes -10.
        const float x = std::trunc(pixel_position_.x);
        const float y = std::trunc(pixel_position_.y);
        // The setters below take whole vectors, and the body supplies only x, y and the z
        // rotation.
        const norv::math::Vector3<float> local = scene_node->get_position();
        const norv::math::Vector3<float> rotation = scene_node->get_rotation();
        if (world_frame_) {
            scene_node->set_world_position({x, y, local.z});
            scene_node->set_world_rotation({rotation.x, rotation.y, angle});
        } else {
            scene_node->set_position({x, y, local.z});
            scene_node->set_rotation({rotation.x, rotation.y, angle});
        }
    }
    // Box2D's contacts change in a step and when a body goes (whose records
    // must go with it); few bodies have theirs read at all.
    RefreshContactsLater();
}

// Rebuilds the list only if it was marked stale. The reference is to the node's own vector, so a
// later refresh changes what the caller sees and invalidates iterators into it.
const std::vector<ContactRecord>& Node::GetContacts()
{
    if (contacts_stale_)
        RefreshContacts();
    return contacts_;
}

void Node::RefreshContacts()
{
    // Cleared before the early return, so a node without a body answers with an empty list and
    // does not rebuild it on each call.
    contacts_stale_ = false;
    contacts_.clear();
    if (body_ == nullptr)
        return;
    const float pixels = world_->GetPixelsInMeter();
    for (b2ContactEdge* edge = body_->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        const bool touching = contact->IsTouching();
        Node* other = FromBody(edge->other);
        const int count = contact->GetManifold()->pointCount;
        // Box2D lists a contact as soon as bounding boxes overlap, so one without points may not
        // touch and is skipped. A sensor can touch without points; it gets a single record with
        // zero point and normal.
        if (count == 0) {
            if (touching)
                contacts_.push_back({0, 0, 0, 0, 1, other});
            continue;
        }
        b2WorldManifold manifold;
        // Points come in world metres and are scaled to pixels; the normal is a unit vector and is
        // not. It runs from the contact's fixture A to B, whichever of them belongs to this node.
        contact->GetWorldManifold(&manifold);
        // One record for each point: a box resting flat on another usually yields two with the
        // same normal and other node.
        for (int i = 0; i < count; ++i) {
            contacts_.push_back({manifold.points[i].x * pixels, manifold.points[i].y * pixels, manifold.normal.x,
                                 manifold.normal.y, static_cast<std::uint8_t>(touching ? 1 : 0), other});
        }
    }
}

} // namespace physics
