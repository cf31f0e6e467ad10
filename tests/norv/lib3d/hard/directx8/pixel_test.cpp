// Render contexts drawn on the OpenGL device, headless, and read back: each
// scene pins several of the ways OpenGL differs from Direct3D.

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/directx8_test_support.h"
#include "norv/lib3d/render_context.h"
#include "norv/lib3d/render_sprite_batch.h"
#include "platform/d3d9_gl.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::floats;

// The scenes rely on these sizes: a quad from (-32, -24) to (32, 24) covers the whole window, and
// the centre is window pixel (32, 24).
constexpr int width = 64;
constexpr int height = 48;

// Plain ints rather than bytes, so that -1 can mark a pixel outside the picture and sums of
// channels cannot wrap.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Lets a failed comparison print the colour instead of raw bytes. It has to stay in the namespace
// of Rgba for GoogleTest to find it.
std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// 1 unit a pixel, y up, the origin in the middle of the window.
math::Matrix4<float> pixel_projection()
{
    // Dividing by half the window turns x = 32 into 1 and y = 24 into 1. The zero in (2, 2) and
    // the 0.5 beside it put everything at depth 0.5, whatever its z, so nothing is clipped by
    // depth unless a test changes these two cells.
    math::Matrix4<float> projection;
    projection(0, 0) = 2.0f / width;
    projection(1, 1) = 2.0f / height;
    projection(2, 2) = 0;
    projection(2, 3) = 0.5f;
    return projection;
}

// Sprites and items hold plain pointers to textures and buffers, so the fixture owns all of those
// until teardown. A test may then build a scene from temporaries without tracking lifetimes.
class PixelTest : public ::testing::Test {
protected:
    // Leaves the device with a mode set and a frame started, so a test can draw at once. Each step
    // needs the one before: the window for the mode, the mode for the frame.
    void SetUp() override
    {
        handle = platform::create_window("pixels", width, height, true, testing::window_procedure, nullptr);
        ASSERT_NE(handle, nullptr);
        window = std::make_unique<Window>(handle);
        ::testing::internal::CaptureStdout();
        creator = std::make_unique<Creator>();
        // The list is read only after a Creator has been built, and these tests expect exactly one
        // device in it.
        ASSERT_EQ(Creator::get_hardwares().size(), 1u);
        hardware = Creator::get_hardwares()[0];
        ASSERT_TRUE(hardware->set_mode(*window, {"No (Window mode)", "0", "0", "None"}));
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(hardware->start_frame());
    }

    // Releases in reverse order of use: scenes, then the textures and buffers they point to, then
    // the creator, and the window last. From creator.reset() on, the hardware pointer must not be
    // used.
    void TearDown() override
    {
        ::testing::internal::CaptureStdout();
        contexts.clear();
        textures.clear();
        buffers.clear();
        creator.reset();
        ::testing::internal::GetCapturedStdout();
        window.reset();
        platform::destroy_window(handle);
    }

    RenderContext& context()
    {
        // Held by pointer, so a reference handed out earlier stays valid when a later call makes
        // the vector grow.
        contexts.push_back(std::make_unique<RenderContext>());
        RenderContext& result = *contexts.back();
        result.projection = pixel_projection();
        result.viewport = {-1, 1, 1, -1};
        return result;
    }

    // A texture from 0xAARRGGBB texels, rows top first.
    hard::Texture* texture(int w, int h, const std::vector<std::uint32_t>& texels)
    {
        textures.push_back(hardware->create_texture(w, h));
        hard::Texture* result = textures.back().get();
        // Rows in the texture may be longer than the picture, so each is copied separately to y *
        // pitch. For a picture 3 texels wide, 12 bytes are copied per row however long the pitch
        // is. The vector must hold at least w * h texels.
        int pitch = 0;
        std::uint8_t* bits = result->lock(0, pitch);
        for (int y = 0; y < h; ++y)
            std::memcpy(bits + y * pitch, &texels[static_cast<std::size_t>(y * w)], static_cast<std::size_t>(w) * 4);
        result->unlock(0);
        return result;
    }

    // With a single texel the texture coordinates do not matter, which is why some triangles below
    // pass zeros for them.
    hard::Texture* plain(std::uint32_t argb) { return texture(1, 1, {argb}); }

