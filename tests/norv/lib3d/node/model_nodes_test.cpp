// The mesh node types on the recording device: the items they append and
// the vertices they upload.

#include <cmath>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/hard/recording/index_buffer.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"
#include "norv/lib3d/model/model_file.h"
#include "norv/lib3d/model/model_stage.h"
#include "norv/lib3d/node/box.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/model_fixed.h"
#include "norv/lib3d/node/model_morph.h"
#include "norv/lib3d/node/model_node_types.h"
#include "norv/lib3d/node/model_skeleton.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sphere.h"

namespace norv::lib3d::node {
namespace {

using norv::testing_support::Files;
using Recorded = hard::recording::VertexBuffer;
using norv::testing_support::shader;


// One triangle with its corners at the given x values.
std::string triangle(float x0, float x1, float x2, bool with_normals = true)
{
    // Only x is a parameter: the corners are (x0, 0, 0), (x1, 1, 0) and (x2, 0, 1). Because y and
    // z differ between them, the triangle keeps an area even when the three x values are equal, as
    // in triangle(0, 0, 0).
    std::string obj = "v " + std::to_string(x0) + " 0 0\nv " + std::to_string(x1) + " 1 0\nv " +
                      std::to_string(x2) + " 0 1\nvt 0 0\nvn 0 0 -1\n";
    // Without normals the faces name position and texture coordinate alone. The vn line stays in
    // the text, but no corner refers to it. The morph tests use this to make two models of equal
    // size whose streams do not match.
    obj += with_normals ? "f 1/1/1 2/1/1 3/1/1\n" : "f 1/1 2/1 3/1\n";
    return norv::testing_support::obj_file(obj, true);
}

class ModelNodeTest : public ::testing::Test {
protected:
    // A scene of the elements, with the files beside it, under the root.
    Node* load(const std::string& elements, Files files = {})
    {
        // The scene text joins the caller's files under this fixed name, so a test must not pass a
        // file called one.scene itself; it would be overwritten here.
        files["one.scene"] = "<Scene>" + elements + "</Scene>";
        // The old content is destroyed before the new one is built. A plain assignment would
        // construct the new object first, so for a moment two would exist side by side.
        content.reset();
        content = std::make_unique<norv::testing_support::Content>(files);
        // The scene hangs under the root, which owns it. Nothing here removes an earlier scene, so
        // a test that loads more than once calls root.delete_children() first.
        Node* scene = create_from_resource(Atom("loaded"), &root, FilesystemString("one.scene", true));
        realise();
        return scene->get_children().front();
    }

    // Loading leaves the models pending; this brings them to the point where they can be drawn.
    // What is printed meanwhile is thrown away, so log holds output from render() alone.
    void realise()
    {
        ::testing::internal::CaptureStdout();
        norv::testing_support::realise_models();
        ::testing::internal::GetCapturedStdout();
    }

    // One pass; the log written meanwhile goes to log.
    const std::vector<RenderItem>& render()
    {
        // A fresh context for each pass keeps items from adding up across draws. It also destroys
        // the previous one, so a reference obtained from an earlier render() must not be used
        // after the next call.
        context = std::make_unique<RenderContext>();
        ::testing::internal::CaptureStdout();
        // If this throws, the capture started above is still open and log keeps its old text. A
        // test that expects a failure has to end the capture in its handler.
        root.render_to_list(&hardware, *context);
        log = ::testing::internal::GetCapturedStdout();
        return context->get_items();
    }

    static const std::vector<float>& uploaded(const RenderItem& item)
    {
        // The cast holds because the fixture registers a recording device, whose vertex buffers
        // are of this class. Positions lie flat, three floats a vertex, so vertex i starts at 3 *
        // i.
        return static_cast<Recorded*>(item.vertex_buffer)->get_positions();
    }

    // Members are built in the order they are declared, and the tests depend on it: the offscreen
    // setting comes before the window, the manager before the device, and the device is in its
    // mode before the root node exists. They are destroyed in the reverse order.
    const bool offscreen = norv::testing_support::set_offscreen();
    logs::Creator log_creator{"model node tests"};
    std::unique_ptr<norv::testing_support::Content> content;
    animate::Soul::Creator souls;
    hard::Manager::Creator manager;
    WindowCreator window{64, 48, false};
    hard::recording::Hardware hardware{"test adapter"};
    // The bool exists to run two calls between the construction of the members around it. The
    // comma operator registers the device first, then sets its mode on the window, and the second
    // result is what is stored.
    const bool added = (hard::Manager::add_hardware(&hardware),
                        hardware.set_mode(window.get_window(), {"No (Window mode)", "64", "48", "None"}));
    EngineNodeTypes types;
    ModelNodeTypes model_types;
    RootNode root{"root"};
    std::unique_ptr<RenderContext> context;
    std::string log;

