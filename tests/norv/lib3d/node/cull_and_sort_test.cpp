// Culling and sorting a render context: the view, the lights' ranges, which
// items survive and the order they are drawn in.

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/camera_perspective.h"
#include "norv/lib3d/render_context.h"
#include "scene_test_support.h"

namespace norv::lib3d {
namespace {

using node::testing_support::expect_near;
using Matrix = math::Matrix4<float>;
using Vector = math::Vector3<float>;

// Fills render contexts by hand, runs cull_and_sort and compares light ranges, item priorities and
// drawing order with worked values. Items get a plain translation in the last column of their
// world matrix, and order() reads the sort entries back as list positions, so an expected list
// names items by the order they were added. The fixture owns the textures and buffers that act as
// sort keys, and the camera whose kind decides how distance is measured. One context can be culled
// and sorted repeatedly, with the order rebuilt from the same items each time.
RenderItem at(const Vector& position, double transparency = 0, float radius = 0)
{
    RenderItem item;
    item.world = Matrix();
    item.world(0, 3) = position.x;
    item.world(1, 3) = position.y;
    item.world(2, 3) = position.z;
    item.transparency = transparency;
    item.bounds.radius = radius;
    return item;
}

// The items' list positions in drawing order.
std::vector<int> order(const RenderContext& context)
{
    std::vector<int> indexes;
    for (const SortEntry& entry : context.get_sort_entries())
        indexes.push_back(entry.item_index);
    return indexes;
}

class CullAndSortTest : public node::testing_support::SceneTest {
protected:
    // Sorting compares textures and vertex buffers by the order they were
    // made: key i is made before key i + 1.
    CullAndSortTest()
    {
        // Textures and buffers are made in turn, so within each kind the creation order follows
        // the index. The expected orders below rest on that.
        for (int i = 0; i < 8; ++i) {
            textures.push_back(hardware.create_texture(1, 0, 1, 1));
            buffers.push_back(hardware.create_vertex_buffer(false));
        }
    }

    // The current camera is shared state that would outlive a test. One left over would change how
    // distances are measured, and a fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(node::Camera::get_current(), nullptr); }

    // at() throws for an index outside 0 to 7. A negative one becomes a huge size_t and throws as
    // well, so callers must handle "no texture" themselves.
    hard::Texture* texture(int i) const { return textures.at(static_cast<std::size_t>(i)).get(); }
    hard::VertexBuffer* buffer(int i) const { return buffers.at(static_cast<std::size_t>(i)).get(); }

    // A box camera at the origin seeing |x|, |y| <= 10 and 1 <= z <= 100.
    void box_camera_is_current()
    {
        camera = std::make_unique<node::CameraParallel>("box", &root);
        // A width of 20 centred on the axis puts the side planes at x = -10 and x = 10; the height
        // does the same for y.
        camera->change_attribute(Atom("Width"), 20.0);
        camera->change_attribute(Atom("Height"), 20.0);
        camera->change_attribute(Atom("NearPlane"), 1.0);
        camera->change_attribute(Atom("FarPlane"), 100.0);
        // Must follow the four attributes, since the context is prepared from the camera as it is
        // now.
        camera->prepare_render(nullptr, context);
    }

