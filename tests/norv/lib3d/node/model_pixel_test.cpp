// The mesh node types drawn on the OpenGL device, headless, and read back:
// one unit a pixel, y up, looking along +z.

#include <chrono>
#include <cmath>
#include <thread>

#include "norv/lib3d/model/model_stage.h"
#include "norv/lib3d/node/flat_stage.h"
#include "norv/lib3d/node/model_node_types.h"
#include "norv/lib3d/node/model_morph.h"
#include "norv/lib3d/node/model_skeleton.h"

namespace norv::lib3d::node {
namespace {

using testing_support::Rgb;
using testing_support::rgb;
using norv::testing_support::shader;

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xff0000;
constexpr std::uint32_t blue = 0x0000ff;

// The emissive part already gives the full colour, so pixels can be compared exactly without
// depending on the lighting.
const char red_material[] = "<Material Diffuse=\"1 0 0\" Emissive=\"1 0 0\"/>";
const char blue_material[] = "<Material Diffuse=\"0 0 1\" Emissive=\"0 0 1\"/>";


// A square of the OBJ text's corners x0..x1, y0..y1, three vertices a
// triangle.
std::string square(int x0, int y0, int x1, int y1)
{
    // The corners go up the left side, across the top and down the right, and the faces 1 2 3 and
    // 3 4 1 keep that one winding. Two triangles with their own vertices explain the 2 and 6 given
    // to shader() later.
    const std::string obj = "v " + std::to_string(x0) + " " + std::to_string(y0) + " 0\nv " + std::to_string(x0) +
                            " " + std::to_string(y1) + " 0\nv " + std::to_string(x1) + " " + std::to_string(y1) +
                            " 0\nv " + std::to_string(x1) + " " + std::to_string(y0) + " 0\nf 1 2 3\nf 3 4 1\n";
    return norv::testing_support::obj_file(obj, true);
}

class ModelPixelTest : public testing_support::FlatStage {
protected:
    // Realises models and pictures, then renders and draws a frame.
    void draw_models()
    {
        // Realisation may take several rounds, so the loop polls until nothing is pending. The
        // deadline turns a model that never finishes into a failure instead of a hang.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        ::testing::internal::CaptureStdout();
        int pending = 0;
        do {
            // The tree is walked in each round, before the pending work is counted, so that
            // whatever a walk asks for is included in the same count.
            fill();
            pending = material::realise_pending() + model::realise_pending();
            // GoogleTest allows fatal assertions only in functions that return void, so this
            // helper cannot return a result.
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (pending != 0);
        ASSERT_TRUE(hardware->start_frame());
        // The list is filled once more here, because the one from the last round was made before
        // that round's realisation.
        hardware->render(fill(), *hardware);
        ::testing::internal::GetCapturedStdout();
    }

    int count(std::uint32_t colour)
    {
        // The loops cover the 64 by 48 picture with the origin in its middle: x from -32 to 31 and
        // y from -24 to 23.
        int n = 0;
        for (int y = -24; y < 24; ++y) {
            for (int x = -32; x < 32; ++x)
                n += at(x, y) == rgb(colour) ? 1 : 0;
        }
        return n;
    }

    ModelNodeTypes model_types;
};

TEST_F(ModelPixelTest, ATwoMaterialCubeShowsTwoColouredSlices)
{
    // Turned about y, the cube shows its -z face (first slice) and its +x face (second).
    load("<ModelFixed Source=\"data/models/cube.mdl\" Scale=\"10 10 10\" Rotation=\"0 -0.5 0\"><Shaders>" +
             shader(6, 12, red_material) + shader(6, 12, blue_material) + "</Shaders></ModelFixed>",
         {{"data/models/cube.mdl", norv::testing_support::shape_file("cube")}});
    draw_models();
    // The edges of a turned cube do not fall on whole pixels, so lower bounds are used instead of
    // exact counts. The two slices of 6 triangles each divide the cube's 12 between the colours.
    EXPECT_GT(count(red), 100);
    EXPECT_GT(count(blue), 30);
    EXPECT_EQ(at(0, 20), rgb(black));
    EXPECT_EQ(at(-25, 0), rgb(black));
}

TEST_F(ModelPixelTest, AMorphDrivenByItsAnimationShowsTheBlend)
{
    // The weight rises from 0 at 0 s to 1 at 2 s.
    const std::string anim = norv::testing_support::animation(
        "double", "", "MorphWeight", "<Key Time=\"0\" Value=\"0\" Linear=\"0.5\"/><Key Time=\"2\" Value=\"1\"/>");
    // The squares span x from -20 to -10 and from 10 to 20, so a weight w moves the shape by 30 *
    // w.
    Node* scene = load("<ModelMorph Source=\"data/models/left.mdl\" Source2=\"data/models/right.mdl\" "
         "Animation=\"data/morph.anim\"><Shaders>" +
             shader(2, 6, red_material) + "</Shaders></ModelMorph>",
         {{"data/models/left.mdl", square(-20, -5, -10, 5)},
          {"data/models/right.mdl", square(10, -5, 20, 5)},
          {"data/morph.anim", anim}});
    draw_models();
    EXPECT_EQ(at(-15, 0), rgb(red));
    EXPECT_EQ(at(15, 0), rgb(black));
    // One second at a slope of 0.5 gives weight 0.5, which puts the square at -5 to 5. Hence 4 and
    // -4 are red and both end positions are empty.
    animate::Soul::update_all(1.0);
    draw_models();
    EXPECT_NEAR(static_cast<ModelMorph*>(scene->get_children().front())->get_morph_weight(), 0.5, 1e-6);
    EXPECT_EQ(at(-15, 0), rgb(black));
    EXPECT_EQ(at(-4, 0), rgb(red));
    EXPECT_EQ(at(4, 0), rgb(red));
    EXPECT_EQ(at(15, 0), rgb(black));
    // The clock is now at 1.9 s and the weight at 0.95, so the square spans 8.5 to 18.5: 15 is
    // inside and 0 is not.
    animate::Soul::update_all(0.9);
    draw_models();
    EXPECT_EQ(at(0, 0), rgb(black));
    EXPECT_EQ(at(15, 0), rgb(red));
}

TEST_F(ModelPixelTest, ATwoJointStripBends)
{
    Node* scene = load("<Node Scale=\"10 10 10\"><ModelSkeleton Name=\"skin\" Source=\"data/models/strip.mdl\">"
                       "<Shaders>" +
                           shader(8, 24, red_material) +
                           "</Shaders><Joint Name=\"tip\" Position=\"1 0 0\" Index=\"1\"/></ModelSkeleton></Node>",
                       {{"data/models/strip.mdl", norv::testing_support::shape_file("strip")}});
    auto* skin = static_cast<ModelSkeleton*>(scene->find_node(Atom("skin"), true));
    draw_models();
    // Every vertex beyond x = 1 follows the tip.
    model::Model& source = *skin->get_source();
    const auto& positions = source.get_float_stream(model::Streams::positions());
    const std::size_t n = positions.count() / 3;
    // Neither zero nor root is written below, so the test relies on a new SimpleArray starting at
    // zero. The local root is a joint stream and hides the fixture's root node for the rest of the
    // function.
    SimpleArray<float> one(n);
    SimpleArray<float> zero(n);
    SimpleArray<int> joint(n);
    SimpleArray<int> root(n);
    for (std::size_t i = 0; i < n; ++i) {
        one[i] = 1;
        // The limit is slightly above 1 so that the vertices at the joint itself, x = 1, stay with
        // the root bone in spite of rounding.
        joint[i] = positions[3 * i] > 1.01f ? 1 : 0;
    }
    source.set_float_stream(model::Streams::weights(0), one);
    source.set_float_stream(model::Streams::weights(1), zero);
    source.set_float_stream(model::Streams::weights(2), zero);
    source.set_int_stream(model::Streams::joints(0), joint);
    for (int k = 1; k < 4; ++k)
        source.set_int_stream(model::Streams::joints(k), root);
    // With the streams bound but the tip not yet turned, the strip must still lie straight. This
    // separates a binding error from an error in the bend.
    draw_models();
    EXPECT_EQ(at(17, 0), rgb(red));
    EXPECT_EQ(at(10, 8), rgb(black));

    animate::Node* tip = skin->find_child(Atom("tip"), false);
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->change_attribute(Atom("Rotation"), math::Vector3<float>{0, 0, 1.5707964f}));
    draw_models();
    EXPECT_EQ(at(5, 0), rgb(red));
    EXPECT_EQ(at(17, 0), rgb(black));
    // The joint is at pixel 10 because of the scale of 10. The point at x = 18 is 8 beyond it, and
    // the quarter turn carries it to (10, 8), while the part before the joint stays where it was.
    EXPECT_EQ(at(10, 8), rgb(red));
}

TEST_F(ModelPixelTest, ABoxFillsItsSquareFromEverySide)
{
    // Four turns about y and two about x bring each of the six sides to the front once. A side
    // that is missing or wound the wrong way would leave its square empty.
    const char* turns[] = {"0 0 0", "0 1.5707964 0", "0 3.1415927 0", "0 -1.5707964 0", "1.5707964 0 0",
                           "-1.5707964 0 0"};
    for (const char* turn : turns) {
        root.delete_children();
        load(std::string("<Box Scale=\"10 10 10\" Rotation=\"") + turn + "\"><Shader>" + red_material + "</Shader></Box>");
        draw_models();
        // The box reaches from -1 to 1, so at scale 10 it covers 20 * 20 = 400 pixels. The exact
        // count catches gaps and overdraw that the single points below would miss.
        EXPECT_EQ(count(red), 400) << turn;
        EXPECT_EQ(at(-9, -9), rgb(red)) << turn;
        EXPECT_EQ(at(8, 8), rgb(red)) << turn;
        EXPECT_EQ(at(-12, 0), rgb(black)) << turn;
        EXPECT_EQ(at(11, 0), rgb(black)) << turn;
    }
}

TEST_F(ModelPixelTest, ASphereIsARoundDisc)
{
    load("<Sphere Scale=\"10 10 10\"><Shaders>" + shader(224, 151, red_material) + "</Shaders></Sphere>");
    draw_models();
    EXPECT_EQ(at(0, 0), rgb(red));
    EXPECT_EQ(at(0, 8), rgb(red));
    EXPECT_EQ(at(-9, 0), rgb(red));
    // This point is about 11.3 from the centre, outside the radius of 10, although it is red in
    // the box test.
    EXPECT_EQ(at(8, 8), rgb(black));
    EXPECT_EQ(at(-12, 0), rgb(black));
    // About pi r^2, less what the polygon cuts off.
    EXPECT_GT(count(red), 280);
    // A full circle of radius 10 covers about 314 pixels, and a regular 16-sided outline inside it
    // about 306. Both limits leave room for how edge pixels are decided.
    EXPECT_LT(count(red), 330);
}

TEST_F(ModelPixelTest, IndicesBeyondSixteenBitsDrawTheirOwnVertices)
{
    // 70,000 vertices at the origin but the last four, a square the two
    // triangles name by indices above 65,535.
    constexpr std::size_t n = 70'000;
    model::ModelFile file;
    file.positions = SimpleArray<float>(3 * n);
    const float corners[4][2] = {{-10, -10}, {-10, 10}, {10, 10}, {10, -10}};
    for (std::size_t k = 0; k < 4; ++k) {
        // The square takes the vertices 69996 to 69999. Cut to 16 bits, 69996 would become 4460, a
        // vertex at the origin, and the triangles would collapse to nothing.
        file.positions[3 * (n - 4 + k)] = corners[k][0];
        file.positions[3 * (n - 4 + k) + 1] = corners[k][1];
    }
    file.indices = norv::testing_support::values<int>({69996, 69997, 69998, 69998, 69999, 69996});
    load("<ModelFixed Source=\"data/models/wide.mdl\"><Shaders>" + shader(2, 70000, red_material) +
             "</Shaders></ModelFixed>",
         {{"data/models/wide.mdl", model::write_model_file(file)}});
    draw_models();
    EXPECT_EQ(count(red), 400);
    EXPECT_EQ(at(0, 0), rgb(red));
}

} // namespace
} // namespace norv::lib3d::node