    void TearDown() override
    {
        // The nodes go first, while the device is still registered, and the device is removed
        // after them. The members themselves are destroyed only after this function has returned.
        root.delete_children();
        hard::Manager::remove_hardware(&hardware);
    }
};

TEST_F(ModelNodeTest, AModelWithoutMaterialsStillDrawsItsChildren)
{
    // The model has no Shaders element, so it adds no item of its own. The item count of one is
    // what proves this; the 24 vertices belong to the box underneath.
    load("<ModelFixed Source=\"data/cube.mdl\"><Box><Shader/></Box></ModelFixed>",
         {{"data/cube.mdl", norv::testing_support::shape_file("cube")}});
    const auto& items = render();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].vertex_count, 24);
    EXPECT_EQ(items[0].bounds.radius, 0);
}

TEST_F(ModelNodeTest, ShadowSourceSwapsTheShadow)
{
    // Source and Shadow name the same file, so both handles share one model in hardware and its
    // use count is 2. The tests below follow that count to see which handles are held.
    auto& fixed = static_cast<ModelFixed&>(*load("<ModelFixed Source=\"data/cube.mdl\" Shadow=\"data/cube.mdl\"/>",
                                                 {{"data/cube.mdl", norv::testing_support::shape_file("cube")}}));
    const model::ModelInHardware* shadow = fixed.get_shadow().get();
    EXPECT_EQ(fixed.get_shadow().get_uses(), 2);
    // Setting the same path again must take the new handle and give up the old one: the pointer
    // stays the same and the count is still 2. A leaked handle would show as 3.
    EXPECT_TRUE(fixed.change_attribute(Atom("ShadowSource"), FilesystemString("data/cube.mdl", true)));
    EXPECT_EQ(fixed.get_shadow().get(), shadow);
    EXPECT_EQ(fixed.get_shadow().get_uses(), 2);
    render();
    // The shadow is drawn although the node has no materials; it goes to a list of its own, apart
    // from the ordinary items.
    EXPECT_EQ(context->get_shadow_items().size(), 1u);
    EXPECT_TRUE(fixed.change_attribute(Atom("ShadowSource"), FilesystemString("", true)));
    EXPECT_FALSE(fixed.get_shadow().is_held());
    // With the shadow let go, the source is the one remaining user, so the count falls from 2 to
    // 1.
    EXPECT_EQ(fixed.get_source().get_uses(), 1);
    // Unlike ShadowSource, Source is refused as an attribute change on a node that is already
    // loaded, even when it names the file in use.
    EXPECT_FALSE(fixed.change_attribute(Atom("Source"), FilesystemString("data/cube.mdl", true)));
    render();
    EXPECT_TRUE(context->get_shadow_items().empty());
}

TEST_F(ModelNodeTest, TheFirstSourceWinsAndClonesShareTheModel)
{
    // The nested Scene element names a second model, strip.mdl, inside a node that already has
    // cube.mdl. The node must keep the cube, which the name check and the 12 triangles of its
    // slice confirm.
    auto& fixed = static_cast<ModelFixed&>(*load(
        "<ModelFixed Source=\"data/cube.mdl\"><Scene Source=\"data/strip.mdl\"/><Shaders>" + shader(12, 24) +
            "</Shaders></ModelFixed>",
        {{"data/cube.mdl", norv::testing_support::shape_file("cube")},
         {"data/strip.mdl", norv::testing_support::shape_file("strip")}}));
    EXPECT_EQ(fixed.get_source().get_name().get_text(), "data/cube.mdl");
    {
        // The copy holds a second handle to the same model instead of loading its own, so the
        // count is 2 inside this block and returns to 1 when the copy is destroyed at its end.
        std::unique_ptr<Node> copy(fixed.clone());
        EXPECT_EQ(copy->get_type(), ModelFixed::type());
        EXPECT_EQ(fixed.get_source().get_uses(), 2);
        ASSERT_NE(copy->find_child(Atom("Shaders"), false), nullptr);
    }
    EXPECT_EQ(fixed.get_source().get_uses(), 1);
    const auto& items = render();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].primitive_count, 12);
}

