// Scene files: loading nodes with their attributes and children, nested
// scenes and "Children" resources, failures, and saving back.

#include <string>

#include <gtest/gtest.h>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

// One line per node, depth first: indentation, type, name and transform.
void describe(Node& node, std::string& out, int depth = 0)
{
    // Each vector is appended to the same String with a slash between them, so a default node
    // reads "0 0 0 / 0 0 0 / 1 1 1". Position, rotation and scale keep this order because the
    // expected trees below are compared as whole strings.
    String transform;
    converter::append_text(transform, node.get_position());
    transform += " / ";
    converter::append_text(transform, node.get_rotation());
    transform += " / ";
    converter::append_text(transform, node.get_scale());
    out += std::string(depth * 2, ' ') + text(node.get_type_name().get_name()) + " '" + name_of(node) + "' " +
           text(transform) + (node.is_visible() ? "" : " hidden") + "\n";
    // Children are visited in list order, so two trees match only if their siblings come in the
    // same order too.
    for (Node* child : node.get_children())
        describe(*child, out, depth + 1);
}

// Starts the recursive overload at depth 0, so the node passed in is never indented, wherever it
// hangs. That lets subtrees from different loads be compared directly.
std::string describe(Node& node)
{
    std::string out;
    describe(node, out);
    return out;
}

// Makes Marker known to the scene loader for the length of one test. SetUp runs once the fixture's
// members exist and TearDown before they are destroyed, so the creator is registered only while
// they are alive. Tests call serve() first and then load().
class SceneFileTest : public SceneTest {
protected:
    void SetUp() override { register_creator(Marker::type(), &create_node<Marker>); }
    void TearDown() override { unregister_creator(Marker::type()); }

    Node* load(const char* resource, Node* parent = nullptr)
    {
        // "loaded" is the name the node keeps when the scene's top element has no Name of its own;
        // a Name there replaces it.
        return create_from_resource(Atom("loaded"), parent != nullptr ? parent : &root,
                                    FilesystemString(resource, true));
    }
};

TEST_F(SceneFileTest, ADefaultNodeSavesOnlyItsName)
{
    Node node("plain", &root);
    // Transform, visibility and the other attributes are left out while they hold their defaults.
    // The element name comes from the caller, not from the node.
    EXPECT_EQ(save(node, "Node"), "<Node Name=\"plain\"/>\n");
    node.set_visible(false);
    EXPECT_EQ(save(node, "Node"), "<Node Visibility=\"false\" Name=\"plain\"/>\n");
}

TEST_F(SceneFileTest, AttributesLoadAndSaveInTheirOrder)
{
    // The attributes are deliberately out of order here: the saved text has to follow the writer's
    // fixed order, not that of the source. "Parts.scene" finds the file served as "parts.scene",
    // yet is saved as it was written. AnimationLooped is read, as the check below shows, but does
    // not appear in the saved text.
    serve({{"parts.scene", "<Scene/>"},
           {"one.scene", "<Scene><Node Name='n' Scale='1 2 1' Rotation='0.5 0 0' Position='1 2 3' "
                         "Children='Parts.scene' TopVector='0 1 0' Target='eye' Visibility='false' "
                         "AnimationLooped='false'/></Scene>"}});
    Node* node = load("one.scene")->get_children().front();
    EXPECT_EQ(text(node->get_target()), "eye");
    EXPECT_FALSE(node->get_animation_looped());
    EXPECT_EQ(save(*node, "Node"), "<Node Visibility=\"false\" Target=\"eye\" TopVector=\"0 1 0\" "
                                   "Children=\"Parts.scene\" Name=\"n\" Position=\"1 2 3\" Rotation=\"0.5 0 0\" "
                                   "Scale=\"1 2 1\"/>\n");
}

TEST_F(SceneFileTest, OpacityShowsTheLoadedNodeAboveOneHalf)
{
    const struct {
        const char* opacity;
        // The limit itself counts as hidden: 0.5 hides the node and anything above shows it.
        // 0.5000001 is still above one half as a float, where neighbouring values lie about
        // 0.00000006 apart.
        bool visible;
    } cases[] = {{"0.5", false}, {"0.5000001", true}, {"1", true}, {"0", false}};
    for (const auto& c : cases) {
        Node* scene = load_scene(std::string("<Node Opacity='") + c.opacity + "'/>");
        EXPECT_EQ(scene->get_children().front()->is_visible(), c.visible) << c.opacity;
        // Each round loads its own tree under the root, so it is removed before the next one.
        delete scene;
    }
}

