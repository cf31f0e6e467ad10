#pragma once
// A body of the world: one Box2D body with at most one fixture, bound to a
// scene node. Either the scene node drives the body (attached) or the body
// drives the scene node, whose position it writes in whole pixels after every
// step. Bodies come from the world file through their loader or from code.

#include <cstdint>
#include <memory>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/trackable.h"
#include "norv/math/vector2.h"

class b2Body;
class b2Shape;
struct b2FixtureDef;

namespace norv::lib3d::node {
class Node;
}

namespace physics {

class World;
class Node;
class NodeLoader;

// What a body is made of before it exists: a fixture definition and a shape
// handed in ahead of building, both consumed when the body is built.
class Fixture {
public:
    Fixture();
    virtual ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    b2Body* GetBody() const { return body_; }

protected:
    friend class NodeLoader;

    b2Body* body_ = nullptr;
    std::unique_ptr<b2FixtureDef> fixture_def_;
    std::unique_ptr<b2Shape> shape_;
};

// One point where a body touches another, as of the last step.
struct ContactRecord {
    // Pixels, world frame.
    float point_x = 0;
    float point_y = 0;
    // From the contact's first fixture to its second.
    float normal_x = 0;
    float normal_y = 0;
    std::uint8_t touching = 0;
    Node* other = nullptr;
};

class Node : public Fixture {
public:
    explicit Node(World* world);
    // Leaves the world's list and destroys the body, with the Box2D joints on
    // it; the joints' owners must go first.
    ~Node() override;

    // "Node".
    static const norv::Atom& ElementName();

    // A kind that makes its own picture under root does it here and answers
    // true.
    virtual bool CreateSceneNode(norv::lib3d::node::Node* root);
    virtual std::unique_ptr<NodeLoader> CreateLoader();
    // Binds the scene node named SceneNode under root (the whole subtree).
    // Throws norv::Gluck when it is missing.
    virtual void SetRootNode(norv::lib3d::node::Node* root);
    virtual void Attach(norv::lib3d::node::Node* scene_node, bool attached);
    // Null when none is bound or the bound one has died.
    virtual norv::lib3d::node::Node* GetSceneNode();
    // An attached body moves to its scene node.
    virtual void SyncFromSceneNode();
    // The body moves its scene node unless attached; the contacts are read.
    virtual void SyncToSceneNode();
    virtual void OnStep(float dt);
    virtual void SetCenter(const norv::math::Vector2<float>& center);
    virtual norv::math::Vector2<float> GetCenter();
    virtual norv::math::Vector2<float> GetSize();

    // Moves the body keeping its angle, then writes it back. Throws
    // norv::Gluck for a position that is not a finite number.
    void SetPosition(const norv::math::Vector2<float>& position);
    // Above 0 the body becomes dynamic with that mass and no rotational
    // inertia about a centred shape; otherwise static.
    void SetMass(float mass);
    // Metres per second; throws norv::Gluck for a velocity that is not a
    // finite number. A body not yet built answers (0, 0).
    void SetLinearVelocity(const norv::math::Vector2<float>& velocity);
    norv::math::Vector2<float> GetLinearVelocity() const;
    // The share of the world's gravity the body feels: 1 by default, below 0
    // it rises. Throws norv::Gluck for a scale that is not a finite number.
    void SetGravityScale(float scale);

    World* GetWorld() const { return world_; }
    // As of the last synchronisation; read from Box2D when first asked.
    const std::vector<ContactRecord>& GetContacts();
    // Pixels, as of the last write-back or SetPosition.
    const norv::math::Vector2<float>& GetPixelPosition() const { return pixel_position_; }
    const norv::Atom& GetName() const { return name_; }
    const norv::Atom& GetSceneNodeName() const { return scene_node_name_; }
    bool IsAttached() const { return attached_; }
    norv::lib3d::node::Node* GetRoot() const { return root_; }
    void* GetOwner() const { return owner_; }
    void SetOwner(void* owner) { owner_ = owner; }
    // True (the default): the pose is written as the scene node's world
    // position and rotation; false: as its local ones.
    void SetWorldFrameWriteBack(bool world_frame) { world_frame_ = world_frame; }

    // The node a Box2D body belongs to.
    static Node* FromBody(b2Body* body);

protected:
    friend class NodeLoader;

    // Gives the body to this node: user data, pixel position.
    void Adopt(b2Body* body);
    // Reads the contacts now, or when they are next asked for.
    void RefreshContacts();
    void RefreshContactsLater() { contacts_stale_ = true; }

    World* world_;
    norv::Atom name_;
    norv::Atom scene_node_name_;
    bool attached_ = false;

private:
    void* owner_ = nullptr;
    norv::lib3d::node::Node* scene_node_ = nullptr;
    // Clears itself when the scene node dies, so a body never writes to one.
    norv::TrackingPointer scene_node_alive_;
    bool world_frame_ = true;
    std::vector<ContactRecord> contacts_;
    bool contacts_stale_ = false;
    norv::math::Vector2<float> pixel_position_;
    norv::lib3d::node::Node* root_ = nullptr;
};

} // namespace physics
