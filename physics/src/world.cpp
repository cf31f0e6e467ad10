/*
 * Steps a Box2D world together with the nodes and joints attached to it. A step syncs nodes from
 * the scene, runs their own step, applies the gravity point, refreshes springs if masses changed,
 * advances Box2D and syncs back. Node walks share two indices with RemoveNode, so a callback may
 * remove nodes in the middle of a walk.
 */
#include "physics/world.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "norv/core/gluck.h"
#include "physics/joint.h"
#include "physics/node.h"

namespace physics {

namespace {

// Collects the fixtures whose broad-phase boxes overlap the query box.
class PickCallback : public b2QueryCallback {
public:
    explicit PickCallback(const b2Vec2& point) : point_(point) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        last_ = fixture;
        if (fixture->TestPoint(point_))
            holding_ = fixture;
        // True keeps the query going, so a fixture found later can still hold the point.
        return true;
    }

    // The boxes are fat: a body beside the point may overlap as well as the
    // one under it, so the shape that holds the point wins.
    b2Fixture* Picked() const { return holding_ != nullptr ? holding_ : last_; }

private:
    b2Vec2 point_;
    b2Fixture* last_ = nullptr;
    b2Fixture* holding_ = nullptr;
};

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, std::size_t* index = nullptr)
{
    // Owners delete in reverse order of making more often than not.
    const auto found = std::find(list.rbegin(), list.rend(), item);
    if (found == list.rend())
        return;
    // base() points one past the match: for an item at index 2 it stands at 3, hence the step
    // back.
    const auto position = std::prev(found.base());
    if (index != nullptr)
        *index = static_cast<std::size_t>(position - list.begin());
    list.erase(position);
}

} // namespace

// Box2D destroys the joints on a body it destroys; their owners are told so
// that they do not destroy them again.
class World::DestructionListener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override
    {
        // User data of 0 marks a joint without an owner to tell.
        if (auto* owner = reinterpret_cast<Joint*>(joint->GetUserData().pointer))
            owner->Forget();
    }
    void SayGoodbye(b2Fixture*) override {}
};

World::World() : listener_(std::make_unique<DestructionListener>()), world_(std::make_unique<b2World>(b2Vec2(0, -1)))
{
    // Box2D keeps the bare pointer, so the listener must live as long as bodies can be destroyed
    // in this world.
    world_->SetDestructionListener(listener_.get());
}

World::~World()
{
    // Joints go first, since destroying a body takes its joints with it. Each delete must take the
    // object out of its list, or the loop would not end.
    while (!joints_.empty())
        delete joints_.back();
    while (!nodes_.empty())
        delete nodes_.back();
}

void World::RemoveNode(Node* node)
{
    // A node that is not in the list leaves index at the size, which is never below walk_end_, so
    // the walk stays untouched.
    std::size_t index = nodes_.size();
    RemoveFrom(nodes_, node, &index);
    // With five nodes and walk_next_ at 3, removing node 1 gives walk_end_ 4 and walk_next_ 2,
    // where the old node 3 now stands, so none is skipped.
    if (index < walk_end_) {
        --walk_end_;
        if (index < walk_next_)
            --walk_next_;
    }
}

void World::RemoveJoint(Joint* joint)
{
    RemoveFrom(joints_, joint);
}

Node* World::FindNode(const norv::Atom& name) const
{
    for (Node* node : nodes_) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

norv::math::Vector2<float> World::GetGravity() const
{
    const b2Vec2 gravity = world_->GetGravity();
    return {gravity.x, gravity.y};
}

void World::SetGravity(const norv::math::Vector2<float>& gravity)
{
    const b2Vec2 value(gravity.x, gravity.y);
    if (!value.IsValid())
        throw norv::Gluck("physics::World::SetGravity", "Gravity is not a finite number");
    world_->SetGravity(value);
}

void World::SetGravityPoint(bool enabled, const norv::math::Vector2<float>& position, float strength)
{
    // Checked before anything is stored, so a throw leaves the former gravity point in force.
    if (!b2Vec2(position.x, position.y).IsValid() || !b2IsValid(strength))
        throw norv::Gluck("physics::World::SetGravityPoint", "The gravity point is not a finite number");
    gravity_point_enabled_ = enabled;
    gravity_point_ = position;
    gravity_strength_ = strength;
}

template <class F>
void World::ForEachNode(F f)
{
    // Nodes added by f land past walk_end_ and wait for the next walk. The index moves on before f
    // runs, so f may delete its own node. Walks must not nest: the inner one would zero the shared
    // indices and end the outer.
    walk_end_ = nodes_.size();
    for (walk_next_ = 0; walk_next_ < walk_end_;)
        f(*nodes_[walk_next_++]);
    walk_next_ = walk_end_ = 0;
}

void World::PullToGravityPoint(float dt)
{
    ForEachNode([&](Node& node) {
        b2Body* body = node.GetBody();
        if (body == nullptr || body->GetType() != b2_dynamicBody)
            return;
        const float mass = body->GetMass();
        const norv::math::Vector2<float>& p = node.GetPixelPosition();
        // The pull grows with distance: strength 2, dt 0.5, a gap of 200 pixels, mass 1 and 50
        // pixels to the metre give 2 * (100 / 20) / 1 / 50 = 0.2.
        const b2Vec2 force(gravity_strength_ * ((dt * (gravity_point_.x - p.x)) / 20.0f) / mass / pixels_in_meter_,
                           gravity_strength_ * ((dt * (gravity_point_.y - p.y)) / 20.0f) / mass / pixels_in_meter_);
        body->ApplyForceToCenter(force, true);
    });
}

void World::Step(double seconds)
{
    // A time that is no time moves nothing, rather than filling Box2D's
    // bodies with values that are not numbers.
    const auto dt = seconds > 0 && seconds < 1e30 ? static_cast<float>(seconds) : 0.0f;
    ForEachNode([](Node& node) { node.SyncFromSceneNode(); });
    ForEachNode([dt](Node& node) { node.OnStep(dt); });
    if (gravity_point_enabled_)
        PullToGravityPoint(dt);
    // Tested after the node walks, so mass changes made during them count in this same step.
    if (springs_refreshed_at_ != mass_changes_) {
        springs_refreshed_at_ = mass_changes_;
        for (Joint* joint : joints_)
            joint->RefreshSpring();
    }
    world_->Step(dt, velocity_iterations_, position_iterations_);
    ForEachNode([](Node& node) { node.SyncToSceneNode(); });
}

Node* World::PickNode(const norv::math::Vector2<float>& point)
{
    // At 50 pixels to the metre, x 100 becomes 2 and the box runs from 1.999 to 2.001.
    const b2Vec2 q(point.x / pixels_in_meter_, point.y / pixels_in_meter_);
    if (!q.IsValid())
        return nullptr;
    b2AABB box;
    box.lowerBound.Set(q.x - 0.001f, q.y - 0.001f);
    box.upperBound.Set(q.x + 0.001f, q.y + 0.001f);
    PickCallback callback(q);
    world_->QueryAABB(&callback, box);
    b2Fixture* picked = callback.Picked();
    return picked != nullptr ? Node::FromBody(picked->GetBody()) : nullptr;
}

} // namespace physics