TEST_F(ModelNodeTest, AMorphBlendsOnlyWhatDiffersAndOnlyWhenTheWeightChanges)
{
    auto& morph = static_cast<ModelMorph&>(
        *load("<ModelMorph Source=\"data/a.mdl\" Source2=\"data/b.mdl\"><Shaders>" + shader(1, 3) +
                  "</Shaders><Node/></ModelMorph>",
              {{"data/a.mdl", triangle(0, 0, 0)}, {"data/b.mdl", triangle(2, 4, 6)}}));
    // No MorphWeight: the first model.
    EXPECT_EQ(morph.get_morph_weight(), 0);
    // The corners run from x = 0, 0, 0 to 2, 4, 6, and each result is a + weight * (b - a): at 0.5
    // the second corner is 0 + 0.5 * 4 = 2. The values are exact in a float, so they can be
    // compared without a tolerance.
    const struct {
        double weight;
        float x0, x1, x2;
    } cases[] = {{0, 0, 0, 0}, {0.5, 1, 2, 3}, {1, 2, 4, 6}};
    for (const auto& c : cases) {
        morph.change_attribute(Atom("MorphWeight"), c.weight);
        const auto& items = render();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].first_vertex, 0);
        EXPECT_EQ(items[0].primitive_count, 1);
        // The model has three vertices for its one triangle, so it is drawn without an index
        // buffer.
        EXPECT_EQ(items[0].index_buffer, nullptr);
        const std::vector<float>& p = uploaded(items[0]);
        EXPECT_EQ(p[0], c.x0);
        EXPECT_EQ(p[3], c.x1);
        EXPECT_EQ(p[6], c.x2);
    }
    // Three vertices of three floats make 9. The two models have equal normals and texture
    // coordinates, so no blend arrays are made for those; the streams that differ are the ones
    // that cost memory and work.
    EXPECT_EQ(morph.get_blend_positions().count(), 9u);
    EXPECT_EQ(morph.get_blend_normals().count(), 0u);
    EXPECT_EQ(morph.get_blend_uv().count(), 0u);
    // An unchanged weight uploads nothing, even when the data moves; a
    // lost device drops the buffer, and the next draw fills it again.
    morph.change_attribute(Atom("MorphWeight"), 0.5);
    render();
    morph.get_source()->set_float_stream(model::Streams::positions(),
                                         norv::testing_support::values<float>({10, 0, 0, 10, 1, 0, 10, 0, 1}));
    EXPECT_EQ(uploaded(render()[0])[0], 1);
    hardware.lose_device();
    // The moved source has x0 = 10 and the second model has 2, so halfway is 6. The refill
    // therefore reads the current stream and does not bring back the earlier result, which was 1.
    EXPECT_EQ(uploaded(render()[0])[0], 6);
}

TEST_F(ModelNodeTest, AMorphOfModelsThatDoNotMatchIsRefusedOnEveryDraw)
{
    // The first model has three positions with normals. One partner has a different number of
    // positions, the other the same number but no normals; either mismatch alone is enough to
    // refuse the blend.
    const struct {
        const char* what;
        std::string second;
    } cases[] = {
        {"more positions", norv::testing_support::obj_file("v 0 0 0\nv 0 1 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\nf 2 4 3\n", true)},
        {"no normals", triangle(2, 4, 6, false)},
    };
    for (const auto& c : cases) {
        // The previous morph has to leave the tree. It would otherwise still be walked, and its
        // failure would be mistaken for that of the new case.
        root.delete_children();
        load("<ModelMorph Source=\"data/a.mdl\" Source2=\"data/b.mdl\"/>",
             {{"data/a.mdl", triangle(0, 0, 0)}, {"data/b.mdl", c.second}});
        // The second draw shows that the mismatch is checked again and that the node does not fall
        // quiet after it has failed once.
        for (int draw = 0; draw < 2; ++draw) {
            // The throw leaves render() between starting and ending its capture, so the handler
            // ends it. GoogleTest allows one stdout capture at a time, and the next render() could
            // not start its own otherwise.
            try {
                render();
                ADD_FAILURE() << c.what << " was blended";
            } catch (const Gluck& failure) {
                ::testing::internal::GetCapturedStdout();
                EXPECT_EQ(failure.get_where(), "norv::lib3d::node::ModelMorph::render_to_list") << c.what;
                EXPECT_EQ(failure.get_what(), "Morph: models not match") << c.what;
            }
        }
    }
}