    // A sprite over pixels [x0, x1) x [y0, y1), picture rows top first.
    RenderSprite sprite(float x0, float y0, float x1, float y1, hard::Texture* picture)
    {
        // Corners run bottom left, top left, bottom right, top right. World y points up while
        // picture rows run down, so v is 0 at y1, the top edge, and 1 at y0.
        RenderSprite result;
        result.corners[0] = {x0, y0, 0};
        result.corners[1] = {x0, y1, 0};
        result.corners[2] = {x1, y0, 0};
        result.corners[3] = {x1, y1, 0};
        result.texture_coordinates[0] = {0, 1};
        result.texture_coordinates[1] = {0, 0};
        result.texture_coordinates[2] = {1, 1};
        result.texture_coordinates[3] = {1, 0};
        result.colour = {1, 1, 1};
        result.texture = {picture, false, false};
        return result;
    }

    // An item over the triangles, in window pixels with y up from the middle.
    RenderItem item(std::initializer_list<float> positions, std::initializer_list<float> coordinates,
                    hard::Texture* picture)
    {
        buffers.push_back(hardware->create_vertex_buffer(false));
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can only be used in a
        // function that returns void.
        EXPECT_TRUE(buffers.back()->update(floats(positions), floats(coordinates)));
        RenderItem result;
        result.world = math::Matrix4<float>();
        result.vertex_buffer = buffers.back().get();
        // Three corners of three floats each make nine floats a triangle: the 18 floats of quad()
        // give 2.
        result.primitive_count = static_cast<std::int32_t>(positions.size() / 9);
        result.textures[RenderItem::diffuse_slot] = {picture, true, false};
        result.filter = false;
        return result;
    }

    // Both triangles run clockwise on screen as long as x0 < x1 and y0 < y1. With swapped bounds
    // on one axis they would be culled.
    RenderItem quad(float x0, float y0, float x1, float y1, hard::Texture* picture)
    {
        return item({x0, y0, 0, x0, y1, 0, x1, y0, 0, x1, y0, 0, x0, y1, 0, x1, y1, 0},
                    {0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0}, picture);
    }

    void draw(RenderContext& drawn) { hardware->render(drawn, *hardware); }

    // Window pixel, rows from the top.
    Rgba pixel(int x, int y)
    {
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> pixels;
        // Reads the entire back buffer for each pixel asked for, which is affordable only because
        // the windows are tiny.
        EXPECT_TRUE(platform::d3d9::read_back_buffer(*hardware->get_device(), w, h, pixels));
        // Callers use the -1 answer to learn that the buffer ends where they expect. Only the
        // right and lower ends are tested, so x and y must not be negative.
        if (x >= w || y >= h)
            return {-1, -1, -1, -1};
        // Four bytes a pixel, rows from the top. In a buffer 64 wide, pixel (33, 7) starts at byte
        // (7 * 64 + 33) * 4 = 1924.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Members are destroyed in reverse order, so the log and the manager, declared first, outlive
    // everything below them.
    logs::Creator log{"pixel tests"};
    Manager::Creator manager;
    platform::WindowHandle handle = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<Creator> creator;
    // Borrowed from the creator's list, never deleted here.
    Hardware* hardware = nullptr;
    std::vector<std::unique_ptr<hard::Texture>> textures;
    std::vector<std::unique_ptr<hard::VertexBuffer>> buffers;
    std::vector<std::unique_ptr<RenderContext>> contexts;
};

// Gives every texel its own colour, so a shifted, flipped or blurred picture cannot pass. Red
// grows with x, green with y, and blue alternates like a chessboard: the texel at x = 3, y = 2 is
// 0xff3020ff.
std::vector<std::uint32_t> pattern16()
{
    std::vector<std::uint32_t> texels(256);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            texels[static_cast<std::size_t>(y * 16 + x)] =
                0xff000000u | static_cast<std::uint32_t>(x * 16) << 16 | static_cast<std::uint32_t>(y * 16) << 8 |
                static_cast<std::uint32_t>((x + y) % 2 ? 255 : 0);
    }
    return texels;
}

