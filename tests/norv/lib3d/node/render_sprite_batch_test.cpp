/*
 * Feeds sprites to RenderSpriteBatch, directly or through a RenderContext, and reads back the
 * vertices and render items that come out. A context sorts its sprites into one batch per texture;
 * a batch groups sprites that draw alike into runs, writes their vertices to a device's buffer and
 * appends one item per run. The recording hardware keeps what was uploaded, so positions and
 * texture coordinates can be compared number by number. Contexts and batches hold pointers to
 * sprites, so a sprite must stay in place until it is drawn.
 */
#include "norv/lib3d/render_sprite_batch.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"
#include "norv/lib3d/render_context.h"
#include "plain_text.h"

namespace norv::lib3d::hard {
namespace {

// A unit quad at (x, y) with texture coordinates that name it.
RenderSprite sprite(Texture* texture, float x, float y = 0, float depth = 0)
{
    RenderSprite s;
    s.corners[0] = {x, y, depth};
    s.corners[1] = {x, y + 1, depth};
    s.corners[2] = {x + 1, y, depth};
    s.corners[3] = {x + 1, y + 1, depth};
    // u is the sprite's x and v the number of the corner. Snapping moves positions but not texture
    // coordinates, so a vertex can still be traced to its sprite and corner.
    for (int i = 0; i < 4; ++i)
        s.texture_coordinates[i] = {x, static_cast<float>(i)};
    s.depth = depth;
    s.colour = {1, 1, 1};
    s.texture.texture = texture;
    return s;
}

class RenderSpriteBatchTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the device manager and the hardware exist by
    // now. The destructor takes the hardware off the list before any member goes.
    RenderSpriteBatchTest() { Manager::add_hardware(&hardware); }
    ~RenderSpriteBatchTest() override { Manager::remove_hardware(&hardware); }

    // The items the batches appended, after the context's own.
    std::vector<RenderItem> render()
    {
        // The context appends to the list that already holds its own items, so the old length
        // marks where the batches' items begin.
        const std::size_t before = context.get_items().size();
        context.render_sprite_batches(&hardware);
        return {context.get_items().begin() + static_cast<std::ptrdiff_t>(before), context.get_items().end()};
    }
    const recording::VertexBuffer& buffer_of(Texture* key) const
    {
        // Batches are keyed by the texture's creation order, and at() throws if no sprite has used
        // this texture. The cast below holds because the device here is a recording one.
        RenderSpriteBatch& batch = *context.get_sprite_batches().at(key->get_creation_order());
        return static_cast<const recording::VertexBuffer&>(*batch.find_data(&hardware));
    }
    // The first texture coordinate's u of each drawn quad: the sprite's x.
    std::vector<float> drawn_sprites(Texture* key) const
    {
        const std::vector<float>& coordinates = buffer_of(key).get_texture_coordinates();
        std::vector<float> result;
        // A quad is six vertices of two coordinates, so every twelfth number is the u of a new
        // sprite.
        for (std::size_t i = 0; i < coordinates.size(); i += 12)
            result.push_back(coordinates[i]);
        return result;
    }

    // Members are destroyed from last to first: the context and its batches go before the
    // textures, then the hardware, and the device manager last.
    Manager::Creator devices;
    recording::Hardware hardware{"batch adapter"};
    std::unique_ptr<Texture> texture = hardware.create_texture(1, 0, 64, 64);
    std::unique_ptr<Texture> other_texture = hardware.create_texture(1, 0, 64, 64);
    RenderContext context;
};

TEST_F(RenderSpriteBatchTest, SpritesThatDrawAlikeFormOneRunDrawnNewestFirst)
{
    RenderSprite a = sprite(texture.get(), 1), b = sprite(texture.get(), 2), c = sprite(texture.get(), 3);
    for (RenderSprite* s : {&a, &b, &c})
        context.add_sprite(s);

    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].start_index, 0);
    // Three quads make 3 x 2 = 6 triangles and 3 x 6 = 18 vertices. There is no index buffer, so
    // corners shared by two triangles are stored twice.
    EXPECT_EQ(items[0].primitive_count, 6);
    EXPECT_EQ(items[0].first_vertex, 0);
    EXPECT_EQ(items[0].vertex_count, 18);
    EXPECT_EQ(items[0].index_buffer, nullptr);
    EXPECT_EQ(buffer_of(texture.get()).get_vertex_count(), 18);
    EXPECT_EQ(drawn_sprites(texture.get()), (std::vector<float>{3, 2, 1}));
    EXPECT_TRUE(items[0].vertex_buffer->draw_triangles(items[0].first_vertex, items[0].primitive_count));
}