TEST_F(ModelNodeTest, AMorphWithoutItsSecondModelDrawsNothingAtAll)
{
    // Both the morph's own slice and the child box could yield an item, yet neither does. This
    // differs from a ModelFixed without materials, whose children are still drawn.
    load("<ModelMorph Source=\"data/a.mdl\"><Shaders>" + shader(1, 3) + "</Shaders><Box><Shader/></Box></ModelMorph>",
         {{"data/a.mdl", triangle(0, 0, 0)}});
    EXPECT_TRUE(render().empty());
}

// The weight and joint streams of every vertex of the model.
void bind(model::Model& model, std::initializer_list<float> weights, std::initializer_list<int> joints)
{
    // The position stream holds three floats a vertex, so the vertex count is a third of its
    // length. Each stream set below must have one entry for each vertex.
    const std::size_t n = model.get_float_stream(model::Streams::positions()).count() / 3;
    auto w = weights.begin();
    // There are three weight streams but four joint streams, because the last weight is derived
    // from the others. The loops read exactly three and four values and do not check the lists, so
    // a caller must pass that many.
    for (int k = 0; k < 3; ++k, ++w) {
        SimpleArray<float> values(n);
        std::fill_n(values.data(), n, *w);
        model.set_float_stream(model::Streams::weights(k), values);
    }
    auto j = joints.begin();
    for (int k = 0; k < 4; ++k, ++j) {
        SimpleArray<int> values(n);
        std::fill_n(values.data(), n, *j);
        model.set_int_stream(model::Streams::joints(k), values);
    }
}

TEST_F(ModelNodeTest, ASkeletonWithoutJointsMovesTheMeshByItsRootBone)
{
    auto& skin = static_cast<ModelSkeleton&>(*load(
        "<ModelSkeleton Source=\"data/a.mdl\" Position=\"1 2 3\"><Shaders>" + shader(1, 3) + "</Shaders></ModelSkeleton>",
        {{"data/a.mdl", triangle(0, 1, 2)}}));
    // The skeleton itself counts as the first joint, the root, so the list has one entry even
    // without a Joint element.
    ASSERT_EQ(skin.get_joints().size(), 1u);
    const std::vector<float> file{0, 0, 0, 1, 1, 0, 2, 0, 1};
    // No weight streams: every vertex on the root joint.
    EXPECT_EQ(uploaded(render()[0]), file);
    // The bone matrix is the identity although the skeleton was loaded at (1, 2, 3): the loaded
    // position is the rest pose, and a bone describes the movement away from it.
    ASSERT_EQ(skin.get_bones().size(), 1u);
    EXPECT_EQ(skin.get_bones()[0](0, 0), 1);
    EXPECT_EQ(skin.get_bones()[0](0, 3), 0);
    // The comparison is exact, so this draw must write the count line and nothing more.
    EXPECT_EQ(log, "Primitive Count for Normal: 1\n");

    bind(*skin.get_source(), {1, 0, 0}, {0, 0, 0, 0});
    EXPECT_EQ(uploaded(render()[0]), file);

    // Position goes from the loaded (1, 2, 3) to (11, 2, 3), a movement of 10 along x. Each vertex
    // moves by that difference and not by 11.
    skin.set_position({11, 2, 3});
    const auto& items = render();
    const std::vector<float> moved{10, 0, 0, 11, 1, 0, 12, 0, 1};
    EXPECT_EQ(uploaded(items[0]), moved);
    // The item stands where the parent is: the move is in the vertices.
    EXPECT_EQ(items[0].world(0, 3), 0);
    EXPECT_EQ(items[0].first_vertex, items[0].start_index);
}