TEST_F(SceneFileTest, NestedScenesMergeIntoTheNodeThatHoldsThem)
{
    // An inner Scene makes no node. Its attributes go to the node that holds it, so 'top' ends up
    // at 1 2 3 while 'b' stays at the origin, and its children become children of 'top', even from
    // two Scenes down. The Marker without a Name gets an empty one.
    serve({{"one.scene", "<Scene Name='top'><Node Name='a'/>"
                         "<Scene Position='1 2 3'><Node Name='b'/><Scene><Marker/></Scene></Scene></Scene>"}});
    Node* node = load("one.scene");
    EXPECT_EQ(describe(*node), "Node 'top' 1 2 3 / 0 0 0 / 1 1 1\n"
                               "  Node 'a' 0 0 0 / 0 0 0 / 1 1 1\n"
                               "  Node 'b' 0 0 0 / 0 0 0 / 1 1 1\n"
                               "  Marker '' 0 0 0 / 0 0 0 / 1 1 1\n");
    EXPECT_EQ(node->get_parent(), &root);
}

TEST_F(SceneFileTest, ChildrenComeFromTheirSceneAndAreNotSavedTwice)
{
    serve({{"parts/wheel.scene", "<Scene><Node Name='hub'><Node Name='spoke'/></Node></Scene>"},
           {"car.scene", "<Scene><Node Name='car' Children='parts/wheel.scene'><Node Name='door'/></Node>"
                         "<Node Name='trailer' Children='parts/wheel.scene'/></Scene>"}});
    Node* car = load("car.scene");
    // Nodes from the "Children" scene come before those written inline, so 'hub' precedes 'door'.
    // The wheel's own Scene element merges into the including node and adds no level.
    EXPECT_EQ(describe(*car), "Node 'loaded' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "  Node 'car' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "    Node 'hub' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "      Node 'spoke' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "    Node 'door' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "  Node 'trailer' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "    Node 'hub' 0 0 0 / 0 0 0 / 1 1 1\n"
                              "      Node 'spoke' 0 0 0 / 0 0 0 / 1 1 1\n");
    // Only the reference and the inline 'door' are written. If 'hub' were written as well, loading
    // the saved text would give 'car' two of them: one from the resource and one inline.
    EXPECT_EQ(save(*car), "<Scene Name=\"loaded\">\n"
                          "\t<Node Children=\"parts/wheel.scene\" Name=\"car\">\n"
                          "\t\t<Node Name=\"door\"/>\n"
                          "\t</Node>\n"
                          "\t<Node Children=\"parts/wheel.scene\" Name=\"trailer\"/>\n"
                          "</Scene>\n");
}

TEST_F(SceneFileTest, ASavedTreeLoadsBackAsTheSameTree)
{
    serve({{"parts.scene", "<Scene><Marker Name='part' Position='0 0 -1'/></Scene>"},
           {"level.scene", "<Scene Name='level'>"
                           "<Node Name='a' Position='1 2 3' Rotation='0.5 0 0.25' Scale='2 2 2' Target='b'>"
                           "<Marker Name='m' Visibility='false'/><Node/></Node>"
                           "<Marker Name='b' Children='parts.scene' TopVector='1 0 0'><Node Name='inline'/></Marker>"
                           "</Scene>"}});
    Node* first = load("level.scene");
    const std::string saved = save(*first);

    // serve() replaces all files, so the part has to be served again beside the saved text. The
    // first tree stays under the root for the comparison.
    serve({{"parts.scene", "<Scene><Marker Name='part' Position='0 0 -1'/></Scene>"}, {"saved.scene", saved}});
    Node* second = load("saved.scene");
    EXPECT_EQ(describe(*second), describe(*first));
    // describe() shows neither Target, TopVector nor "Children", so comparing the saved texts
    // covers what the tree comparison misses.
    EXPECT_EQ(save(*second), saved);
}

TEST_F(SceneFileTest, AScenePartUsedTwiceSideBySideIsNoCycle)
{
    // The leaf is included four times, twice in each of two branches. A check that refused every
    // scene already seen would fail here; only a scene that is still being read may count as a
    // cycle.
    serve({{"leaf.scene", "<Scene><Node Name='leaf'/></Scene>"},
           {"branch.scene", "<Scene><Node Children='leaf.scene'/><Node Children='leaf.scene'/></Scene>"},
           {"tree.scene", "<Scene><Node Children='branch.scene'/><Node Children='branch.scene'/></Scene>"}});
    Node* tree = load("tree.scene");
    EXPECT_NE(tree->find_node(Atom("leaf"), true), nullptr);
}

