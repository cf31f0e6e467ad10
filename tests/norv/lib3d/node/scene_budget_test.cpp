// Hostile scene files, made here: scenes that expand through "Children"
// without a cycle, and nesting that goes on across the scenes a load
// includes. One load has a budget and fails beyond it, naming the scene being
// read and the top scene, with nothing left behind.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;
using Files = std::map<std::string, std::string>;

std::string repeat(int count, const std::string& text)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// levels elements of the name, one inside the other, the innermost with the
// attributes.
std::string nested(int levels, const std::string& name, const std::string& attributes)
{
    return repeat(levels - 1, "<" + name + ">") + "<" + name + " " + attributes + "/>" +
           repeat(levels - 1, "</" + name + ">");
}

std::string scene_name(int i)
{
    return "s" + std::to_string(i) + ".scene";
}

// count scenes; each nests the elements levels deep and the innermost
// includes the next scene.
Files chain(int count, int levels, const std::string& element)
{
    Files files;
    for (int i = 0; i < count; ++i)
        files[scene_name(i)] = "<Scene>" + nested(levels, element, "Children='" + scene_name(i + 1) + "'") + "</Scene>";
    files[scene_name(count)] = "<Scene/>";
    return files;
}

class SceneBudgetTest : public SceneTest {
protected:
    void load(const Files& files)
    {
        serve(files);
        create_from_resource(Atom("loaded"), &holder, FilesystemString(scene_name(0).c_str(), true));
    }

    // The load of s0.scene fails with the description and the resource.
    void expect_refused(const Files& files, const std::string& what, const std::string& resource)
    {
        try {
            load(files);
            ADD_FAILURE() << "loaded";
        } catch (const GluckBadResource& gluck) {
            EXPECT_EQ(text(gluck.get_what()), what);
            EXPECT_EQ(text(gluck.get_resource().get_text()), resource);
        }
        EXPECT_TRUE(holder.get_children().empty());
    }

    const std::string from_top = " (read through \"Children\" from s0.scene)";
    Node holder{"holder", &root};
};

TEST_F(SceneBudgetTest, ScenesThatMultiplyThroughChildrenRunOutOfInclusions)
{
    // Seven scenes of 20 nodes, each node including the next scene: 20^6
    // nodes if nothing stopped it. The budget runs out after 1,000 scenes.
    Files files;
    for (int i = 0; i < 6; ++i)
        files[scene_name(i)] = "<Scene>" + repeat(20, "<Node Children='" + scene_name(i + 1) + "'/>") + "</Scene>";
    files[scene_name(6)] = "<Scene>" + repeat(20, "<Node/>") + "</Scene>";
    expect_refused(files, "Scene includes more than 1000 \"Children\" scenes" + from_top, scene_name(5));
}

TEST_F(SceneBudgetTest, ALoadIncludesAtMostAThousandScenes)
{
    const std::string leaf = "<Node Children='" + scene_name(1) + "'/>";
    load({{scene_name(0), "<Scene>" + repeat(1000, leaf) + "</Scene>"}, {scene_name(1), "<Scene/>"}});
    EXPECT_EQ(holder.get_children().front()->get_children().size(), 1000u);
    holder.delete_children();

    expect_refused({{scene_name(0), "<Scene>" + repeat(1001, leaf) + "</Scene>"}, {scene_name(1), "<Scene/>"}},
                   "Scene includes more than 1000 \"Children\" scenes", scene_name(0));
}

TEST_F(SceneBudgetTest, ALoadHoldsAtMostAHundredThousandNodes)
{
    // 100 nodes of the top scene, each with 999 from the block.
    const std::string blocks = repeat(100, "<Node Children='" + scene_name(1) + "'/>");
    const std::string block = "<Scene>" + repeat(999, "<Node/>") + "</Scene>";
    load({{scene_name(0), "<Scene>" + blocks + "</Scene>"}, {scene_name(1), block}});
    EXPECT_EQ(holder.get_children().front()->get_children().size(), 100u);
    holder.delete_children();

    expect_refused({{scene_name(0), "<Scene>" + blocks + "<Node/></Scene>"}, {scene_name(1), block}},
                   "Scene holds more than 100000 nodes", scene_name(0));
    // Counted in the scene that reached the limit.
    expect_refused({{scene_name(0), "<Scene><Node/>" + blocks + "</Scene>"}, {scene_name(1), block}},
                   "Scene holds more than 100000 nodes" + from_top, scene_name(1));
}

TEST_F(SceneBudgetTest, NestingCountsAcrossTheScenesALoadIncludes)
{
    const std::string too_deep = "Elements are nested more than 256 levels deep";
    load(chain(2, 100, "Node"));
    int depth = 0;
    for (const Node* node = &holder; !node->get_children().empty(); node = node->get_children().front())
        ++depth;
    EXPECT_EQ(depth, 201);
    holder.delete_children();

    expect_refused(chain(3, 100, "Node"), too_deep + from_top, scene_name(2));
    // Scenes merged into one node nest as deep, with no node to show for it.
    expect_refused(chain(3, 100, "Scene"), too_deep + from_top, scene_name(2));
    // Four hundred scenes of 250 levels once overflowed the stack.
    expect_refused(chain(400, 250, "Node"), too_deep + from_top, scene_name(1));
}

TEST_F(SceneBudgetTest, EveryLoadHasABudgetOfItsOwn)
{
    const std::string leaf = "<Node Children='" + scene_name(1) + "'/>";
    const Files files = {{scene_name(0), "<Scene>" + repeat(600, leaf) + "</Scene>"}, {scene_name(1), "<Scene/>"}};
    load(files);
    load(files);
    EXPECT_EQ(holder.get_children().size(), 2u);
}

TEST_F(SceneBudgetTest, AScenePartLoadsIntoAnExistingNodeAndLoadsHeldTogetherShareOneBudget)
{
    const FilesystemString part("part.scene", true);
    const FilesystemString big("big.scene", true);
    serve({{"part.scene", "<Scene><Node Name='x'/></Scene>"},
           {"other.scene", "<Other/>"},
           {"big.scene", "<Scene>" + repeat(60000, "<Node/>") + "</Scene>"}});
    RootNode target("target");
    EXPECT_TRUE(load_scene_into(target, part));
    EXPECT_NE(target.find_node("x", false), nullptr);
    EXPECT_FALSE(load_scene_into(target, FilesystemString("other.scene", true)));
    EXPECT_FALSE(load_scene_into(target, FilesystemString("none.scene", true)));
    // Each load of its own fits the budget; held together, two do not.
    EXPECT_TRUE(load_scene_into(target, big));
    EXPECT_TRUE(load_scene_into(target, big));
    const SceneLoad load;
    RootNode shared("shared");
    EXPECT_TRUE(load_scene_into(shared, big));
    EXPECT_THROW(load_scene_into(shared, big), GluckBadResource);
}

} // namespace
} // namespace norv::lib3d::node