TEST_F(PixelTest, ASpriteAtIntegerCoordinatesIsTexelExact)
{
    const std::vector<std::uint32_t> texels = pattern16();
    hard::Texture* picture = texture(16, 16, texels);
    RenderContext& scene = context();
    // 16 units across for 16 texels, so each texel must land on exactly one pixel.
    RenderSprite s = sprite(1, 1, 17, 17, picture);
    scene.add_sprite(&s);
    draw(scene);
    // World (1, 17) is the top-left corner: window pixel (33, 7).
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t t = texels[static_cast<std::size_t>(y * 16 + x)];
            const Rgba expected{static_cast<int>((t >> 16) & 0xff), static_cast<int>((t >> 8) & 0xff),
                                static_cast<int>(t & 0xff), 255};
            ASSERT_EQ(pixel(33 + x, 7 + y), expected) << x << ", " << y;
        }
    }
    // One pixel beyond each side, left, right, above and below, must still be black. An off-by-one
    // in position or size would colour one of them.
    EXPECT_EQ(pixel(32, 7), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(49, 7), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(33, 6), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(33, 23), (Rgba{0, 0, 0, 255}));
}

TEST_F(PixelTest, HalfTransparencyOverBlackIsHalfAndAddAdds)
{
    RenderContext& scene = context();
    RenderSprite half = sprite(-32, 0, 0, 24, plain(0xffffffffu));
    half.transparency = 0.5;
    scene.add_sprite(&half);
    RenderItem grey = quad(0, 0, 32, 24, plain(0xff646464u));
    RenderItem added = quad(0, 0, 32, 24, plain(0xff646464u));
    added.blend_mode = BlendMode::add;
    added.transparency = 0.0;
    added.textures[RenderItem::diffuse_slot].has_alpha = true;
    scene.add_item(grey);
    scene.add_item(added);
    draw(scene);
    const Rgba blended = pixel(10, 10);
    // Half of 255 is 127.5, and either rounding is accepted.
    EXPECT_TRUE(blended.r == 127 || blended.r == 128) << blended;
    EXPECT_EQ(blended.g, blended.r);
    const Rgba sum = pixel(50, 10);
    // 0x64 is 100, so adding gives 100 + 100 = 200. An ordinary blend at transparency 0 would
    // replace the background and leave 100.
    EXPECT_EQ(sum.r, 200);
    EXPECT_EQ(sum.b, 200);
}

// A sprite drawn opaque keeps a transparency of 0.0001: nothing of the white
// behind it may show through.
TEST_F(PixelTest, ASpriteDrawnOpaqueHidesWhatLiesBehindIt)
{
    RenderContext& scene = context();
    scene.add_item(quad(-32, -24, 32, 24, plain(0xffffffffu)));
    RenderSprite black = sprite(-32, -24, 32, 24, plain(0xff000000u));
    black.transparency = 0.0001;
    scene.add_sprite(&black);
    draw(scene);
    // The white behind may contribute 255 * 0.0001, about 0.03, which has to round to 0.
    EXPECT_EQ(pixel(10, 10), (Rgba{0, 0, 0, 255}));
}

// Add with alpha over grey 100: the background plus the colour times the
// alpha that a transparency of 0.5 leaves.
TEST_F(PixelTest, AddWithAlphaAddsTheColourTimesAlpha)
{
    RenderContext& scene = context();
    RenderItem grey = quad(0, 0, 32, 24, plain(0xff646464u));
    // Only red is set, to 0xc8 or 200, so green and blue show what happens to the background.
    RenderItem added = quad(0, 0, 32, 24, plain(0xffc80000u));
    added.blend_mode = BlendMode::add_alpha;
    added.transparency = 0.5;
    added.textures[RenderItem::diffuse_slot].has_alpha = true;
    scene.add_item(grey);
    scene.add_item(added);
    draw(scene);
    const Rgba sum = pixel(50, 10);
    // Alpha 0.5 has no exact 8-bit value, hence the tolerance of 1.
    EXPECT_NEAR(sum.r, 100 + 200 / 2, 1) << sum;
    // An exact 100 shows that the background is not scaled. An ordinary half blend would leave 50.
    EXPECT_EQ(sum.g, 100) << sum;
    EXPECT_EQ(sum.b, 100) << sum;
}