TEST_F(SceneFileTest, AFailedLoadThrowsAndLeavesNothingBehind)
{
    const struct {
        const char* why;
        const char* scene;
    } cases[] = {
        {"unknown element", "<Scene><Node Name='a'/><Sprite Name='b'/></Scene>"},
        {"unknown element deep down", "<Scene><Node><Node><Wheel/></Node></Node></Scene>"},
        {"unknown attribute", "<Scene><Node Colour='red'/></Scene>"},
        {"opacity that is no number", "<Scene><Node Opacity='half'/></Scene>"},
        {"visibility that is no word", "<Scene Visibility='maybe'/>"},
        {"missing animation", "<Scene Animation='missing.anim'/>"},
        {"malformed", "<Scene><Node Name='a'></Scene>"},
        {"truncated", "<Scene><Node Name='a'/"},
        {"garbage", "\x01\x02 not xml \xff"},
    };
    for (const auto& c : cases) {
        serve({{"bad.scene", c.scene}});
        // A fresh holder for each case, so nodes left from a half-built scene would show up as its
        // children. Several cases fail only after earlier elements have been read, such as 'a'
        // before the unknown Sprite.
        Node holder("holder", &root);
        try {
            load("bad.scene", &holder);
            ADD_FAILURE() << c.why << ": loaded";
        } catch (const GluckBadResource& gluck) {
            EXPECT_EQ(text(gluck.get_where()), "norv::lib3d::node::create_from_resource") << c.why;
            EXPECT_EQ(text(gluck.get_what()), "error parsing resource") << c.why;
            EXPECT_EQ(text(gluck.get_resource().get_text()), "bad.scene") << c.why;
        }
        EXPECT_TRUE(holder.get_children().empty()) << c.why;
    }
}

// The error names the scene that failed, and the top scene of the load.
TEST_F(SceneFileTest, AFailedChildrenSceneIsNamed)
{
    // Added only when the failing scene is not the top one, which is why "including itself"
    // expects the message without it. In "two scenes down" the message names broken.scene and
    // top.scene but not middle.scene between them.
    const std::string from_top = " (read through \"Children\" from top.scene)";
    const struct {
        const char* why;
        const char* scene;
        const char* failed;
        std::string what;
    } cases[] = {
        {"missing", "<Scene><Node Children='missing.scene'/></Scene>", "missing.scene",
         "error parsing resource" + from_top},
        {"of another kind", "<Scene><Node Children='other.scene'/></Scene>", "other.scene",
         "error parsing resource" + from_top},
        {"malformed", "<Scene><Node Children='broken.scene'/></Scene>", "broken.scene",
         "error parsing resource" + from_top},
        {"with an unknown element", "<Scene><Node Children='refused.scene'/></Scene>", "refused.scene",
         "error parsing resource" + from_top},
        {"two scenes down", "<Scene><Node Children='middle.scene'/></Scene>", "broken.scene",
         "error parsing resource" + from_top},
        {"including itself", "<Scene><Node Children='top.scene'/></Scene>", "top.scene",
         "Scene includes itself through \"Children\""},
        {"in a cycle", "<Scene><Node Children='loop.scene'/></Scene>", "loop.scene",
         "Scene includes itself through \"Children\"" + from_top},
    };
    for (const auto& c : cases) {
        // Only top.scene changes between cases. The cycle runs from top to loop to around and back
        // to loop, so the error names loop.scene, the scene about to be entered a second time, and
        // not around.scene, which asks for it.
        serve({{"top.scene", c.scene},
               {"other.scene", "<Level/>"},
               {"broken.scene", "<Scene><Node></Scene>"},
               {"refused.scene", "<Scene><Node/><Wheel/></Scene>"},
               {"middle.scene", "<Scene><Node/><Node Children='broken.scene'/></Scene>"},
               {"loop.scene", "<Scene><Scene Children='around.scene'/></Scene>"},
               {"around.scene", "<Scene Children='loop.scene'/>"}});
        Node holder("holder", &root);
        try {
            load("top.scene", &holder);
            ADD_FAILURE() << c.why << ": loaded";
        } catch (const GluckBadResource& gluck) {
            EXPECT_EQ(text(gluck.get_what()), c.what) << c.why;
            EXPECT_EQ(text(gluck.get_resource().get_text()), c.failed) << c.why;
        }
        EXPECT_TRUE(holder.get_children().empty()) << c.why;
    }
}

