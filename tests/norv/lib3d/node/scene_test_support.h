#pragma once
// What the scene-graph tests share: souls, the engine node types, scene files
// served from memory, a root to hang nodes under, a render pass and saving to
// text.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/xml_test_support.h"

namespace norv::lib3d::node::testing_support {

using Log = std::vector<std::string>;
using Vector = math::Vector3<float>;
using Matrix = math::Matrix4<float>;

inline std::string text(const String& s)
{
    return std::string(s.begin(), s.end());
}

inline std::string name_of(const Node& node)
{
    return text(node.get_name().get_name());
}

// Logs "render name" for every render call it gets and "~name" when it dies.
class RecordingNode : public Node {
public:
    RecordingNode(const Atom& name, Node* parent, Log& log) : Node(name, parent), log_(&log) {}
    ~RecordingNode() override { log_->push_back("~" + name_of(*this)); }

    void render_to_list(hard::Hardware* hardware, RenderContext& context) override
    {
        log_->push_back((is_world_dirty() ? "render dirty " : "render ") + name_of(*this));
        Node::render_to_list(hardware, context);
    }

private:
    Log* log_;
};

// A node type of its own, saved and re-created under its type name.
class Marker : public Node {
public:
    Marker(const Atom& name, Node* parent) : Node(name, parent) { set_type_name(type()); }
    static const Atom& type()
    {
        static const Atom name("Marker");
        return name;
    }
    const Atom& get_type() const override { return type(); }
    Node* clone() const override { return new Marker(*this); }
};

class SceneTest : public testing::Test {
protected:
    // The files, by normalised name, replace any served before.
    void serve(std::map<std::string, std::string> files)
    {
        resources_.reset();
        resources_ = std::make_unique<resource::Creator>([files] {
            return std::unique_ptr<resource::Source>(std::make_unique<norv::testing_support::RecordingSource>(files));
        });
    }

    // A scene made of the elements, loaded under the root as "loaded".
    Node* load_scene(const std::string& elements)
    {
        serve({{"one.scene", "<Scene>" + elements + "</Scene>"}});
        return create_from_resource(Atom("loaded"), &root, FilesystemString("one.scene", true));
    }

    void render()
    {
        RenderContext context;
        root.render_to_list(nullptr, context);
    }

    static std::string save(Node& node, const char* element = "Scene")
    {
        xml::testing_support::MemoryOutputStream out;
        xml::StreamWriter writer(out);
        writer.write_element(element, node);
        return out.bytes;
    }

    animate::Soul::Creator souls;
    EngineNodeTypes types;
    std::unique_ptr<resource::Creator> resources_;
    RootNode root{"root"};
};

inline void expect_near(const Vector& actual, const Vector& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expect_near(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance) << "at " << row << ", " << column;
    }
}

} // namespace norv::lib3d::node::testing_support