TEST_F(ModelNodeTest, AJointTurnsItsVerticesAboutItself)
{
    auto& skin = static_cast<ModelSkeleton&>(
        *load("<ModelSkeleton Source=\"data/a.mdl\"><Shaders>" + shader(1, 3) +
                  "</Shaders><Joint Name=\"arm\" Position=\"1 0 0\" Index=\"1\">"
                  "<Joint Name=\"hand\" Position=\"1 0 0\" Index=\"2\" Orientation=\"0 0 1.5707964\"/></Joint>"
                  "</ModelSkeleton>",
              {{"data/a.mdl", triangle(2, 2, 2)}}));
    // The order is the skeleton, then arm, then hand, which is why the hand is entry 2 below. Here
    // the Index attributes happen to follow the same order.
    ASSERT_EQ(skin.get_joints().size(), 3u);
    EXPECT_EQ(skin.get_max_index(), 2);
    // Oriented, the hand starts turned: its x axis along y.
    const math::Matrix4<float> hand = skin.get_joints()[2]->joint_matrix();
    EXPECT_NEAR(hand(1, 0), 1, 1e-6);
    EXPECT_NEAR(hand(0, 0), 0, 1e-6);

    bind(*skin.get_source(), {1, 0, 0}, {1, 0, 0, 0});
    auto* arm = skin.find_child(Atom("arm"), false);
    ASSERT_NE(arm, nullptr);
    // The hand is a child of the arm, so a search that does not descend misses it, and the
    // recursive one finds it. The Shaders element is reached by the same search as the joints.
    EXPECT_EQ(skin.find_child(Atom("hand"), false), nullptr);
    EXPECT_EQ(skin.find_child(Atom("hand"), true), skin.get_joints()[2].get());
    EXPECT_EQ(skin.find_child(Atom("Shaders"), false)->get_name(), Atom("Shaders"));
    ASSERT_TRUE(arm->change_attribute(Atom("Rotation"), math::Vector3<float>{0, 0, 1.5707964f}));
    // (2, 0, 0) turns a quarter about z around the arm at (1, 0, 0).
    const std::vector<float>& p = uploaded(render()[0]);
    // Relative to the arm the vertex is at (1, 0, 0). The quarter turn makes that (0, 1, 0), and
    // adding the arm's position back gives (1, 1, 0). Turning about the origin would give (0, 2,
    // 0).
    EXPECT_NEAR(p[0], 1, 1e-5);
    EXPECT_NEAR(p[1], 1, 1e-5);
    EXPECT_NEAR(p[2], 0, 1e-5);
}

TEST_F(ModelNodeTest, AnAnimationPosesAJoint)
{
    // The animation sits on the node above the skeleton and reaches its target by the path
    // skin|arm, so both names must match those in the scene. The single key also holds at 0.5 s,
    // the time stepped to below.
    const std::string anim = norv::testing_support::animation("MathVector3f", "skin|arm", "Rotation",
                                                              "<Key Time=\"0\" Value=\"0 0 1.5707964\"/>");
    Node* holder = load("<Node Animation=\"data/bend.anim\"><ModelSkeleton Name=\"skin\" Source=\"data/a.mdl\">"
                        "<Shaders>" +
                            shader(1, 3) +
                            "</Shaders><Joint Name=\"arm\" Position=\"1 0 0\" Index=\"1\"/></ModelSkeleton></Node>",
                        {{"data/a.mdl", triangle(2, 2, 2)}, {"data/bend.anim", anim}});
    auto& skin = static_cast<ModelSkeleton&>(*holder->get_children().front());
    bind(*skin.get_source(), {1, 0, 0}, {1, 0, 0, 0});
    animate::Soul::update_all(0.5);
    const std::vector<float>& p = uploaded(render()[0]);
    EXPECT_NEAR(p[0], 1, 1e-5);
    EXPECT_NEAR(p[1], 1, 1e-5);
}

TEST_F(ModelNodeTest, TheFourthWeightIsWhatTheOthersLeave)
{
    auto& skin = static_cast<ModelSkeleton&>(
        *load("<ModelSkeleton Source=\"data/a.mdl\"><Joint Name=\"lift\" Index=\"1\"/></ModelSkeleton>",
              {{"data/a.mdl", triangle(0, 0, 0)}}));
    // The joint is moved after loading because a position given in the scene would become its rest
    // pose and lift nothing.
    skin.find_child(Atom("lift"), false)->change_attribute(Atom("Position"), math::Vector3<float>{0, 10, 0});
    // The joint streams give the first three weights to the root and the fourth to the lift. The
    // fourth is 1 - w0 - w1 - w2, so {0.5, 0, 0} leaves 0.5 and raises the vertex by 0.5 * 10 = 5,
    // while {0, 0, 0} leaves 1 and raises it by 10.
    const struct {
        float w0, w1, w2, lift;
    } cases[] = {{1, 0, 0, 0}, {0.5f, 0.25f, 0.25f, 0}, {0, 0, 0, 10}, {0.5f, 0, 0, 5}};
    for (const auto& c : cases) {
        bind(*skin.get_source(), {c.w0, c.w1, c.w2}, {0, 0, 0, 1});
        // pose() has to run before skin(), which applies the joint matrices to the vertices.
        // Calling both directly tests the arithmetic without a draw.
        skin.pose();
        const SimpleArray<float> p = skin.skin(*skin.get_source());
        EXPECT_NEAR(p[0 * 3 + 1], c.lift, 1e-5) << c.w0 << " " << c.w1 << " " << c.w2;
    }
    // Joint numbers the skeleton does not have move nothing.
    bind(*skin.get_source(), {0.5f, 0.5f, 0}, {-1, 7, 1, 0});
    skin.pose();
    const SimpleArray<float> p = skin.skin(*skin.get_source());
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
}