TEST_F(RenderSpriteBatchTest, RunsFollowTheArrivalOfTheirFirstSprites)
{
    // Depths alternate between 5 and 7, so a and c form the first run, b and d the second. The
    // order of the runs follows a and b, while inside a run the newest sprite comes first: 3, 1,
    // 4, 2.
    RenderSprite a = sprite(texture.get(), 1, 0, 5), b = sprite(texture.get(), 2, 0, 7),
                 c = sprite(texture.get(), 3, 0, 5), d = sprite(texture.get(), 4, 0, 7);
    for (RenderSprite* s : {&a, &b, &c, &d})
        context.add_sprite(s);

    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(drawn_sprites(texture.get()), (std::vector<float>{3, 1, 4, 2}));
    // start_index counts triangles and first_vertex counts vertices: the second run follows two
    // quads, so it starts at triangle 4 and vertex 12.
    const struct {
        float depth;
        int start_index, primitive_count, first_vertex, vertex_count;
    } expected[] = {{5, 0, 4, 0, 12}, {7, 4, 4, 12, 12}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // The depth of the run becomes the z translation of an otherwise plain matrix, so items
        // can be ordered by it.
        EXPECT_EQ(items[i].world(2, 3), expected[i].depth);
        EXPECT_EQ(items[i].world(0, 3), 0.0f);
        EXPECT_EQ(items[i].world(0, 0), 1.0f);
        EXPECT_EQ(items[i].world(3, 3), 1.0f);
        EXPECT_EQ(items[i].start_index, expected[i].start_index);
        EXPECT_EQ(items[i].primitive_count, expected[i].primitive_count);
        EXPECT_EQ(items[i].first_vertex, expected[i].first_vertex);
        EXPECT_EQ(items[i].vertex_count, expected[i].vertex_count);
    }
}

