// Cameras: projections and frusta, rays, target tracking, the current camera,
// the roots' camera lists, the render pass and saving.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/camera_perspective.h"
#include "norv/lib3d/node/light.h"
#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

// A default-constructed matrix is the identity; the name makes the expectations easier to read.
Matrix identity()
{
    return Matrix();
}

// Adds typed access to a camera loaded from text. The scene owns the cameras it loads, so the
// references are valid only until the root's children are deleted.
class CameraTest : public SceneTest {
protected:
    // The camera must be the first child of the loaded scene, and its type must match T; a
    // mismatch is reported here, before the test goes on.
    template <class T>
    T& loaded(const std::string& element)
    {
        T* camera = node_cast<T>(load_scene(element)->get_children().front());
        EXPECT_NE(camera, nullptr);
        return *camera;
    }
};

// Uses the default field of view 0.9273 and aspect 0.75. The scale c is the cotangent of the half
// angle, about 2, which gives about 1.5 across.
TEST_F(CameraTest, APerspectiveProjectionKeepsTheDevicesConvention)
{
    auto& camera = loaded<CameraPerspective>("<CameraPerspective NearPlane='1' FarPlane='100'/>");
    const Matrix& m = camera.get_block().projection;
    const double c = 1 / std::tan(0.46365);
    EXPECT_NEAR(m(1, 1), c, 1e-4);
    EXPECT_NEAR(m(0, 0), 0.75 * c, 1e-4);
    // With these two values depth 1 maps to (101 - 200) / 99 = -1, and depth 100 to (10100 - 200)
    // / 99 = 100, which becomes 1 after division by w.
    EXPECT_FLOAT_EQ(m(2, 2), 101.0f / 99.0f);
    EXPECT_FLOAT_EQ(m(2, 3), -200.0f / 99.0f);
    // This makes w equal to the depth itself, so the camera looks along positive z.
    EXPECT_EQ(m(3, 2), 1);
    EXPECT_EQ(m(3, 3), 0);
    EXPECT_EQ(m(0, 3), 0);
    EXPECT_EQ(m(1, 3), 0);
}

// Width and height shrink to the range -1 to 1, hence 2 / 800 and 2 / 600, with no division by
// depth.
TEST_F(CameraTest, AParallelProjectionScalesTheBox)
{
    auto& camera =
        loaded<CameraParallel>("<CameraParallel Width='800' Height='600' NearPlane='1' FarPlane='100'/>");
    const Matrix& m = camera.get_block().projection;
    EXPECT_FLOAT_EQ(m(0, 0), 2.0f / 800);
    EXPECT_FLOAT_EQ(m(1, 1), 2.0f / 600);
    // Depth runs the opposite way from the perspective camera: depth 1 gives (-2 + 101) / 99 = 1
    // and depth 100 gives (-200 + 101) / 99 = -1.
    EXPECT_FLOAT_EQ(m(2, 2), -2.0f / 99);
    EXPECT_FLOAT_EQ(m(2, 3), 101.0f / 99);
    EXPECT_EQ(m(0, 3), 0);
    EXPECT_EQ(m(1, 3), 0);
    EXPECT_EQ(m(3, 3), 1);
    // The last two extra values carry the size of the box. A pass copies them into the render
    // context.
    const auto extra = camera.get_extra();
    EXPECT_EQ(extra[2], 800);
    EXPECT_EQ(extra[3], 600);
    EXPECT_TRUE(camera.is_orthographic());
}

// Equal planes, a zero angle, a zero width and a zero height would each put a zero under a
// fraction. The camera must then keep a plain identity, and its frustum must hold finite numbers
// too.
TEST_F(CameraTest, DegenerateCamerasKeepTheIdentityInsteadOfDividingByZero)
{
    for (const char* element : {
             "<CameraPerspective NearPlane='5' FarPlane='5'/>",
             "<CameraPerspective NearPlane='1' FarPlane='100' Fov='0'/>",
             "<CameraParallel NearPlane='5' FarPlane='5' Width='800' Height='600'/>",
             "<CameraParallel NearPlane='1' FarPlane='100' Width='0' Height='600'/>",
             "<CameraParallel NearPlane='1' FarPlane='100' Width='800' Height='0'/>",
         }) {
        SCOPED_TRACE(element);
        // Starts each round with an empty root, so no camera from the previous element stays in
        // the scene.
        root.delete_children();
        auto* camera = static_cast<Camera*>(load_scene(element)->get_children().front());
        // A tolerance of zero asks for the exact identity, not for something near it.
        expect_near(camera->get_block().projection, identity(), 0);
        for (int plane = 0; plane < Frustum::plane_count; ++plane) {
            const Frustum::Plane& p = camera->get_block().frustum.get_plane(static_cast<Frustum::PlaneIndex>(plane));
            EXPECT_TRUE(std::isfinite(p.distance) && std::isfinite(p.normal.x) && std::isfinite(p.normal.z));
        }
    }
}