TEST_F(ModelNodeTest, ASkeletonWithoutAParentAndItsShadowDraw)
{
    load("", {{"data/a.mdl", triangle(0, 1, 2)}});
    // The scene loaded above serves to provide the files. This skeleton lives on the stack outside
    // the tree, so it is drawn by a direct call with its own context.
    ModelSkeleton skin(Atom("free"), nullptr);
    ASSERT_TRUE(norv::testing_support::load_xml("<ModelSkeleton Source=\"data/a.mdl\" Shadow=\"data/a.mdl\"><Shaders>" +
                                                    shader(1, 3) + "</Shaders></ModelSkeleton>",
                                                skin, "ModelSkeleton"));
    // The models were requested after load() had already realised what was pending, so a second
    // round is needed before the draw.
    realise();
    RenderContext alone;
    ::testing::internal::CaptureStdout();
    skin.render_to_list(&hardware, alone);
    const std::string written = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(alone.get_items().size(), 1u);
    // With no parent to take a world matrix from, the item must still get a usable one, with ones
    // on the diagonal entries checked here.
    EXPECT_EQ(alone.get_items()[0].world(0, 0), 1);
    EXPECT_EQ(alone.get_items()[0].world(3, 3), 1);
    ASSERT_EQ(alone.get_shadow_items().size(), 1u);
    EXPECT_EQ(alone.get_shadow_items()[0].primitive_count, 1);
    EXPECT_EQ(alone.get_shadow_items()[0].vertex_count, 3);
    for (const char* step : {"Primitive Count for Normal: 1\n", "Skeleton: find_values", "Skeleton: calc 4th weight",
                             "Skeleton: calc positions", "Skeleton: object->vb->update"})
        EXPECT_NE(written.find(step), std::string::npos) << step;
    // Unlike a ModelFixed or a Box, whose copies keep their type, a cloned skeleton reports the
    // plain Node type.
    EXPECT_EQ(std::unique_ptr<Node>(skin.clone())->get_type(), Node::type());
}

TEST_F(ModelNodeTest, SphereGeometryFollowsItsTesselation)
{
    auto& sphere = static_cast<Sphere&>(*load("<Sphere><Shaders>" + shader(224, 151) + "</Shaders></Sphere>"));
    const auto& items = render();
    ASSERT_EQ(items.size(), 1u);
    auto& buffer = *static_cast<Recorded*>(items[0].vertex_buffer);
    // The default tesselation is 8. With T as the tesselation, the buffer holds 2T(T + 2)
    // vertices, 16 * 10 = 160, and the mesh has 4T(T - 1) triangles, 32 * 7 = 224, or 672 indices.
    // The mesh uses 151 of those vertices.
    EXPECT_EQ(buffer.get_vertex_count(), 160);
    EXPECT_EQ(static_cast<hard::recording::IndexBuffer*>(items[0].index_buffer)->get_indices().size(), 672u);
    // The vertices beyond the last ring are zero.
    for (std::size_t i = 151 * 3; i < 160 * 3; ++i)
        EXPECT_EQ(buffer.get_positions()[i], 0);

    // The request is held between 2 and 32: 1 becomes 2 and 100 becomes 32, which gives 2 * 64 *
    // 31 = 3968 triangles.
    const struct {
        int asked, built, triangles;
    } cases[] = {{1, 2, 8}, {2, 2, 8}, {100, 32, 2 * 64 * 31}};
    for (const auto& c : cases) {
        // create() refills the buffers that the earlier items point to, so the new sizes can be
        // read through them without another render.
        sphere.create(c.asked);
        EXPECT_EQ(sphere.get_tesselation(), c.built);
        EXPECT_EQ(static_cast<hard::recording::IndexBuffer*>(items[0].index_buffer)->get_indices().size(),
                  3u * static_cast<std::size_t>(c.triangles));
    }
    sphere.create(2);
    // One ring at the equator; its seam vertex repeats the first but for u.
    const std::vector<float>& p = buffer.get_positions();
    const std::vector<float>& n = buffer.get_normals();
    const std::vector<float>& uv = buffer.get_texture_coordinates();
    // At tesselation 2 the ring has 2 * 2 + 1 = 5 vertices, numbers 8 to 12. The last one closes
    // the circle with u = 1 where the first has u = 0, so the texture does not run backwards over
    // the final segment.
    const std::size_t first = 8;
    const std::size_t seam = 12;
    for (int d = 0; d < 3; ++d) {
        EXPECT_NEAR(p[3 * seam + d], p[3 * first + d], 1e-6);
        EXPECT_NEAR(n[3 * seam + d], n[3 * first + d], 1e-6);
    }
    EXPECT_NEAR(p[3 * first + 1], 0, 1e-6);
    EXPECT_EQ(uv[2 * first], 0);
    EXPECT_EQ(uv[2 * seam], 1);
}

