#pragma once
// A link between two shapes: a soft distance joint that keeps them together
// and a connector sprite drawn between them, named "Link" under the level's
// "LinksLayer". The world may delete the joint first at the level's end; the
// link then only forgets it.

#include <cstdint>
#include <list>

#include "norv/core/trackable.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/math/vector3.h"
#include "physics/distance_joint.h"

class Shape;
class LinksManager;

class Link : public norv::lib3d::node::Sprite {
public:
    // The link length is 85 x scale; the spring holds the ends between 0.85
    // and 1 times it.
    static constexpr float Length = 85;

    // Made under the layer, with its joint, its sprite frame (the first end's
    // colour name in "data/shapes/links.atlas") and its "shapes/link.anim".
    Link(Shape* first, Shape* second, physics::World* world, norv::lib3d::node::Node* layer);
    // Destroys the joint unless the world did, and leaves its manager's list
    // (a link may go with its scene first).
    ~Link() override;

    // Where the link meets the shape: its picture, or where its shake put it.
    static norv::math::Vector3<float> EndPoint(Shape& shape);
    // Places the sprite between the ends: midpoint at depth 11, turned along
    // them, stretched to the gap between the two link offsets.
    void Update();
    // Destroys the joint and plays "shapes/link_death.anim" on a duplicate.
    void Die();
    // A new joint between new ends (a shape turned into a bomb).
    void Rebind(Shape* first, Shape* second);

    Shape* GetFirst() const { return first_; }
    Shape* GetSecond() const { return second_; }
    // Null once destroyed.
    physics::DistanceJoint* GetJoint() const;

private:
    friend class LinksManager;

    void MakeJoint();
    void DestroyJoint();

    Shape* first_;
    Shape* second_;
    physics::World* world_;
    norv::TrackingPointer joint_;
    // The manager whose list holds the link, while it does, the link's
    // place there and its rank among the manager's links by age.
    LinksManager* manager_ = nullptr;
    std::list<Link*>::iterator place_;
    std::uint64_t made_ = 0;
    // The end points the sprite was last placed for; a settled pile leaves
    // most links where they are.
    norv::math::Vector3<float> placed_first_;
    norv::math::Vector3<float> placed_second_;
    bool placed_ = false;
};
