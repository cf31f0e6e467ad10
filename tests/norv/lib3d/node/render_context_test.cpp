/*
 * Checks what a RenderContext holds after construction, filling, reset, culling and sorting, and
 * that its frames reuse memory instead of allocating. The global new and delete are replaced by
 * forms over malloc and free that count while a flag is on. A test sets the count to zero, raises
 * the flag, runs its frames, lowers the flag and only then makes its checks. Some tests also
 * compare the lists' data pointers from before and after, which shows that the storage stayed in
 * place.
 */
#include "norv/lib3d/render_context.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"
#include "norv/lib3d/render_sprite_batch.h"

// Counts the allocations of the whole test binary while counting is on. All
// the plain forms are replaced together, so every pair meets malloc and free.
namespace {

// Both are atomic because the replaced operators serve every thread of the test binary, not just
// the one that runs the test.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

// Returns null on failure, which is what the nothrow forms must hand on; the throwing forms go
// through allocate_or_throw instead.
void* allocate(std::size_t size) noexcept
{
    if (counting)
        ++allocations;
    // malloc may answer a size of zero with null, which would look like a failure here, so at
    // least one byte is asked for.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate_or_throw(size);
}

void* operator new[](std::size_t size)
{
    return allocate_or_throw(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

// The sized forms ignore the size, since free needs just the pointer.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace norv::lib3d {
namespace {

// Compares exactly, without a tolerance: reset must write true ones and zeros. A NaN anywhere also
// gives false, as it equals nothing.
bool is_identity(const math::Matrix4<float>& m)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (m(row, column) != (row == column ? 1.0f : 0.0f))
                return false;
    return true;
}

RenderItem item(float transparency)
{
    RenderItem item;
    item.transparency = transparency;
    return item;
}

// Everything a camera and the scene put into a context during a pass.
void fill(RenderContext& context, int items, int lights)
{
    // The values set here differ from those that reset gives, so a member that reset forgot would
    // show in the checks.
    context.projection(0, 0) = 2;
    context.camera_world(1, 3) = 5;
    context.view(2, 2) = 3;
    context.viewport = {-0.5, 0.5, 0.5, -0.5};
    context.ambient = {0.2f, 0.2f, 0.2f};
    context.clear_colour = false;
    context.fog_colour = {1, 0, 0};
    context.fog_range = 30;
    context.culling = false;
    context.frustum.set_box(1, 10, 4, 3);
    context.camera_extra[2] = 800;
    for (int i = 0; i < items; ++i) {
        // The index serves as the transparency. Each round adds to the items and the shadow items
        // alike, so both lists reach the same length.
        context.add_item(item(static_cast<float>(i)));
        context.add_shadow_item(item(static_cast<float>(i)));
    }
    for (int i = 0; i < lights; ++i)
        context.add_light(RenderLight{});
}

TEST(RenderContextTest, ResetStartsANewPassButKeepsTheFrustumAndCameraExtra)
{
    RenderContext context;
    fill(context, 3, 2);
    context.reset();

    EXPECT_TRUE(is_identity(context.projection));
    EXPECT_TRUE(is_identity(context.camera_world));
    EXPECT_TRUE(is_identity(context.view));
    EXPECT_EQ(context.viewport.left, -1.0);
    EXPECT_EQ(context.viewport.right, -1.0);
    EXPECT_EQ(context.viewport.top, -1.0);
    EXPECT_EQ(context.viewport.bottom, -1.0);
    EXPECT_EQ(context.ambient, (math::Vector3<float>{0, 0, 0}));
    EXPECT_TRUE(context.clear_colour);
    EXPECT_EQ(context.fog_colour, (math::Vector3<float>{0, 0, 0}));
    EXPECT_EQ(context.fog_range, 0);
    EXPECT_TRUE(context.culling);
    EXPECT_TRUE(context.get_items().empty());
    EXPECT_TRUE(context.get_shadow_items().empty());
    EXPECT_TRUE(context.get_lights().empty());
    EXPECT_TRUE(context.get_sort_entries().empty());
    EXPECT_EQ(context.get_opaque_count(), 0);

    // The far distance 10 given to set_box in fill reads back as -10 in the plane, so the frustum
    // outlived the reset.
    EXPECT_EQ(context.frustum.get_plane(Frustum::far_plane).distance, -10);
    EXPECT_EQ(context.camera_extra[2], 800);
}

TEST(RenderContextTest, ANewContextIsResetWithDefaultPlanesAndNoCameraExtra)
{
    // No reset is called here: the constructor alone has to give the state that a reset would.
    const RenderContext context;
    EXPECT_TRUE(is_identity(context.projection));
    EXPECT_EQ(context.viewport.left, -1.0);
    EXPECT_TRUE(context.culling);
    EXPECT_EQ(context.frustum.get_plane(Frustum::far_plane).normal, (math::Vector3<float>{0, 0, 1}));
    for (float extra : context.camera_extra)
        EXPECT_EQ(extra, 0);
}

TEST(RenderContextTest, ItemsAndLightsAreCopiesInTheOrderAdded)
{
    RenderContext context;
    RenderItem first = item(0.25f);
    context.add_item(first);
    context.add_item(item(0.5f));
    context.add_shadow_item(item(0.75f));
    RenderLight light;
    light.kind = LightKind::directional;
    light.intensity = 2;
    context.add_light(light);

    // Changing the originals after they were added shows that the context holds copies; kept
    // pointers would now read 1 and 0.
    first.transparency = 1;
    light.intensity = 0;
    ASSERT_EQ(context.get_items().size(), 2u);
    EXPECT_EQ(context.get_items()[0].transparency, 0.25);
    EXPECT_EQ(context.get_items()[1].transparency, 0.5);
    ASSERT_EQ(context.get_shadow_items().size(), 1u);
    EXPECT_EQ(context.get_shadow_items()[0].transparency, 0.75);
    ASSERT_EQ(context.get_lights().size(), 1u);
    EXPECT_EQ(context.get_lights()[0].kind, LightKind::directional);
    EXPECT_EQ(context.get_lights()[0].intensity, 2);
}

TEST(RenderContextTest, ResetAndRefillEachFrameAllocatesNothingForUpTo1000Items)
{
    RenderContext context;
    // Taken while the lists are still empty: the storage must be reserved by the constructor,
    // since the very first frame is counted too and the pointers must not change.
    const RenderItem* items = context.get_items().data();
    const RenderItem* shadow_items = context.get_shadow_items().data();
    const RenderLight* lights = context.get_lights().data();

    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 3; ++frame) {
        context.reset();
        fill(context, RenderContext::reserved_items, RenderContext::reserved_lights);
    }
    // Counting ends before the checks, because the test library may allocate while it makes them.
    counting = false;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(context.get_items().size(), 1000u);
    EXPECT_EQ(context.get_items().data(), items);
    EXPECT_EQ(context.get_shadow_items().data(), shadow_items);
    EXPECT_EQ(context.get_lights().data(), lights);
}

TEST(RenderContextTest, CullingAndSorting1000ItemsEachFrameAllocatesNothing)
{
    RenderContext context;
    // The sort entries have reserved storage of their own, which must also survive three rounds of
    // culling and sorting.
    const SortEntry* entries = context.get_sort_entries().data();
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 3; ++frame) {
        context.reset();
        context.frustum.set_box(1, 100, 20, 20);
        for (int i = 0; i < RenderContext::reserved_items; ++i) {
            // Opaque and transparent, inside and outside, culled and not.
            RenderItem added = item(i % 3 == 0 ? 0.0f : 0.5f);
            added.world = math::Matrix4<float>();
            // The items spread over x from -15 to 14, z from 0 to 96 and radii from 0 to 3, so
            // that some fall outside the box and some inside.
            added.world(0, 3) = static_cast<float>(i % 30 - 15);
            added.world(2, 3) = static_cast<float>(i % 97);
            added.bounds.radius = static_cast<float>(i % 4);
            context.add_item(added);
        }
        for (int i = 0; i < RenderContext::reserved_lights; ++i)
            context.add_light(RenderLight{});
        context.cull_and_sort();
    }
    counting = false;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(context.get_sort_entries().data(), entries);
    // Together these three show that the frames did real work: some opaque entries, some
    // transparent ones beyond them, and fewer than 1000 because items were culled.
    EXPECT_GT(context.get_opaque_count(), 0);
    EXPECT_GT(context.get_sort_entries().size(), static_cast<std::size_t>(context.get_opaque_count()));
    EXPECT_LT(context.get_sort_entries().size(), 1000u);
}

// Takes uploads without keeping them.
class NullBuffer : public hard::recording::VertexBuffer {
public:
    using hard::recording::VertexBuffer::VertexBuffer;
    using hard::recording::VertexBuffer::update;
    // True reports a successful upload; on false PrepareVB would throw. The using line above keeps
    // the base's other update overloads visible, which this override would otherwise hide.
    bool update(const Floats&, const Floats&) override { return true; }
};

TEST(RenderContextTest, BatchingTheSameSpritesEachFrameAllocatesNothingAfterTheFirst)
{
    // Declared first and so destroyed last, after the hardware, the textures and the context with
    // its batches.
    const hard::Manager::Creator devices;
    hard::recording::Hardware hardware("allocations");
    const auto first = hardware.create_texture(1, 0, 8, 8);
    const auto second = hardware.create_texture(1, 0, 8, 8);
    hard::Texture* const textures[] = {first.get(), second.get()};
    std::vector<RenderSprite> sprites(2000);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Textures alternate, so each batch gets 1000 sprites. Their depths go 0, 2, 1 or 1, 0, 2
        // in turn: neighbours in a batch never match, yet all must end up in three runs.
        sprites[i].texture.texture = textures[i % 2];
        sprites[i].depth = static_cast<float>(i % 3);
    }
    hard::DeviceResource::List resources;
    NullBuffer buffer(resources, true);
    RenderContext context;
    for (int frame = 0; frame < 3; ++frame) {
        // The first frame may allocate, as it creates the batches and grows their lists; the two
        // frames after it have to manage with that storage.
        if (frame == 1) {
            allocations = 0;
            counting = true;
        }
        context.reset();
        for (RenderSprite& sprite : sprites)
            context.add_sprite(&sprite);
        for (const auto& [texture, batch] : context.get_sprite_batches())
            batch->PrepareVB(&buffer);
    }
    counting = false;

    EXPECT_EQ(allocations, 0);
    ASSERT_EQ(context.get_sprite_batches().size(), 2u);
    EXPECT_EQ(context.get_sprite_batches().begin()->second->get_run_count(), 3u);
}

TEST(RenderContextTest, TheAllocationCountSeesAGrowingList)
{
    // Guards the test above against a counter that counts nothing.
    RenderContext context;
    allocations = 0;
    counting = true;
    // One item more than was reserved forces the lists to grow, so a working counter must end
    // above zero.
    fill(context, RenderContext::reserved_items + 1, 0);
    counting = false;
    EXPECT_GT(allocations, 0);
}

} // namespace
} // namespace norv::lib3d