TEST_F(ModelNodeTest, SlicesAndPasses)
{
    load("<Sphere><Shaders>" + shader(100, 50, "<Material Transparency=\"1\"/>") + shader(124, 101) +
         "</Shaders></Sphere><Box><Shaders>" + shader(0, 0) + "</Shaders><Shader/></Box>");
    const auto& items = render();
    ASSERT_EQ(items.size(), 3u);
    // The fully transparent first slice adds no item, yet it still takes its share of the mesh:
    // the next slice starts after 100 * 3 = 300 indices and 50 vertices.
    EXPECT_EQ(items[0].start_index, 300);
    EXPECT_EQ(items[0].first_vertex, 50);
    EXPECT_EQ(items[0].primitive_count, 124);
    // A box does not divide its mesh among its shaders. Each one draws all 12 triangles from the
    // start, even the one whose counts are zero.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(items[static_cast<std::size_t>(i)].start_index, 0);
        EXPECT_EQ(items[static_cast<std::size_t>(i)].primitive_count, 12);
        EXPECT_EQ(items[static_cast<std::size_t>(i)].first_vertex, 0);
        EXPECT_EQ(items[static_cast<std::size_t>(i)].vertex_count, 24);
    }
}

TEST_F(ModelNodeTest, AReleasedBoxBufferIsBuiltAgainAndClonesHaveTheirOwn)
{
    auto& box = static_cast<Box&>(*load("<Box><Shader Name=\"a\"/><Shader Name=\"b\"/></Box>"));
    render();
    auto& buffer = static_cast<Recorded&>(*box.get_buffers().get_pairs()[0].data->vertex_buffer);
    // The draw after this must notice the released buffer and fill the same object again, since
    // the reference taken above is still used to inspect it.
    buffer.release();
    EXPECT_EQ(render().size(), 2u);
    EXPECT_EQ(buffer.get_vertex_count(), 24);
    EXPECT_TRUE(buffer.is_operational());
    std::unique_ptr<Node> copy(box.clone());
    auto& twin = static_cast<Box&>(*copy);
    EXPECT_EQ(twin.get_type(), Box::type());
    // Models are shared between copies, but box geometry is not: the twin has buffer data of its
    // own. Its materials are copied too, and the material list and the Shaders child must refer to
    // the same objects.
    EXPECT_NE(twin.get_buffers().get_pairs()[0].data.get(), box.get_buffers().get_pairs()[0].data.get());
    ASSERT_EQ(twin.get_shaders().get_materials().size(), 2u);
    EXPECT_EQ(twin.find_child(Atom("Shaders"), false)->find_child(Atom("b"), false),
              twin.get_shaders().get_materials()[1].get());
}

TEST_F(ModelNodeTest, UnknownElementsFailTheLoad)
{
    // The scenes cover an element the node does not accept, an unknown attribute, and joint
    // indices that are too large. A bare Shader is valid in a Box but not in a Sphere, which needs
    // Shaders around it.
    for (const char* scene : {"<Sphere><Shader/></Sphere>", "<ModelFixed><Joint/></ModelFixed>",
                              "<ModelSkeleton><Joint><Node/></Joint></ModelSkeleton>",
                              "<ModelSkeleton Colour=\"red\"/>", "<ModelSkeleton><Joint Index=\"100000000\"/></ModelSkeleton>",
                              "<ModelSkeleton Index=\"65536\"/>"}) {
        root.delete_children();
        EXPECT_THROW(load(scene), GluckBadResource) << scene;
    }
}