// The side planes' normals point inwards: the left one leans to the right and forward, the top one
// down and forward, both by half the field of view.
TEST_F(CameraTest, TheFrustaFollowTheProjections)
{
    auto& perspective = loaded<CameraPerspective>("<CameraPerspective NearPlane='1' FarPlane='100' Aspect='1'/>");
    const Frustum& cone = perspective.get_block().frustum;
    EXPECT_EQ(cone.get_plane(Frustum::near_plane).distance, 1);
    EXPECT_EQ(cone.get_plane(Frustum::far_plane).distance, -100);
    // With Aspect 1 the horizontal angle is the vertical one.
    const float half = 0.9273f / 2;
    expect_near(cone.get_plane(Frustum::left_plane).normal, {std::cos(half), 0, std::sin(half)});
    expect_near(cone.get_plane(Frustum::top_plane).normal, {0, -std::cos(half), std::sin(half)});

    auto& parallel = loaded<CameraParallel>("<CameraParallel NearPlane='1' FarPlane='10' Width='8' Height='6'/>");
    const Frustum& box = parallel.get_block().frustum;
    // A sphere of radius 0 tests a single point. The box reaches 4 across and 3 up, so 3.9 and 2.9
    // are inside, 4.5 is not, and depth 11 lies past the far plane at 10.
    EXPECT_EQ(box.classify({{3.9f, 2.9f, 5}, 0}), Frustum::Side::inside);
    EXPECT_EQ(box.classify({{4.5f, 0, 5}, 0}), Frustum::Side::outside);
    EXPECT_EQ(box.classify({{0, 0, 11}, 0}), Frustum::Side::outside);
}

// Guards against building the side planes from the vertical angle. With Fov at a quarter turn the
// projection has 0.75 across and 1 up, so at depth 10 the edges lie at 13.33 and 10.
TEST_F(CameraTest, ThePerspectiveSidePlanesFollowTheHorizontalFieldOfView)
{
    // Aspect 0.75, as on a screen of 4:3: the screen's side edge at depth 10
    // lies where the projection takes x to 1, wider than the top edge.
    auto& camera = loaded<CameraPerspective>(
        "<CameraPerspective NearPlane='1' FarPlane='100' Fov='1.5707963' Aspect='0.75'/>");
    const Matrix& m = camera.get_block().projection;
    const float depth = 10;
    const float side = depth / m(0, 0);
    const float top = depth / m(1, 1);
    EXPECT_NEAR(side, 10 / 0.75f, 1e-3f);
    EXPECT_NEAR(top, 10, 1e-3f);

    const Frustum& frustum = camera.get_block().frustum;
    const float radius = 0.5f;
    // How far along x a sphere's centre sits from the edge when it touches a
    // plane that leans by the half angle.
    const float touching_side = radius * std::hypot(side, depth) / depth;
    const float touching_top = radius * std::hypot(top, depth) / depth;
    // Keeps the test points clear of the exact touching position, where rounding could tip the
    // answer either way.
    const float margin = 0.05f;
    for (const float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        // About 12.45 here and 14.22 on the outer side, around the edge at 13.33.
        const float just_inside = sign * (side - touching_side - margin);
        const float just_outside = sign * (side + touching_side + margin);
        EXPECT_EQ(frustum.classify({{just_inside, 0, depth}, radius}), Frustum::Side::inside);
        EXPECT_EQ(frustum.classify({{sign * side, 0, depth}, radius}), Frustum::Side::intersecting);
        EXPECT_EQ(frustum.classify({{just_outside, 0, depth}, radius}), Frustum::Side::outside);
        // Beyond the top edge's distance sideways, but still on screen.
        EXPECT_EQ(frustum.classify({{sign * (top + 2), 0, depth}, radius}), Frustum::Side::inside);

        EXPECT_EQ(frustum.classify({{0, sign * (top - touching_top - margin), depth}, radius}),
                  Frustum::Side::inside);
        EXPECT_EQ(frustum.classify({{0, sign * (top + touching_top + margin), depth}, radius}),
                  Frustum::Side::outside);
    }
}