TEST_F(PixelTest, APassThatClearsNoColourClearsDepthAndKeepsThePicture)
{
    RenderContext& first = context();
    // A scene with fog clears to its fog colour, so red at the probed pixel would mean the green
    // quad did not cover it.
    first.fog_range = 10;
    first.fog_colour = {1, 0, 0};
    first.add_item(quad(-32, -24, 32, 24, plain(0xff00ff00u)));
    draw(first);
    EXPECT_EQ(pixel(5, 5), (Rgba{0, 255, 0, 255}));
    // The cursor pass: same depth, drawn only if depth was cleared.
    RenderContext& cursor = context();
    cursor.clear_colour = false;
    cursor.add_item(quad(-4, -4, 4, 4, plain(0xff0000ffu)));
    draw(cursor);
    // The centre lies inside the small quad and shows the second pass. Pixel (5, 5) lies outside
    // it and would have lost its green if that pass had cleared colour.
    EXPECT_EQ(pixel(32, 24), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(5, 5), (Rgba{0, 255, 0, 255}));
}

TEST_F(PixelTest, TheOpaquePassDrawsOnlyTexelsOfFullAlpha)
{
    // Alpha 254 beside alpha 255: a single step below full must already be rejected. The item is
    // unfiltered, so the two texels do not mix.
    hard::Texture* picture = texture(2, 1, {0xfeffffffu, 0xffffffffu});
    RenderContext& scene = context();
    scene.add_item(quad(-32, -24, 32, 24, picture));
    draw(scene);
    EXPECT_EQ(pixel(10, 24), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 24), (Rgba{255, 255, 255, 255}));
}

TEST_F(PixelTest, TrianglesCounterClockwiseOnScreenAreCulled)
{
    hard::Texture* white = plain(0xffffffffu);
    RenderContext& scene = context();
    // Left: up, then right: clockwise on screen (y up here), drawn.
    scene.add_item(item({-30, -20, 0, -30, 20, 0, -2, -20, 0}, {0, 0, 0, 0, 0, 0}, white));
    // Right: the same turned the other way, culled.
    scene.add_item(item({2, -20, 0, 30, -20, 0, 2, 20, 0}, {0, 0, 0, 0, 0, 0}, white));
    draw(scene);
    // Window pixel (4, 40) is about world (-28, -16), inside the left triangle. Pixel (36, 40) is
    // about (4, -16) and lies inside the right one, so black there means it was culled, not
    // missed.
    EXPECT_EQ(pixel(4, 40), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(36, 40), (Rgba{0, 0, 0, 255}));
}

TEST_F(PixelTest, VertexColoursLandInTheirCorners)
{
    buffers.push_back(hardware->create_vertex_buffer(false));
    // Colours take four floats a vertex: red top left, green top right, blue bottom left. Empty
    // arrays stand for the attributes this mesh does not have, texture coordinates among them.
    ASSERT_TRUE(buffers.back()->update(floats({-30, 22, 0, 30, 22, 0, -30, -22, 0}), floats({}),
                                       floats({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}), floats({})));
    RenderItem coloured;
    coloured.world = math::Matrix4<float>();
    coloured.vertex_buffer = buffers.back().get();
    coloured.primitive_count = 1;
    coloured.filter = false;
    RenderContext& scene = context();
    scene.add_item(coloured);
    draw(scene);
    const Rgba top_left = pixel(3, 3);
    // The probe sits a little inside the corner, so the other two colours mix in slightly: red
    // comes to about 240 of 255. The limits leave room for that but not for swapped channels or
    // corners.
    EXPECT_GT(top_left.r, 220);
    EXPECT_LT(top_left.g + top_left.b, 35);
    const Rgba top_right = pixel(58, 3);
    EXPECT_GT(top_right.g, 220);
    EXPECT_LT(top_right.r + top_right.b, 35);
    const Rgba bottom_left = pixel(3, 43);
    EXPECT_GT(bottom_left.b, 220);
    EXPECT_LT(bottom_left.r + bottom_left.g, 35);
    // Beyond the long side of the triangle, where nothing is drawn.
    EXPECT_EQ(pixel(60, 44), (Rgba{0, 0, 0, 255}));
}

