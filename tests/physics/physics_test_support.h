#pragma once
// What the physics tests share: world files served from memory, a scene root
// for bodies to bind to, and the load failure every bad file must give.

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "physics/node.h"
#include "physics/world.h"

namespace physics::testing_support {

inline std::string text(const norv::String& s)
{
    return std::string(s.begin(), s.end());
}

class PhysicsTest : public testing::Test {
protected:
    static constexpr const char* world_name = "data/test.world";

    // The files, by normalised name, replace any served before.
    void serve(std::map<std::string, std::string> files)
    {
        resources_.reset();
        resources_ = std::make_unique<norv::resource::Creator>([files] {
            return std::unique_ptr<norv::resource::Source>(
                std::make_unique<norv::testing_support::RecordingSource>(files));
        });
    }

    // A world loaded from the text, served as data/test.world.
    std::unique_ptr<World> load(const std::string& xml)
    {
        serve({{world_name, xml}});
        return World::CreateFromResource(norv::FilesystemString(world_name, true));
    }

    // An empty world with gravity (0, -10) for bodies built in code.
    std::unique_ptr<World> empty_world(const char* gravity = "0 -10")
    {
        return load(std::string("<World Gravity=\"") + gravity + "\"/>");
    }

    // The one failure of a world file: its message, with the resource's name.
    void expect_load_fails(const std::string& xml)
    {
        try {
            load(xml);
            ADD_FAILURE() << "loaded: " << xml;
        } catch (const norv::GluckBadResource& gluck) {
            EXPECT_EQ(text(gluck.get_where()), "physics::World::CreateFromResource");
            EXPECT_EQ(text(gluck.get_what()), "Failed to load physics world from resource");
            EXPECT_EQ(text(gluck.get_resource().get_text()), world_name);
        }
    }

    static void step(World& world, int steps, double dt = 1.0 / 60)
    {
        for (int i = 0; i < steps; ++i)
            world.Step(dt);
    }

    norv::animate::Soul::Creator souls;
    std::unique_ptr<norv::resource::Creator> resources_;
    norv::lib3d::node::RootNode root{"root"};
};

// The world's body of that name; fails the test when there is none.
inline Node& body(World& world, const char* name)
{
    Node* node = world.FindNode(norv::Atom(name));
    if (node == nullptr)
        throw std::runtime_error(std::string("no body ") + name);
    return *node;
}

inline float distance(const b2Body& a, const b2Body& b)
{
    return (a.GetPosition() - b.GetPosition()).Length();
}

} // namespace physics::testing_support