// The projection is rebuilt inside the attribute change, so it can be read straight afterwards
// without a render pass.
TEST_F(CameraTest, PropertiesRebuildTheProjectionAtOnce)
{
    CameraPerspective perspective("eye", &root);
    // A camera made in code starts with 0 here, not with the identity's 1, until a property has
    // been set.
    EXPECT_EQ(perspective.get_block().projection(1, 1), 0);
    ASSERT_TRUE(perspective.change_attribute(Atom("NearPlane"), 1.0));
    ASSERT_TRUE(perspective.change_attribute(Atom("FarPlane"), 100.0));
    EXPECT_FLOAT_EQ(perspective.get_block().projection(2, 2), 101.0f / 99.0f);
    ASSERT_TRUE(perspective.change_attribute(Atom("Aspect"), 1.0));
    // With Aspect 1 the two scales are the same, whatever the field of view is.
    EXPECT_FLOAT_EQ(perspective.get_block().projection(0, 0), perspective.get_block().projection(1, 1));
    double value = 0;
    ASSERT_TRUE(perspective.get_attribute(Atom("Fov"), value));
    EXPECT_EQ(value, 0.9273);
    // Each camera type accepts only the attributes it knows: Width is refused here and Fov by the
    // parallel camera below.
    EXPECT_FALSE(perspective.change_attribute(Atom("Width"), 5.0));

    CameraParallel parallel("flat", &root);
    ASSERT_TRUE(parallel.change_attribute(Atom("FarPlane"), 10.0));
    ASSERT_TRUE(parallel.change_attribute(Atom("Width"), 400.0));
    EXPECT_FLOAT_EQ(parallel.get_block().projection(0, 0), 2.0f / 400);
    ASSERT_TRUE(parallel.get_attribute(Atom("FarPlane"), value));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(parallel.change_attribute(Atom("Fov"), 1.0));
}

TEST_F(CameraTest, APerspectiveRayStartsAtTheCameraThroughTheProjectedPoint)
{
    CameraPerspective camera("eye", &root);
    camera.set_position({1, 2, 3});
    const double c = std::cos(0.9273 / 2) / std::sin(0.9273 / 2);
    const Camera::Ray ray = camera.get_world_ray(0.5, -0.25);
    expect_near(ray.origin, {1, 2, 3});
    expect_near(ray.direction, {static_cast<float>(0.5 / (0.75 * c)), static_cast<float>(-0.25 / c), 1});

    // A roll about the viewing axis must leave the middle ray as it was.
    camera.set_rotation({0, 0, static_cast<float>(M_PI / 2)});
    expect_near(camera.get_world_ray(0, 0).direction, {0, 0, 1});
}

// The request ends in an exception and not in some made-up ray, so callers have to check the
// camera's type before they ask for one.
TEST_F(CameraTest, AParallelCameraHasNoRay)
{
    CameraParallel camera("flat", &root);
    try {
        camera.get_world_ray(0, 0);
        FAIL() << "no exception";
    } catch (const Gluck& gluck) {
        EXPECT_EQ(text(gluck.get_where()), "norv::lib3d::node::CameraParallel::get_world_ray");
        EXPECT_EQ(text(gluck.get_what()), "Not implemented yet");
    }
}

// The name is looked up during the render pass. When it isn't found the target is emptied, so
// later passes don't search again, and the loaded rotation is left alone.
TEST_F(CameraTest, ATargetThatNamesNoNodeIsClearedAndTheOrientationKept)
{
    auto& camera = loaded<CameraPerspective>("<CameraPerspective Target='nobody' Rotation='0.5 0 0'/>");
    RenderContext context;
    camera.prepare_render(nullptr, context);
    EXPECT_TRUE(camera.get_target().empty());
    expect_near(camera.get_rotation(), {0.5f, 0, 0});
}