    // Members are destroyed in reverse order: textures and buffers go before the hardware that
    // made them, and the camera last of these, yet before the base fixture's root that it hangs
    // under.
    std::unique_ptr<node::Camera> camera;
    hard::Manager::Creator devices;
    hard::recording::Hardware hardware{"sort adapter"};
    std::vector<std::unique_ptr<hard::Texture>> textures;
    std::vector<std::unique_ptr<hard::VertexBuffer>> buffers;
    RenderContext context;
};

TEST_F(CullAndSortTest, TheViewIsTheInverseOfTheCameraWorld)
{
    // Rotation and translation are both set, so a view that merely transposes the rotation or
    // negates the translation would not pass.
    context.camera_world = Matrix::rotation({0.3f, 0.2f, 0.1f});
    context.camera_world(0, 3) = 5;
    context.cull_and_sort();
    // Works on a copy because *= changes its left side. The view times the camera's world must
    // give the identity.
    Matrix product = context.view;
    product *= context.camera_world;
    expect_near(product, Matrix());
}

TEST_F(CullAndSortTest, LightsGetTheirRangeAndFactorsFromTheirAttenuation)
{
    // With intensity 4 the range is where the attenuated light has fallen to 1: 4 / (2 * 2) for
    // quadratic, 4 / 4 for linear. Constant light does not fall with distance and gets 1, and the
    // value 7 must end up with the constant results.
    const struct {
        Attenuation attenuation;
        double range;
        Vector factors;
    } cases[] = {
        {Attenuation::quadratic, 2, {0, 0, 1}},
        {Attenuation::linear, 4, {0, 1, 0}},
        {Attenuation::constant, 1, {1, 0, 0}},
        {static_cast<Attenuation>(7), 1, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        RenderLight light;
        light.intensity = 4;
        light.attenuation = c.attenuation;
        context.add_light(light);
    }
    context.cull_and_sort();
    // Light i is matched with case i, so this also relies on the lights keeping the order in which
    // they were added.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(context.get_lights()[i].range, cases[i].range);
        expect_near(context.get_lights()[i].attenuation_factors, cases[i].factors);
    }
}

// A sphere stays while its centre is no farther outside a plane than its radius. At x = 11 it is
// 11 - 10 = 1 outside, equal to the radius, and stays; at 11.5 it is 1.5 outside and goes. At z =
// 0.5 it is only 0.5 short of the near plane at 1.
TEST_F(CullAndSortTest, ItemsOutsideTheFrustumAreDropped)
{
    box_camera_is_current();
    context.add_item(at({0, 0, 50}, 0, 1));   // 0: inside
    context.add_item(at({0, 0, -50}, 0, 1));  // 1: behind
    context.add_item(at({0, 0, -50}, 0, 0));  // 2: behind, but radius 0 is never culled
    context.add_item(at({11, 0, 50}, 0, 1));  // 3: touches the side plane from outside
    context.add_item(at({11.5f, 0, 50}, 0, 1)); // 4: beyond it
    context.add_item(at({0, 0, 0.5f}, 0, 1)); // 5: across the near plane
    context.cull_and_sort();
    EXPECT_EQ(order(context), (std::vector<int>{0, 2, 3, 5}));

    // Culling drops sort entries, not items, so a second run over the same context brings 1 and 4
    // back. The items have equal keys and therefore keep their list order.
    context.culling = false;
    context.cull_and_sort();
    EXPECT_EQ(order(context), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(CullAndSortTest, CullingHappensInViewSpaceWithTheItemsScale)
{
    box_camera_is_current();
    // The camera moved 100 along x: an item there is in front of it.
    context.camera_world(0, 3) = 100;
    // In view space this item sits at x = 100 - 100 = 0. Culling by world position would drop it.
    RenderItem moved = at({100, 0, 50}, 0, 1);
    context.add_item(moved);
    // Scaled by 3, a sphere of radius 1 at x = 112 reaches into the box.
    RenderItem scaled = at({112.5f, 0, 50}, 0, 1);
    // Scaling one axis is enough to enlarge the sphere. In view space the centre is at x = 12.5,
    // so radius 3 reaches in to 9.5, while the unscaled item after it only reaches 11.5 and is
    // dropped.
    scaled.world(0, 0) = 3;
    context.add_item(scaled);
    context.add_item(at({112.5f, 0, 50}, 0, 1));
    context.cull_and_sort();
    EXPECT_EQ(order(context), (std::vector<int>{0, 1}));
}

TEST_F(CullAndSortTest, AnAlphaTextureInEitherColourSlotMakesAnItemTransparent)
{
    RenderItem opaque = at({0, 0, 5});
    RenderItem emissive_alpha = at({0, 0, 5});
    emissive_alpha.textures[RenderItem::emissive_slot].has_alpha = true;
    RenderItem diffuse_alpha = at({0, 0, 5});
    diffuse_alpha.textures[RenderItem::diffuse_slot].has_alpha = true;
    RenderItem bump_alpha = at({0, 0, 5});
    bump_alpha.textures[RenderItem::bump_slot].has_alpha = true;
    // Any transparency above zero counts, however small.
    RenderItem faint = at({0, 0, 5}, 1e-9);
    // The list order sets the positions: 0 emissive, 1 opaque, 2 diffuse, 3 bump, 4 faint. Alpha
    // in the bump slot does not make an item transparent, so 1 and 3 are the two opaque ones.
    for (const RenderItem& item : {emissive_alpha, opaque, diffuse_alpha, bump_alpha, faint})
        context.add_item(item);
    context.cull_and_sort();
    EXPECT_EQ(context.get_opaque_count(), 2);
    EXPECT_EQ(order(context), (std::vector<int>{1, 3, 0, 2, 4}));
    // Opaque items carry the fixed priority -1, below that of any transparent item. A transparent
    // one gets 1 / (1 + distance), here 1 / (1 + 5).
    EXPECT_EQ(context.get_items()[1].priority, -1);
    EXPECT_EQ(context.get_items()[0].priority, 1 / 6.0);
}

TEST_F(CullAndSortTest, OpaqueItemsAreGroupedByTextureThenVertexBufferLatestMadeFirst)
{
    const struct {
        int texture;
        int emissive;
        int buffer;
    } items[] = {
        {1, -1, 1}, // 0
        {2, -1, 1}, // 1
        {-1, 2, 2}, // 2: the emissive texture is the key without a diffuse one
        {1, -1, 3}, // 3
        {2, -1, 1}, // 4: equal to 1 in all keys, kept after it
        {-1, -1, 5}, // 5: no texture at all
    };
    for (const auto& i : items) {
        RenderItem item = at({0, 0, 5});
        // The index is tested first because texture(-1) would throw.
        item.textures[RenderItem::diffuse_slot].texture = i.texture >= 0 ? texture(i.texture) : nullptr;
        item.textures[RenderItem::emissive_slot].texture = i.emissive >= 0 ? texture(i.emissive) : nullptr;
        item.vertex_buffer = buffer(i.buffer);
        context.add_item(item);
    }
    context.cull_and_sort();
    EXPECT_EQ(context.get_opaque_count(), 6);
    // Texture 2 comes first, with buffer 2 (item 2) before buffer 1 (items 1 and 4). Texture 1
    // follows, with buffer 3 (item 3) before buffer 1 (item 0). Item 5 is last although its buffer
    // is the latest made, because the texture is compared first and none sorts behind all others.
    EXPECT_EQ(order(context), (std::vector<int>{2, 1, 4, 3, 0, 5}));
    // The entry holds the texture chosen as key, here item 2's emissive one.
    EXPECT_EQ(context.get_sort_entries()[0].texture, texture(2));
}

TEST_F(CullAndSortTest, TransparentItemsRunFromFarToNearAfterTheOpaqueOnes)
{
    // Distances count from the camera at x = 10, not from the origin: item 3, at the origin, is
    // the farthest.
    context.camera_world(0, 3) = 10;
    context.add_item(at({10, 0, 3}, 0.5));  // 0: 3 away
    context.add_item(at({10, 0, 0}));       // 1: opaque
    context.add_item(at({10, 4, 0}, 0.5));  // 2: 4 away
    context.add_item(at({0, 0, 0}, 0.5));   // 3: 10 away
    context.add_item(at({10, 0, 1}, 0.5));  // 4: 1 away
    context.cull_and_sort();
    EXPECT_EQ(context.get_opaque_count(), 1);
    // Priorities rise as distance shrinks: 1/11, 1/5, 1/4 and 1/2 for items 3, 2, 0 and 4. Sorting
    // them upwards draws far before near, and the opaque item's -1 puts it in front even though it
    // lies right at the camera.
    EXPECT_EQ(order(context), (std::vector<int>{1, 3, 2, 0, 4}));
    EXPECT_DOUBLE_EQ(context.get_items()[3].priority, 1 / 11.0);
    // The entry keeps the priority as a float, the item as a double, hence the two comparisons.
    // Entry 1 belongs to item 3.
    EXPECT_FLOAT_EQ(context.get_sort_entries()[1].priority, 1 / 11.0f);
}

TEST_F(CullAndSortTest, TransparentItemsAtOneDistanceKeepTheirOrderUnlessTheirTexturesDiffer)
{
    // This local hides the fixture's member of the same name; texture(t) still reads the member.
    const int textures[] = {1, 1, 3, 1, 2};
    for (int t : textures) {
        RenderItem item = at({0, 0, 5}, 0.5);
        item.textures[RenderItem::diffuse_slot].texture = texture(t);
        context.add_item(item);
    }
    context.cull_and_sort();
    // With equal priorities the later made texture goes first: 3 (item 2), then 2 (item 4), then
    // the three items with texture 1 in list order.
    EXPECT_EQ(order(context), (std::vector<int>{2, 4, 0, 1, 3}));
}

TEST_F(CullAndSortTest, AnOrthographicCurrentCameraMeasuresAlongZAlone)
{
    box_camera_is_current();
    // Item 1 at x = 50 lies outside the box and would otherwise be dropped.
    context.culling = false;
    context.add_item(at({0, 0, 5}, 0.5));   // 0
    context.add_item(at({50, 0, 5}, 0.5));  // 1: as far along z as 0
    context.add_item(at({0, 0, 6}, 0.5));   // 2
    context.cull_and_sort();
    EXPECT_EQ(order(context), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(context.get_items()[0].priority, context.get_items()[1].priority);

    // A perspective camera, or none, measures straight distance.
    camera = std::make_unique<node::CameraPerspective>("eye", &root);
    camera->prepare_render(nullptr, context);
    context.cull_and_sort();
    // Straight distances are 5, about 50.2 and 6, so item 1 now comes first, where depth alone had
    // put it last.
    EXPECT_EQ(order(context), (std::vector<int>{1, 2, 0}));
    // Destroying the camera also clears the current one, which the next line confirms before the
    // run without a camera.
    camera.reset();
    ASSERT_EQ(node::Camera::get_current(), nullptr);
    context.cull_and_sort();
    EXPECT_EQ(order(context), (std::vector<int>{1, 2, 0}));
}

} // namespace
} // namespace norv::lib3d