TEST_F(SceneFileTest, AMissingSceneThrowsWithItsName)
{
    serve({});
    try {
        load("Data/Nothing.scene");
        ADD_FAILURE() << "loaded";
    } catch (const GluckBadResource& gluck) {
        // The error carries the normalised name, in lower case, not the spelling the caller used.
        EXPECT_EQ(text(gluck.get_resource().get_text()), "data/nothing.scene");
    }
    EXPECT_TRUE(root.get_children().empty());
}

// Moves its target along x by one unit a second for two seconds.
const char* const move_anim = "<Animation><MathVector3f>"
                              "<PrimitiveAnimation Target='' Param='Position'><Envelope><Keys>"
                              "<Key Time='0' Value='0 0 0' Linear='1 0 0'/><Key Time='2' Value='2 0 0'/>"
                              "</Keys></Envelope></PrimitiveAnimation>"
                              "</MathVector3f></Animation>";

// Runs the two-second animation above on 'mover', a node one level below 'parent', so that either
// can be hidden. Time passes only through step(), which makes the expected positions exact sums of
// half seconds.
class AnimatedSceneTest : public SceneFileTest {
protected:
    Node* load_animated(const std::string& attributes)
    {
        serve({{"data/move.anim", move_anim},
               {"one.scene", "<Scene><Node Name='parent'><Node Name='mover' Animation='Data/Move.anim' " +
                                 attributes + "/></Node></Scene>"}});
        // Every call adds another tree under the root. The search starts at the new one, so it
        // finds its own 'mover' and not one from an earlier call.
        return load("one.scene")->find_node(Atom("mover"), true);
    }

    static void step(int frames)
    {
        // Each frame is half a second. No node is named, so nodes loaded earlier in the test can
        // move on as well.
        for (int i = 0; i < frames; ++i)
            animate::Soul::update_all(0.5);
    }
};

TEST_F(AnimatedSceneTest, AnAnimationFileDrivesTheNode)
{
    Node* looped = load_animated("");
    ASSERT_NE(looped->get_animation(), nullptr);
    // Five frames are 2.5 seconds. The looped node wraps after 2 and stands at 0.5; the clamped
    // one below stays on its last key, at 2.
    step(5);
    EXPECT_NEAR(looped->get_position().x, 0.5f, 1e-6f);

    Node* clamped = load_animated("AnimationLooped='false'");
    step(5);
    EXPECT_NEAR(clamped->get_position().x, 2, 1e-6f);
}

TEST_F(AnimatedSceneTest, HiddenSubtreesDoNotAnimate)
{
    Node* hidden = load_animated("Visibility='false'");
    step(2);
    EXPECT_EQ(hidden->get_position().x, 0);

    Node* below_hidden = load_animated("");
    // Here the mover itself stays visible and only its parent is hidden, which must stop it just
    // the same.
    below_hidden->get_parent()->set_visible(false);
    step(2);
    EXPECT_EQ(below_hidden->get_position().x, 0);
    below_hidden->get_parent()->set_visible(true);
    step(1);
    // One frame after showing the parent, x is 0.5 and not 1.5: the second spent hidden is not
    // caught up.
    EXPECT_NEAR(below_hidden->get_position().x, 0.5f, 1e-6f);
}

TEST_F(AnimatedSceneTest, ADuplicateRunsACopyOfTheAnimationOnItself)
{
    Node* source = load_animated("");
    // Moves the source to 0.5 before the copy is made, so a copy that kept the source's time would
    // be told apart: after two more frames it would stand at 1.5 instead of 1.
    step(1);
    Node* copy = source->duplicate();
    EXPECT_NE(copy->get_animation(), source->get_animation());
    // Hiding the source holds it at 0.5 while the copy runs on, which shows that the two do not
    // share one animation.
    source->set_visible(false);
    step(2);
    EXPECT_NEAR(source->get_position().x, 0.5f, 1e-6f);
    // Binding rewound the copy to its start.
    EXPECT_NEAR(copy->get_position().x, 1.0f, 1e-6f);
}

} // namespace
} // namespace norv::lib3d::node