// Two nodes share the name "t", so deleting the one being followed lets the camera find the other
// by name. Once both are gone it forgets the target and keeps its last orientation.
TEST_F(CameraTest, TheCameraFollowsItsTargetAndLooksItUpAgainWhenItDies)
{
    Node* scene = load_scene("<Node Name='near' Position='0 0 10'/><Node Name='far' Position='10 0 0'/>"
                             "<CameraPerspective Name='eye' Target='t' TopVector='0 1 0' Position='0 0 -5'/>");
    auto* camera = node_cast<CameraPerspective>(scene->find_node(Atom("eye"), false));
    ASSERT_NE(camera, nullptr);
    // Kept so that exactly this node can be deleted later. Both nodes belong to their parents,
    // which is why the second one needs no pointer.
    auto* first = new Node("t", scene->find_node(Atom("near"), false));
    new Node("t", scene->find_node(Atom("far"), false));

    // The turn a node in the camera's place takes to look at a point.
    const auto looking_at = [&](const Vector& target) {
        // A free node at the camera's position gives the expected turn. It has no parent, so its
        // local rotation is also its rotation in the world.
        Node probe("probe", nullptr);
        probe.set_position(camera->get_position());
        probe.look_at(target, camera->get_top_vector());
        return probe.get_rotation();
    };
    const auto render_pass = [&] {
        RenderContext context;
        camera->prepare_render(nullptr, context);
    };

    render_pass();
    expect_near(camera->get_rotation(), looking_at({0, 0, 10}));
    // The block handed to rendering must be refreshed after the camera has turned, or the pass
    // would use the view from before the turn.
    expect_near(camera->get_block().world, camera->get_world_matrix(true));
    // The camera has already resolved this node in the pass above, so it must notice the deletion
    // and not follow a node that no longer exists.
    delete first;
    render_pass();
    expect_near(camera->get_rotation(), looking_at({10, 0, 0}));
    EXPECT_EQ(text(camera->get_target()), "t");

    delete scene->find_node(Atom("t"), true);
    render_pass();
    EXPECT_TRUE(camera->get_target().empty());
    expect_near(camera->get_rotation(), looking_at({10, 0, 0}));
}

// One pass makes the camera current, copies its values into the context and walks the tree above
// it for lights.
TEST_F(CameraTest, APassFillsTheContextAndWalksTheRoot)
{
    load_scene("<CameraParallel Name='flat' Width='800' Height='600' NearPlane='1' FarPlane='100' "
               "FogRange='30' FogColor='0.5 0 0' ViewportLeft='-0.5' ViewportBottom='0' Position='0 0 -50'/>"
               "<Light Intensity='1' Ambient='0.25 0.25 0.25'/>");
    auto* camera = node_cast<CameraParallel>(root.find_node(Atom("flat"), true));
    ASSERT_NE(camera, nullptr);
    RenderContext context;
    EXPECT_TRUE(camera->prepare_render(nullptr, context));

    EXPECT_EQ(Camera::get_current(), camera);
    EXPECT_FLOAT_EQ(context.projection(0, 0), 2.0f / 800);
    EXPECT_EQ(context.camera_world(2, 3), -50);
    EXPECT_EQ(context.viewport.left, -0.5);
    // The right and top edges were not given in the element and fall back to 1.
    EXPECT_EQ(context.viewport.right, 1);
    EXPECT_EQ(context.viewport.top, 1);
    EXPECT_EQ(context.viewport.bottom, 0);
    EXPECT_EQ(context.frustum.get_plane(Frustum::far_plane).distance, -100);
    expect_near(context.fog_colour, {0.5f, 0, 0});
    EXPECT_EQ(context.fog_range, 30);
    EXPECT_EQ(context.camera_extra[2], 800);
    EXPECT_EQ(context.camera_extra[3], 600);
    // The light is the camera's sibling, so its ambient colour arrives only if the pass starts
    // from the root and not from the camera.
    expect_near(context.ambient, {0.25f, 0.25f, 0.25f});
}

// The current camera is kept as a plain pointer, so the destructor has to clear it or the next
// reader would get a dangling one.
TEST_F(CameraTest, DestroyingTheCurrentCameraLeavesNone)
{
    auto* camera = new CameraParallel("flat", &root);
    RenderContext context;
    camera->prepare_render(nullptr, context);
    ASSERT_EQ(Camera::get_current(), camera);
    delete camera;
    EXPECT_EQ(Camera::get_current(), nullptr);
}