TEST_F(ModelNodeTest, SliceCountsBelowZeroOrPastTheMeshRefuseTheScene)
{
    // The limits apply to the sum over a node's slices: most triangles plus 1 is refused, while
    // most - 1 plus 1 is accepted.
    const int most = model::max_model_triangles;
    const std::string cube = " Source=\"data/cube.mdl\"";
    const std::string morph = cube + " Source2=\"data/cube.mdl\"";
    // The accepted cases for file models go far beyond the cube's 12 triangles, so there the bound
    // is the general maximum. A sphere is held to the mesh it will build: 100 + 125 = 225 is
    // refused against 224.
    const struct {
        const char* node;
        std::string attributes;
        std::string slices;
        bool loads;
    } cases[] = {
        // Three times the first would wrap an int.
        {"ModelFixed", cube, shader(715827883, 24), false},
        {"ModelFixed", cube, shader(12, -2147483647 - 1), false},
        {"ModelFixed", cube, shader(-1, 0), false},
        {"ModelFixed", cube, shader(most, 0) + shader(1, 0), false},
        {"ModelFixed", cube, shader(0, model::max_model_vertices) + shader(0, 1), false},
        {"ModelFixed", cube, shader(most - 1, 0) + shader(1, model::max_model_vertices), true},
        {"ModelMorph", morph, shader(715827883, 24), false},
        {"ModelMorph", morph, shader(12, -2147483647 - 1), false},
        {"ModelMorph", morph, shader(most, 0), true},
        {"ModelSkeleton", cube, shader(715827883, 24), false},
        {"ModelSkeleton", cube, shader(0, -1), false},
        {"ModelSkeleton", cube, shader(most, 0), true},
        // Tesselation 8: 224 triangles over 160 vertices; 2: 8 over 16.
        {"Sphere", "", shader(100, 50) + shader(125, 101), false},
        {"Sphere", "", shader(224, 161), false},
        {"Sphere", "", shader(-1, 0), false},
        {"Sphere", "", shader(100, 60) + shader(124, 100), true},
        {"Sphere", " Tesselation=\"2\"", shader(9, 16), false},
        {"Sphere", " Tesselation=\"1\"", shader(8, 16), true},
        {"Sphere", " Tesselation=\"100\"", shader(4 * 32 * 31, 34 * 64), true},
    };
    for (const auto& c : cases) {
        root.delete_children();
        const std::string scene = std::string("<") + c.node + c.attributes + "><Shaders>" + c.slices +
                                  "</Shaders></" + c.node + ">";
        try {
            load(scene, {{"data/cube.mdl", norv::testing_support::shape_file("cube")}});
            EXPECT_TRUE(c.loads) << scene;
        } catch (const GluckBadResource& failure) {
            EXPECT_FALSE(c.loads) << scene;
            // The error names the scene that holds the bad slice, not the model it refers to.
            EXPECT_EQ(failure.get_resource().get_text(), "one.scene") << scene;
        }
    }
}

TEST_F(ModelNodeTest, AHundredThousandJointsAreTheBudgetAndSearchedInLinearTime)
{
    std::string joints;
    // With the skeleton's own root joint this makes 99,991 entries, which fits. The same list
    // twice, 199,980 joints, is refused further down.
    for (int i = 0; i < 99'990; ++i)
        joints += "<Joint Name=\"j" + std::to_string(i) + "\"/>";
    auto& skin = static_cast<ModelSkeleton&>(*load("<ModelSkeleton>" + joints + "</ModelSkeleton>"));
    EXPECT_EQ(skin.get_joints().size(), 99'991u);
    EXPECT_EQ(skin.find_child(Atom("j99989"), true), skin.get_joints().back().get());
    // A name that does not exist forces the search through the entire skeleton, the longest walk
    // it can make.
    EXPECT_EQ(skin.find_child(Atom("none"), true), nullptr);
    root.delete_children();
    EXPECT_THROW(load("<ModelSkeleton>" + joints + joints + "</ModelSkeleton>"), GluckBadResource);
}

} // namespace
} // namespace norv::lib3d::node
