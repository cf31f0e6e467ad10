/*
 * Ties one Box2D body to an optional scene node, and keeps positions in pixels on its own side and
 * metres on Box2D's. A node joins its world on construction; on destruction it leaves the world
 * and destroys its body, so the world must outlive it. Adopt links node and body both ways, which
 * lets FromBody lead from a contact back to a node. Setters reject values that are not finite
 * before Box2D sees them.
 */
#include "physics/node.h"

#include <box2d/box2d.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/node/node.h"
#include "physics/node_loader.h"
#include "physics/world.h"

namespace physics {

Fixture::Fixture() = default;

Fixture::~Fixture() = default;

Node::Node(World* world) : world_(world)
{
    world_->AddNode(this);
}

Node::~Node()
{
    world_->RemoveNode(this);
    if (body_ == nullptr)
        return;
    // Bodies touching this one read their contacts again, without it.
    for (b2ContactEdge* edge = body_->GetContactList(); edge != nullptr; edge = edge->next) {
        // Neighbours are only marked here, because the contacts with this body still exist until
        // DestroyBody below.
        if (Node* other = FromBody(edge->other))
            other->RefreshContactsLater();
    }
    world_->GetB2World().DestroyBody(body_);
}

const norv::Atom& Node::ElementName()
{
    static const norv::Atom name("Node");
    return name;
}

Node* Node::FromBody(b2Body* body)
{
    // A body that was never adopted gives null, as Box2D's user data starts at 0; callers must
    // test for it.
    return reinterpret_cast<Node*>(body->GetUserData().pointer);
}

void Node::Adopt(b2Body* body)
{
    body_ = body;
    body_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    // Until its first write-back a body is where it was made; the gravity
    // point reads this.
    const float pixels = world_->GetPixelsInMeter();
    pixel_position_ = {body_->GetPosition().x * pixels, body_->GetPosition().y * pixels};
}

bool Node::CreateSceneNode(norv::lib3d::node::Node*)
{
    return false;
}

std::unique_ptr<NodeLoader> Node::CreateLoader()
{
    return std::make_unique<NodeLoader>(*this);
}

void Node::SetRootNode(norv::lib3d::node::Node* root)
{
    root_ = root;
    // True means a subclass supplied its own scene node, so the search by name is skipped.
    if (CreateSceneNode(root))
        return;
    // A body without a scene node name is allowed and runs unattached to the scene. A name that is
    // given but not found throws, also when root is null.
    if (scene_node_name_ == norv::Atom())
        return;
    norv::lib3d::node::Node* found = root != nullptr ? root->find_node(scene_node_name_, true) : nullptr;
    if (found == nullptr)
        throw norv::Gluck("physics::Node::SetRootNode",
                          "Node \"" + scene_node_name_.get_name() + "\" cannot be found");
    Attach(found, attached_);
}

void Node::Attach(norv::lib3d::node::Node* scene_node, bool attached)
{
    scene_node_ = scene_node;
    scene_node_alive_.assign(scene_node);
    attached_ = attached;
}

norv::lib3d::node::Node* Node::GetSceneNode()
{
    // The raw pointer is returned only while scene_node_alive_ still holds the node, so callers
    // get null once it is gone.
    return scene_node_alive_.get() != nullptr ? scene_node_ : nullptr;
}

void Node::OnStep(float) {}

void Node::SetCenter(const norv::math::Vector2<float>&) {}

norv::math::Vector2<float> Node::GetCenter()
{
    return {};
}

norv::math::Vector2<float> Node::GetSize()
{
    return {};
}

void Node::SetPosition(const norv::math::Vector2<float>& position)
{
    const float pixels = world_->GetPixelsInMeter();
    const b2Vec2 at(position.x / pixels, position.y / pixels);
    // The test is on metres, after the division, and comes before pixel_position_ changes, so a
    // throw leaves the node as it was.
    if (!at.IsValid())
        throw norv::Gluck("physics::Node::SetPosition", "Position is not a finite number");
    pixel_position_ = position;
    if (body_ != nullptr)
        body_->SetTransform(at, body_->GetAngle());
    SyncToSceneNode();
}

void Node::SetMass(float mass)
{
    if (!b2IsValid(mass))
        throw norv::Gluck("physics::Node::SetMass", "Mass is not a finite number");
    if (body_ == nullptr)
        return;
    world_->MassChanged();
    // The type must be set first, as Box2D ignores SetMassData on a body that is not dynamic. A
    // mass of zero or less makes the body static.
    body_->SetType(mass > 0 ? b2_dynamicBody : b2_staticBody);
    if (mass <= 0)
        return;
    b2MassData data;
    data.mass = mass;
    data.center = body_->GetLocalCenter();
    // Box2D takes mass x |centre|^2 off this, leaving that much: none for a
    // centred shape, so contacts do not turn it.
    data.I = 2 * mass * b2Dot(data.center, data.center);
    // Mass 2 with its centre at (3, 0) gives I = 36, of which Box2D keeps 18. With the centre at
    // or very near the origin the reciprocal is not finite, and I = 0 makes Box2D give the body no
    // rotational inertia at all.
    if (!b2IsValid(1.0f / (mass * b2Dot(data.center, data.center))))
        data.I = 0;
    body_->SetMassData(&data);
}

void Node::SetLinearVelocity(const norv::math::Vector2<float>& velocity)
{
    // Passed on without division by pixels per metre, so this velocity is in metres per second,
    // unlike "LinearVelocity" in XML.
    const b2Vec2 value(velocity.x, velocity.y);
    if (!value.IsValid())
        throw norv::Gluck("physics::Node::SetLinearVelocity", "Velocity is not a finite number");
    if (body_ != nullptr)
        body_->SetLinearVelocity(value);
}

norv::math::Vector2<float> Node::GetLinearVelocity() const
{
    if (body_ == nullptr)
        return {0, 0};
    const b2Vec2& velocity = body_->GetLinearVelocity();
    return {velocity.x, velocity.y};
}

void Node::SetGravityScale(float scale)
{
    if (!b2IsValid(scale))
        throw norv::Gluck("physics::Node::SetGravityScale", "Gravity scale is not a finite number");
    if (body_ != nullptr)
        body_->SetGravityScale(scale);
}

} // namespace physics
