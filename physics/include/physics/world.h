#pragma once
// The simulation space of a level: one Box2D world with the bodies (Node and
// its kinds) and joints made in it, in creation order. Everything the rest of
// the program sees is in pixels; Box2D gets metres, pixels divided by
// PixelsInMeter. Gravity and angles are not converted.
//
// A world is only made from a "World" XML resource. Bodies and joints add
// themselves to its lists when they are made and leave them when they die; the
// world deletes those still there, joints first. Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/vector2.h"
#include "norv/xml/object.h"

class b2World;

namespace physics {

class Node;
class Joint;

class World : public norv::xml::ObjectANSI {
public:
    // Throws norv::GluckBadResource "Failed to load physics world from
    // resource", leaving nothing behind, when the resource is missing or any
    // part of it does not load.
    static std::unique_ptr<World> CreateFromResource(const norv::FilesystemString& name);

    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Scene nodes move their attached bodies, the nodes take their own step,
    // the gravity point pulls, Box2D steps, and the bodies move their scene
    // nodes. Bodies made or deleted by a node's step are safe: those made wait
    // for the next step.
    void Step(double dt);

    // The body whose broad-phase box holds the point (pixels), preferring one
    // whose shape holds it; of several alike, the one Box2D reports last.
    // Null when none.
    Node* PickNode(const norv::math::Vector2<float>& point);

    const std::vector<Node*>& GetNodes() const { return nodes_; }
    const std::vector<Joint*>& GetJoints() const { return joints_; }
    // The first node with the name, null when none has it.
    Node* FindNode(const norv::Atom& name) const;

    b2World& GetB2World() { return *world_; }
    float GetPixelsInMeter() const { return pixels_in_meter_; }
    int GetVelocityIterations() const { return velocity_iterations_; }
    int GetPositionIterations() const { return position_iterations_; }

    // Metres per second squared. Setting values that are not finite throws
    // norv::Gluck, as for the gravity point.
    norv::math::Vector2<float> GetGravity() const;
    void SetGravity(const norv::math::Vector2<float>& gravity);

    // While enabled, every dynamic body is pulled towards the point (pixels)
    // with a force that grows with its distance and the strength.
    void SetGravityPoint(bool enabled, const norv::math::Vector2<float>& position, float strength);
    bool IsGravityPointEnabled() const { return gravity_point_enabled_; }

    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    // Creates every joint of the file; one whose bodies are missing fails.
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

    // What one file may ask of a step. Overlapping bodies touch pairwise, and
    // Box2D sweeps every contact again for each time-of-impact event of a
    // bullet or of a body against a static one, so the work grows with the
    // cube of the bodies piled on one spot. The playfield needs a floor and
    // walls (the level's creatures are made by code), and a cannon has one
    // creature in flight at a time: 128 bodies of which 8 bullets, all on
    // one spot, step in a fraction of a second.
    static constexpr std::size_t max_loaded_bodies = 128;
    static constexpr std::size_t max_loaded_bullets = 8;
    static constexpr std::size_t max_loaded_joints = 1024;
    // Box2D suggests 8 and 3; each iteration solves every contact and joint.
    static constexpr int max_iterations = 100;

private:
    friend class Node;
    friend class Joint;
    class DestructionListener;

    World();

    void AddNode(Node* node) { nodes_.push_back(node); }
    void RemoveNode(Node* node);
    void AddJoint(Joint* joint) { joints_.push_back(joint); }
    void RemoveJoint(Joint* joint);
    // Runs f on each node present when the walk starts and still present
    // when its turn comes.
    template <class F>
    void ForEachNode(F f);
    void PullToGravityPoint(float dt);
    // Springs take their stiffness from the masses; SetMass counts changes.
    void MassChanged() { ++mass_changes_; }

    std::unique_ptr<DestructionListener> listener_;
    std::unique_ptr<b2World> world_;
    std::vector<Node*> nodes_;
    std::vector<Joint*> joints_;
    // The walk over nodes_: the next index and the end, kept right when
    // nodes leave during the walk.
    std::size_t walk_next_ = 0;
    std::size_t walk_end_ = 0;
    unsigned mass_changes_ = 0;
    unsigned springs_refreshed_at_ = 0;
    std::size_t loaded_nodes_ = 0;
    std::size_t loaded_bullets_ = 0;
    std::size_t loaded_joints_ = 0;
    int velocity_iterations_ = 8;
    int position_iterations_ = 3;
    float pixels_in_meter_ = 30.0f;
    bool gravity_point_enabled_ = false;
    norv::math::Vector2<float> gravity_point_;
    float gravity_strength_ = 0.0f;
};

} // namespace physics