TEST_F(PixelTest, AfterALostDeviceTheOwnersRefillAndThePictureComesBack)
{
    hard::Texture* picture = plain(0xff336699u);
    RenderSprite s = sprite(-8, -8, 8, 8, picture);
    RenderContext& scene = context();
    scene.add_sprite(&s);
    draw(scene);
    const Rgba before = pixel(32, 24);
    EXPECT_EQ(before, (Rgba{0x33, 0x66, 0x99, 255}));
    ::testing::internal::CaptureStdout();
    hardware->get_device()->lose_device();
    // One frame notices the loss, the next resets the device, and both answer false. Only the
    // third may draw.
    EXPECT_FALSE(hardware->start_frame());
    EXPECT_FALSE(hardware->start_frame());
    ASSERT_TRUE(hardware->start_frame());
    ::testing::internal::GetCapturedStdout();
    // A reset context needs its projection, viewport and contents set again before it can draw the
    // same scene. The picture is not written again by the test, so the same texture object must
    // still give its colour.
    scene.reset();
    scene.projection = pixel_projection();
    scene.viewport = {-1, 1, 1, -1};
    scene.add_sprite(&s);
    draw(scene);
    EXPECT_EQ(pixel(32, 24), before);
}

TEST_F(PixelTest, AResizedWindowIsDrawnAtItsNewSize)
{
    platform::move_window(handle, 0, 0, 120, 90);
    const platform::Rect client = platform::get_client_rect(handle);
    ::testing::internal::CaptureStdout();
    // The frame that notices the new size resets the device and is refused. The next one starts.
    EXPECT_FALSE(hardware->start_frame());
    ASSERT_TRUE(hardware->start_frame());
    ::testing::internal::GetCapturedStdout();
    RenderContext& scene = context();
    // Nothing is added to the scene, so the blue can come only from the clear, which uses the fog
    // colour.
    scene.fog_range = 1;
    scene.fog_colour = {0, 0, 1};
    draw(scene);
    // The last pixel of the client area. A back buffer left at a smaller size would answer -1
    // here.
    EXPECT_EQ(pixel(client.width() - 1, client.height() - 1), (Rgba{0, 0, 255, 255}));
}

// A window that shrinks below the back buffer, then grows, with losses
// between: every frame waits on the targets made after the last reset and
// every read-back has the size of the window at that time.
TEST_F(PixelTest, FrameWaitsAndReadBacksFollowEveryResetOfTheWindowsSize)
{
    // The repeated 20 by 12 covers a round in which the size does not change, and the last entry
    // returns to the starting size.
    const int sizes[][2] = {{20, 12}, {20, 12}, {90, 70}, {7, 5}, {64, 48}};
    ::testing::internal::CaptureStdout();
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
        platform::move_window(handle, 0, 0, size[0], size[1]);
        const platform::Rect client = platform::get_client_rect(handle);
        // Every size is drawn twice, first after the move alone and then after a loss as well, so
        // the five sizes make ten rounds.
        for (bool lost : {false, true}) {
            if (lost)
                hardware->get_device()->lose_device();
            int tries = 0;
            // Allows two refused frames, enough for a loss and its reset. A third refusal brings
            // tries to 3 and fails the test instead of looping forever.
            while (!hardware->start_frame())
                ASSERT_LT(++tries, 3);
            RenderContext& scene = context();
            scene.fog_range = 1;
            scene.fog_colour = {0, 1, 0};
            draw(scene);
            hardware->end_frame();
            // A second frame straight after the first must start without a retry. It waits on the
            // target the first one drew, so both targets made since the last reset get used.
            ASSERT_TRUE(hardware->start_frame());
            EXPECT_EQ(pixel(client.width() - 1, client.height() - 1), (Rgba{0, 255, 0, 255}));
            // One pixel past the right edge must lie outside the buffer. Together with the line
            // above, this pins its width exactly.
            EXPECT_EQ(pixel(client.width(), client.height() - 1), (Rgba{-1, -1, -1, -1}));
        }
    }
    ::testing::internal::GetCapturedStdout();
}