// Only the colour has slack, somewhere between 1e-7 and 1e-6; a transparency of 1e-12 already
// splits. Alpha, corners and coordinates may differ within a run.
TEST_F(RenderSpriteBatchTest, EveryDrawingValueSplitsRunsAndColoursHaveATolerance)
{
    const struct {
        const char* name;
        std::function<void(RenderSprite&)> change;
        bool joins;
    } cases[] = {
        {"colour 1e-7 apart", [](RenderSprite& s) { s.colour.y += 1e-7f; }, true},
        {"colour 1e-6 apart", [](RenderSprite& s) { s.colour.y += 1e-6f; }, false},
        {"depth", [](RenderSprite& s) { s.depth = 1e-6f; }, false},
        {"transparency", [](RenderSprite& s) { s.transparency = 1e-12; }, false},
        {"specular level", [](RenderSprite& s) { s.specular_level = 0.5; }, false},
        {"filter", [](RenderSprite& s) { s.filter = true; }, false},
        {"wrap", [](RenderSprite& s) { s.texture.wrap = false; }, false},
        {"has alpha", [](RenderSprite& s) { s.texture.has_alpha = true; }, true},
        {"corners and coordinates", [](RenderSprite& s) { s.corners[3].x = 100; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSprite first = sprite(texture.get(), 0);
        // Black lets the tiny colour steps be stored almost exactly. Just above 1, floats lie
        // about 1.2e-7 apart, so adding 1e-7 there would give a different step.
        first.colour = {0, 0, 0};
        RenderSprite second = first;
        c.change(second);
        // The static comparison and the grouping inside a batch must agree, so each case is
        // checked through both.
        EXPECT_EQ(RenderSpriteBatch::draws_like(first, second), c.joins);
        RenderSpriteBatch batch(context, &first);
        batch.add_sprite(&second);
        EXPECT_EQ(batch.get_run_count(), c.joins ? 1u : 2u);
        EXPECT_EQ(batch.get_sprite_count(), 2u);
    }
}

TEST_F(RenderSpriteBatchTest, ARunComparesWithItsNewestSprite)
{
    // Colours that creep by less than the tolerance each stay in one run.
    RenderSprite a = sprite(texture.get(), 1), b = sprite(texture.get(), 2), c = sprite(texture.get(), 3);
    a.colour = {0, 0, 0};
    b.colour = {0, 1e-7f, 0};
    // c is 2e-7 away from a but only 1e-7 from b, which is the newest sprite of the run when c
    // arrives.
    c.colour = {0, 2e-7f, 0};
    RenderSpriteBatch batch(context, &a);
    batch.add_sprite(&b);
    batch.add_sprite(&c);
    EXPECT_EQ(batch.get_run_count(), 1u);
}

TEST_F(RenderSpriteBatchTest, WithoutATargetCornersGoToTheNearestBorderOfUnitPixels)
{
    // Pixel centres lie on whole units; a corner on one goes left and up
    // (y counts upwards), and either side of zero rounds alike.
    const struct {
        // Borders lie at the halves. 10.4 is nearer to 10.5 than to 9.5; 10 is equally far from
        // both, so x goes down to 9.5 and y up to 10.5. In the same way 0 gives -0.5 and 0.5.
        float in, x, y;
    } cases[] = {{10.4f, 10.5f, 10.5f}, {10.6f, 10.5f, 10.5f},   {10.5f, 10.5f, 10.5f}, {10, 9.5f, 10.5f},
                 {-1.3f, -1.5f, -1.5f}, {-10.6f, -10.5f, -10.5f}, {-0.4f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        context.reset();
        RenderSprite s = sprite(texture.get(), 0, 0, 0);
        // All four corners share one point, so each of the six vertices must come out the same,
        // with z left as it was.
        for (math::Vector3<float>& corner : s.corners)
            corner = {c.in, c.in, 3.25f};
        context.add_sprite(&s);
        render();
        const std::vector<float>& positions = buffer_of(texture.get()).get_positions();
        ASSERT_EQ(positions.size(), 18u);
        for (std::size_t i = 0; i < positions.size(); i += 3) {
            EXPECT_EQ(positions[i], c.x);
            EXPECT_EQ(positions[i + 1], c.y);
            EXPECT_EQ(positions[i + 2], 3.25f);
        }
    }
}

TEST_F(RenderSpriteBatchTest, CornersGoToTheNearestBorderOfTheTargetsPixels)
{
    // A parallel camera of 320 x 240 units looking from (10, -20) on a
    // target of 512 x 384 pixels: 1.6 pixels a unit.
    context.reset();
    context.viewport = {-1, 1, 1, -1};
    // The clip range is 2 wide, so 2 / 320 fits 320 units across the target: 512 / 320 = 1.6
    // pixels a unit, and 384 / 240 gives the same for y.
    context.projection(0, 0) = 2.0f / 320;
    context.projection(1, 1) = 2.0f / 240;
    context.camera_world(0, 3) = 10;
    context.camera_world(1, 3) = -20;
    context.target_width = 512;
    context.target_height = 384;
    const float places[] = {-115.25f, -111.25f, -67.5f, -9, -1, 0, 0.3f, 4.6f, 97.5f, 152.5f, 156.5f};
    std::vector<RenderSprite> sprites;
    for (const float place : places) {
        RenderSprite s = sprite(texture.get(), 0);
        for (math::Vector3<float>& corner : s.corners)
            corner = {place, place, 0};
        sprites.push_back(s);
    }
    // The sprites are added only once the vector is complete: the context keeps their addresses,
    // and a push_back that moved the storage would leave them dangling.
    for (RenderSprite& s : sprites)
        context.add_sprite(&s);
    render();
    const std::vector<float>& positions = buffer_of(texture.get()).get_positions();
    ASSERT_EQ(positions.size(), 18 * std::size(places));
    for (std::size_t i = 0; i < std::size(places); ++i) {
        // Drawn newest first.
        const float place = places[std::size(places) - 1 - i];
        SCOPED_TRACE(place);
        // The camera's place falls on the middle of the target, pixel (256, 192), and pixel y
        // counts downwards. Place 0 gives x = -10 x 1.6 + 256 = 240 and y = 192 - 20 x 1.6 = 160.
        const double asked_x = (place - 10) * 1.6 + 256;
        const double asked_y = 192 - (place + 20) * 1.6;
        // A quad takes 18 floats, so 18 * i is the x of its first vertex and the next float its y.
        // The same formula turns them back into pixels.
        const double drawn_x = (positions[18 * i] - 10) * 1.6 + 256;
        const double drawn_y = 192 - (positions[18 * i + 1] + 20) * 1.6;
        // Half a pixel, and what the floats lose on the way.
        const double rounding = 1e-3;
        EXPECT_NEAR(drawn_x, asked_x, 0.5 + rounding);
        EXPECT_NEAR(drawn_y, asked_y, 0.5 + rounding);
        // Pixel centres are whole numbers, so a corner on a border has a fraction of one half.
        EXPECT_NEAR(drawn_x - std::floor(drawn_x), 0.5, rounding);
        EXPECT_NEAR(drawn_y - std::floor(drawn_y), 0.5, rounding);
    }
}

TEST_F(RenderSpriteBatchTest, AForeshorteningCameraLeavesCornersWhereTheyAre)
{
    context.reset();
    context.viewport = {-1, 1, 1, -1};
    // This row takes w from the depth instead of a constant 1. The size of a pixel in units then
    // changes with depth, so there is no single grid to round to, and the corners must come back
    // bit for bit.
    context.projection(3, 2) = 1;
    context.projection(3, 3) = 0;
    context.target_width = 512;
    context.target_height = 384;
    RenderSprite s = sprite(texture.get(), 10.3f, 20.3f);
    context.add_sprite(&s);
    render();
    const std::vector<float>& positions = buffer_of(texture.get()).get_positions();
    ASSERT_EQ(positions.size(), 18u);
    EXPECT_EQ(positions[0], 10.3f);
    EXPECT_EQ(positions[1], 20.3f);
}

TEST_F(RenderSpriteBatchTest, VerticesComeFromTheCornersAsTwoTriangles)
{
    RenderSprite s = sprite(texture.get(), 10, 20);
    context.add_sprite(&s);
    render();
    const recording::VertexBuffer& buffer = buffer_of(texture.get());
    // The triangles use corners 0, 1, 2 and then 2, 1, 3, as the second number of each coordinate
    // pair below shows. Corner 0 at (10, 20) lies on a pixel centre, so it goes left to 9.5 and up
    // to 20.5.
    const std::vector<float> expected_positions = {9.5f,  20.5f, 0, 9.5f,  21.5f, 0, 10.5f, 20.5f, 0,
                                                   10.5f, 20.5f, 0, 9.5f,  21.5f, 0, 10.5f, 21.5f, 0};
    const std::vector<float> expected_coordinates = {10, 0, 10, 1, 10, 2, 10, 2, 10, 1, 10, 3};
    EXPECT_EQ(buffer.get_positions(), expected_positions);
    EXPECT_EQ(buffer.get_texture_coordinates(), expected_coordinates);
    EXPECT_TRUE(buffer.is_dynamic());
}

TEST_F(RenderSpriteBatchTest, ItemsTakeTheirRunsValues)
{
    RenderSprite s = sprite(texture.get(), 0, 0, 2);
    s.transparency = 0.25;
    s.specular_level = 0.5;
    s.colour = {0.1f, 0.2f, 0.3f};
    s.filter = true;
    s.texture.wrap = false;
    s.texture.has_alpha = true;
    context.add_sprite(&s);
    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 1u);
    const RenderItem& item = items[0];
    EXPECT_TRUE(item.filter);
    EXPECT_EQ(item.diffuse, s.colour);
    // The colour goes to both diffuse and emissive, but the texture goes to the emissive slot
    // alone and the diffuse slot stays empty. The sprite's specular level arrives as the specular
    // power, with a white specular colour.
    EXPECT_EQ(item.emissive, s.colour);
    EXPECT_EQ(item.specular, (math::Vector3<float>{1, 1, 1}));
    EXPECT_EQ(item.specular_power, 0.5);
    EXPECT_EQ(item.transparency, 0.25);
    EXPECT_EQ(item.textures[RenderItem::emissive_slot].texture, texture.get());
    EXPECT_FALSE(item.textures[RenderItem::emissive_slot].wrap);
    EXPECT_TRUE(item.textures[RenderItem::emissive_slot].has_alpha);
    EXPECT_EQ(item.textures[RenderItem::diffuse_slot].texture, nullptr);
    EXPECT_EQ(item.bounds.radius, 0.0f);
    EXPECT_EQ(item.blend_mode, BlendMode::alpha);
    EXPECT_EQ(item.vertex_buffer, &buffer_of(texture.get()));
}

TEST_F(RenderSpriteBatchTest, ContextsKeepOneBatchPerTextureAcrossResets)
{
    RenderSprite a = sprite(texture.get(), 1), b = sprite(other_texture.get(), 2), c = sprite(texture.get(), 3);
    for (RenderSprite* s : {&a, &b, &c})
        context.add_sprite(s);
    ASSERT_EQ(context.get_sprite_batches().size(), 2u);
    // A plain pointer to the batch that the context owns, kept to show below that reset empties
    // this batch rather than replacing it.
    const RenderSpriteBatch* first = context.get_sprite_batches().at(texture->get_creation_order()).get();
    EXPECT_EQ(first->get_sprite_count(), 2u);
    EXPECT_EQ(first->get_texture(), texture.get());
    EXPECT_EQ(&first->get_context(), &context);
    EXPECT_EQ(render().size(), 2u);

    context.reset();
    EXPECT_EQ(context.get_sprite_batches().size(), 2u);
    EXPECT_EQ(first->get_sprite_count(), 0u);
    EXPECT_EQ(first->get_run_count(), 0u);
    // Batches without sprites stay in the map but append no items.
    EXPECT_TRUE(render().empty());

    context.add_sprite(&c);
    EXPECT_EQ(context.get_sprite_batches().size(), 2u);
    EXPECT_EQ(context.get_sprite_batches().at(texture->get_creation_order()).get(), first);
    EXPECT_EQ(render().size(), 1u);
    // The vertices of the frame before are gone: the buffer now holds the one sprite added since
    // the reset.
    EXPECT_EQ(drawn_sprites(texture.get()), (std::vector<float>{3}));
}

TEST_F(RenderSpriteBatchTest, EachDeviceHasItsBufferWhileItIsPresent)
{
    RenderSprite s = sprite(texture.get(), 1);
    context.add_sprite(&s);
    const RenderSpriteBatch& batch = *context.get_sprite_batches().at(texture->get_creation_order());
    ASSERT_EQ(batch.get_pairs().size(), 1u);

    recording::Hardware late("late adapter");
    // The batch exists already, yet it gains a pair for a device that is added later and loses it
    // again when that device is removed.
    Manager::add_hardware(&late);
    ASSERT_EQ(batch.get_pairs().size(), 2u);
    context.render_sprite_batches(&late);
    EXPECT_EQ(context.get_items().back().vertex_buffer, batch.find_data(&late));
    Manager::remove_hardware(&late);
    EXPECT_EQ(batch.get_pairs().size(), 1u);

    try {
        // With its pair gone, drawing for the removed device must fail loudly instead of using
        // another device's buffer.
        context.render_sprite_batches(&late);
        ADD_FAILURE() << "no exception";
    } catch (const Gluck& gluck) {
        EXPECT_EQ(text(gluck.get_what()), "Data not found");
        EXPECT_EQ(text(gluck.get_where()), "norv::HardwareDependentObject<class norv::lib3d::hard::Manager,class "
                                           "norv::lib3d::hard::VertexBuffer>::find_data");
    }
}

// Refuses every upload.
class RefusingBuffer : public recording::VertexBuffer {
public:
    using recording::VertexBuffer::VertexBuffer;
    using recording::VertexBuffer::update;
    // False is how a buffer reports a failed upload, and PrepareVB must turn it into an exception.
    bool update(const Floats&, const Floats&) override { return false; }
};

TEST_F(RenderSpriteBatchTest, AFailedUploadThrows)
{
    RenderSprite s = sprite(texture.get(), 1);
    RenderSpriteBatch batch(context, &s);
    DeviceResource::List resources;
    // PrepareVB takes the buffer as an argument, so the test can pass its own. The list is
    // declared before the buffer and so outlives it.
    RefusingBuffer refusing(resources, true);
    try {
        batch.PrepareVB(&refusing);
        ADD_FAILURE() << "no exception";
    } catch (const Gluck& gluck) {
        EXPECT_EQ(text(gluck.get_where()), "norv::lib3d::hard::RenderSpriteBatch::PrepareVB");
        EXPECT_EQ(text(gluck.get_what()), "vb->update() failed");
    }
}

// Counts the uploads it takes.
class CountingBuffer : public recording::VertexBuffer {
public:
    using recording::VertexBuffer::VertexBuffer;
    using recording::VertexBuffer::update;
    bool update(const Floats& positions, const Floats& texture_coordinates) override
    {
        ++uploads;
        // The base still stores the vertices, so the test can read them back as well as count the
        // uploads.
        return recording::VertexBuffer::update(positions, texture_coordinates);
    }
    int uploads = 0;
};

// A frame of three sprites on a 512 x 384 target from a 320 x 240 camera.
struct Frame {
    std::vector<RenderSprite> sprites;
    // Sprites are handed over by index, so a case can reorder or drop them without moving them in
    // memory.
    std::vector<std::size_t> order{0, 1, 2};
    float camera_x = 10;
    int target_width = 512;

    // Sets up the whole pass anew each time, starting with reset, so two contexts given the same
    // frame differ only in what they drew before.
    void hand(RenderContext& context)
    {
        context.reset();
        context.viewport = {-1, 1, 1, -1};
        context.projection(0, 0) = 2.0f / 320;
        context.projection(1, 1) = 2.0f / 240;
        context.camera_world(0, 3) = camera_x;
        context.target_width = target_width;
        context.target_height = 384;
        for (const std::size_t i : order)
            context.add_sprite(&sprites[i]);
    }
};

TEST_F(RenderSpriteBatchTest, ALaterFrameDrawsWhatItsSpritesAreNow)
{
    // Each case changes something the vertices may depend on: the sprites, their order, the camera
    // or the target. At 640 wide, for example, a unit covers 2 pixels in x instead of 1.6, so
    // corners snap elsewhere.
    const struct {
        const char* name;
        std::function<void(Frame&)> change;
    } cases[] = {
        {"nothing", [](Frame&) {}},
        {"a corner moves", [](Frame& f) { f.sprites[1].corners[2].x += 0.75f; }},
        {"a corner moves by a hair", [](Frame& f) { f.sprites[2].corners[0].y += 1e-5f; }},
        {"a texture coordinate", [](Frame& f) { f.sprites[0].texture_coordinates[3].y = 9; }},
        {"the order", [](Frame& f) { f.order = {2, 0, 1}; }},
        {"one sprite fewer", [](Frame& f) { f.order = {0, 2}; }},
        {"the camera moves", [](Frame& f) { f.camera_x = 10.3f; }},
        {"the target", [](Frame& f) { f.target_width = 640; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frame;
        for (const float x : {1.2f, 2.6f, 3.1f})
            frame.sprites.push_back(sprite(texture.get(), x, x / 2));
        RenderContext drawn;
        frame.hand(drawn);
        drawn.render_sprite_batches(&hardware);
        c.change(frame);
        frame.hand(drawn);
        drawn.render_sprite_batches(&hardware);

        // A fresh context has no earlier upload to reuse, so its buffer shows what the changed
        // frame should give. The context that drew before must end with the same vertices, whether
        // or not it uploaded again.
        RenderContext fresh;
        frame.hand(fresh);
        fresh.render_sprite_batches(&hardware);
        const auto buffer = [this](const RenderContext& context) -> const recording::VertexBuffer& {
            return static_cast<const recording::VertexBuffer&>(
                *context.get_sprite_batches().at(texture->get_creation_order())->find_data(&hardware));
        };
        EXPECT_EQ(buffer(drawn).get_positions(), buffer(fresh).get_positions());
        EXPECT_EQ(buffer(drawn).get_texture_coordinates(), buffer(fresh).get_texture_coordinates());
    }
}

TEST_F(RenderSpriteBatchTest, ABufferIsFilledAgainOnlyWhenItDoesNotHoldTheVertices)
{
    RenderSprite a = sprite(texture.get(), 1), b = sprite(texture.get(), 2);
    RenderSpriteBatch batch(context, &a);
    batch.add_sprite(&b);
    DeviceResource::List resources;
    CountingBuffer buffer(resources, true), other(resources, true);

    batch.PrepareVB(&buffer);
    // Nothing changed since the last call, so the second one must not upload.
    batch.PrepareVB(&buffer);
    EXPECT_EQ(buffer.uploads, 1);

    // A lost device drops what the buffer held.
    buffer.lose();
    batch.PrepareVB(&buffer);
    EXPECT_EQ(buffer.uploads, 2);
    EXPECT_EQ(buffer.get_vertex_count(), 12);

    // Another device's buffer, then back to the first one.
    batch.PrepareVB(&other);
    EXPECT_EQ(other.uploads, 1);
    // Going back to the first buffer costs an upload although no sprite changed: having filled
    // another buffer in between is enough.
    batch.PrepareVB(&buffer);
    EXPECT_EQ(buffer.uploads, 3);

    // The batch keeps a pointer to b, so the change reaches the next call without adding the
    // sprite again.
    b.corners[1].y = 5;
    batch.PrepareVB(&buffer);
    EXPECT_EQ(buffer.uploads, 4);
    // Index 4 is the y of the second vertex. The newest sprite is drawn first, so that is corner 1
    // of b, and 5 lies on a pixel centre and goes up to 5.5.
    EXPECT_EQ(buffer.get_positions()[4], 5.5f);
}

TEST_F(RenderSpriteBatchTest, TheDeviceDrawsTheBatchesWithTheContext)
{
    WindowCreator window(512, 384, false);
    ASSERT_TRUE(hardware.set_mode(window.get_window(), {"Yes", "800", "600", "None"}));
    RenderSprite a = sprite(texture.get(), 1), b = sprite(other_texture.get(), 2, 0, 1);
    b.transparency = 0.5;
    context.add_sprite(&a);
    context.add_sprite(&b);
    context.viewport = {-1, 1, 1, -1};
    // The test never calls render_sprite_batches itself: the device has to turn the sprites into
    // items as part of rendering the context.
    hardware.render(context, hardware);

    ASSERT_EQ(hardware.get_drawings().size(), 1u);
    const recording::Drawing& drawing = hardware.get_drawings()[0];
    ASSERT_EQ(drawing.items.size(), 2u);
    // Only a is opaque. It comes first, and b with its transparency of 0.5 follows after the
    // opaque count.
    EXPECT_EQ(drawing.opaque_count, 1);
    EXPECT_EQ(drawing.items[0].textures[RenderItem::emissive_slot].texture, texture.get());
    EXPECT_EQ(drawing.items[1].transparency, 0.5);
}

} // namespace
} // namespace norv::lib3d::hard
