#pragma once
// A joint between two bodies of one world. Joints read from a world file name
// their bodies; joints built in code are given the nodes. The Box2D joint is
// made only by Create, which the world runs for each joint of its file. A
// joint must die before its bodies' nodes; one that does not is told by the
// world and only forgets its Box2D joint. Trackable, so an owner made
// elsewhere hears when the world deletes the joint first.

#include "norv/core/atom.h"
#include "norv/core/trackable.h"
#include "norv/xml/object.h"

class b2Joint;
struct b2JointDef;

namespace physics {

class World;
class Node;

class Joint : public norv::xml::ObjectANSI, public norv::Trackable {
public:
    explicit Joint(World* world);
    // Destroys the Box2D joint and leaves the world's list.
    ~Joint() override;
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    // Makes the Box2D joint between the given nodes, else the first nodes of
    // the world named BodyA and BodyB. False, with nothing made, when a body
    // is missing, both ends are one body, or the kind's values would make no
    // sound joint. A joint already made answers true.
    bool Create();

    // "Name".
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    // "BodyA", "BodyB", "CollideConnected".
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

    const norv::Atom& GetName() const { return name_; }
    const norv::Atom& GetBodyA() const { return body_a_; }
    const norv::Atom& GetBodyB() const { return body_b_; }
    bool GetCollideConnected() const { return collide_connected_; }
    // Null until Create, and after the joint's body died first.
    b2Joint* GetJoint() const { return joint_; }
    World* GetWorld() const { return world_; }

protected:
    friend class UnknownJoint;

    // The kind's definition; null for a kind without one.
    virtual b2JointDef* Definition() = 0;
    // Readies the definition, whose bodies are set, for Box2D. False when its
    // values would trip Box2D's checks.
    virtual bool Prepare() = 0;
    // Springs take their stiffness from the masses of the moment.
    virtual void RefreshSpring() {}

    float PixelsInMeter() const;

    World* world_;
    Node* node_a_ = nullptr;
    Node* node_b_ = nullptr;
    b2Joint* joint_ = nullptr;

private:
    friend class World;

    // Takes over what a "Joint" element read before its "Type".
    void TakeLinks(const Joint& from);
    // Box2D destroyed the joint with one of its bodies.
    void Forget() { joint_ = nullptr; }

    norv::Atom name_;
    norv::Atom body_a_;
    norv::Atom body_b_;
    bool collide_connected_ = true;
};

} // namespace physics