TEST_F(PixelTest, ADirectionalLightAddsToTheAmbientHalfOfTheMaterial)
{
    // Lit from the front: ambient 0.5 plus diffuse 0.5; from behind: ambient.
    struct Case {
        float direction_z;
        int expected;
    };
    // The normals point along +z and are compared with the direction as given: 1 * 1 = 1 adds the
    // full diffuse half, while 1 * -1 is negative and adds nothing. Ambient alone is 127.5, so a
    // tolerance of 1 covers both roundings.
    for (const Case c : {Case{1, 255}, Case{-1, 127}}) {
        buffers.push_back(hardware->create_vertex_buffer(false));
        const SimpleArray<float> none;
        const SimpleArray<int> no_joints;
        // The second array holds normals and the fifth texture coordinates. The empty arrays keep
        // the places of attributes this mesh does not have.
        ASSERT_TRUE(buffers.back()->update(floats({-32, -24, 0, -32, 24, 0, 32, -24, 0}),
                                           floats({0, 0, 1, 0, 0, 1, 0, 0, 1}), none, none,
                                           floats({0, 0, 0, 0, 0, 0}), none, none, none, none, no_joints,
                                           no_joints, no_joints, no_joints));
        RenderItem lit;
        lit.world = math::Matrix4<float>();
        lit.vertex_buffer = buffers.back().get();
        lit.primitive_count = 1;
        RenderLight sun;
        sun.kind = LightKind::directional;
        sun.diffuse = {1, 1, 1};
        sun.intensity = 1;
        sun.direction = {0, 0, c.direction_z};
        RenderContext& scene = context();
        scene.add_light(sun);
        scene.add_item(lit);
        draw(scene);
        const Rgba seen = pixel(4, 40);
        EXPECT_NEAR(seen.r, c.expected, 1) << c.direction_z;
        // Light and material are colourless, so the channels must agree.
        EXPECT_EQ(seen.g, seen.r);
    }
}

TEST_F(PixelTest, AParallelCameraShowsTheNearHalfOfItsBox)
{
    // The parallel cameras' projection, near 1 and far 1000, maps the near
    // plane to depth +1 and the far one to -1: depth is clipped below 0, as
    // Direct3D clips it, so what lies beyond the middle plane is not drawn.
    const double n = 1;
    const double f = 1000;
    RenderContext& scene = context();
    // Depth becomes (1001 - 2z) / 999. At z = 400 that is about 0.20 and is drawn. At z = 600 it
    // is about -0.20 and is clipped, although it lies well before the far plane at 1000. Zero
    // falls at z = 500.5, the middle.
    scene.projection(2, 2) = static_cast<float>(-2 / (f - n));
    scene.projection(2, 3) = static_cast<float>((n + f) / (f - n));
    RenderItem near_half = quad(-32, -24, 0, 24, plain(0xffff0000u));
    near_half.world(2, 3) = 400;
    RenderItem far_half = quad(0, -24, 32, 24, plain(0xff00ff00u));
    far_half.world(2, 3) = 600;
    scene.add_item(near_half);
    scene.add_item(far_half);
    draw(scene);
    EXPECT_EQ(pixel(10, 24), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(50, 24), (Rgba{0, 0, 0, 255}));
}

TEST_F(PixelTest, APictureSmallerThanItsTextureDoesNotBleedAtItsEdges)
{
    // 3 x 3 red in a 4 x 4 texture: filtered up to 30 x 30 pixels, the edges
    // blend with the repeated last texels, not with what lies beyond.
    hard::Texture* picture = texture(3, 3, std::vector<std::uint32_t>(9, 0xffff0000u));
    RenderSprite s = sprite(1, 1, 31, 31, picture);
    // Needed for the check: without filtering, neighbouring texels would not be blended at all.
    s.filter = true;
    RenderContext& scene = context();
    scene.add_sprite(&s);
    draw(scene);
    // World x = 31 ends at pixel column 62 and world y = 1 at row 22. The probes are therefore on
    // the right edge, the bottom edge and their corner, the sides where the unused texels adjoin
    // the picture.
    for (const auto& [x, y] : {std::pair{62, 10}, std::pair{40, 22}, std::pair{62, 22}})
        EXPECT_EQ(pixel(x, y), (Rgba{255, 0, 0, 255})) << x << ", " << y;
}

} // namespace
} // namespace norv::lib3d::hard::directx8