// A camera joins the list of the root it is constructed under and remembers that root. Moving it
// changes neither list, and its destructor removes it from the one it joined.
TEST_F(CameraTest, ACameraLeavesTheListOfTheRootItJoined)
{
    auto* camera = new CameraPerspective("eye", &root);
    const CameraParallel second("flat", &root);
    ASSERT_EQ(root.get_cameras().size(), 2u);
    EXPECT_EQ(root.get_cameras()[0], camera);

    // Moved under another root, it still leaves the first one's list.
    RootNode other("other");
    other.add_child(camera, true);
    EXPECT_TRUE(other.get_cameras().empty());
    delete camera;
    ASSERT_EQ(root.get_cameras().size(), 1u);
    EXPECT_EQ(root.get_cameras()[0], &second);

    // Without a root above it, a camera joins no list and still renders its tree.
    Node top("top", nullptr);
    // Declared after their parent, so the camera and the light are destroyed before it.
    CameraParallel loose("loose", &top);
    Light lamp("lamp", &top);
    ASSERT_TRUE(lamp.change_attribute(Atom("Intensity"), 1.0));
    ASSERT_TRUE(lamp.change_attribute(Atom("Ambient"), Vector{1, 0, 0}));
    RenderContext context;
    // With no root to start from, the pass begins at the topmost node, which is how it finds the
    // light next to the camera.
    loose.prepare_render(nullptr, context);
    expect_near(context.ambient, {1, 0, 0});
}

// A copy takes over the values and the finished projection but is not registered with the root.
// Its destruction must therefore leave the original's entry in place.
TEST_F(CameraTest, ACopyJoinsNoListAndKeepsTheCameraValues)
{
    auto& camera = loaded<CameraParallel>("<CameraParallel Name='flat' Width='800' NearPlane='1' FarPlane='2'/>");
    ASSERT_EQ(root.get_cameras().size(), 1u);
    std::unique_ptr<Node> copy(camera.clone());
    auto* parallel = node_cast<CameraParallel>(copy.get());
    ASSERT_NE(parallel, nullptr);
    EXPECT_EQ(parallel->get_width(), 800);
    EXPECT_EQ(parallel->get_block().projection(0, 0), camera.get_block().projection(0, 0));
    EXPECT_EQ(root.get_cameras().size(), 1u);
    // Destroys the copy now, while the original is still listed, so the count below would show a
    // wrongly removed entry.
    copy.reset();
    EXPECT_EQ(root.get_cameras().size(), 1u);
}

// What decides is the value, not whether the attribute was written in the element: Fov 0.9273 and
// Aspect 0.75 equal the defaults and are dropped. Zeros are saved where zero isn't the default, as
// with the fog colour and viewport edges in the last case.
TEST_F(CameraTest, SavingWritesTheValuesThatDifferFromTheDefaults)
{
    // The saved text is compared exactly, so the order of the attributes counts as well: the
    // camera's own come first in a fixed order and the name comes last, however the element was
    // written.
    const struct {
        const char* element;
        const char* saved;
    } cases[] = {
        {"<CameraPerspective Name='c'/>", "<CameraPerspective Name=\"c\"/>\n"},
        {"<CameraPerspective Name='c' Fov='0.9273' Aspect='0.75'/>", "<CameraPerspective Name=\"c\"/>\n"},
        // Saved, unlike the engine this was modelled on, so that a saved scene
        // keeps its view.
        {"<CameraPerspective Name='c' Fov='1.2' Aspect='1' NearPlane='1'/>",
         "<CameraPerspective Fov=\"1.2\" Aspect=\"1\" NearPlane=\"1\" Name=\"c\"/>\n"},
        {"<CameraParallel Name='c' Width='800'/>", "<CameraParallel Width=\"800\" Name=\"c\"/>\n"},
        {"<CameraParallel Name='c' Width='800' Height='600' NearPlane='1' FarPlane='100' FogRange='5' "
         "FogColor='0 0 0' ViewportLeft='0' ViewportRight='0.5' ViewportTop='0.5' ViewportBottom='0'/>",
         "<CameraParallel Height=\"600\" Width=\"800\" NearPlane=\"1\" FarPlane=\"100\" FogRange=\"5\" "
         "FogColor=\"0 0 0\" ViewportLeft=\"0\" ViewportRight=\"0.5\" ViewportTop=\"0.5\" ViewportBottom=\"0\" "
         "Name=\"c\"/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        root.delete_children();
        Node* camera = load_scene(c.element)->get_children().front();
        // The element name is taken from the camera's own type, so one loop serves both kinds of
        // camera.
        EXPECT_EQ(save(*camera, text(camera->get_type_name().get_name()).c_str()), c.saved);
    }
}

} // namespace
} // namespace norv::lib3d::node
