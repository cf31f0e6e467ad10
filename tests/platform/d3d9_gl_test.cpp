// The OpenGL runtime gives Direct3D's pictures, headless: each scene here
// draws through the device calls and reads the back buffer.

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9_gl.h"
#include "platform/messages.h"
#include "pixel_projection.h"
#include "platform/window.h"

namespace norv::platform::d3d9 {
namespace {

// The window needs a message procedure of its own. The tests handle no message themselves, so
// every one goes to the default handling.
std::intptr_t procedure(void*, WindowHandle window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    return default_window_proc(window, message, wparam, lparam);
}

struct Rgba {
    int r, g, b, a;
    // Compares all four channels, so an expected colour has to name the back buffer's alpha too.
    // That is why the black of a cleared pixel is written (0, 0, 0, 255).
    bool operator==(const Rgba&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints the channels when a
// comparison fails. It would otherwise show the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The layout is what fvf_xyz | fvf_diffuse describes: three floats, then four colour bytes with
// blue first, 16 bytes with no padding. The size also serves as the stride in draw, so a new
// member would shift every vertex after the first.
struct ColouredVertex {
    float x, y, z;
    std::uint8_t bgra[4];
};

// GoogleTest builds a new fixture for each test, so render states, textures and depth set by one
// test do not reach the next. The size constants and pixel are public because
// expect_in_every_viewport, a free function, uses them.
class D3d9GlTest : public ::testing::Test {
public:
    static constexpr int width = 16;
    static constexpr int height = 12;

    void SetUp() override
    {
        window = create_window("d3d9", width, height, true, procedure, nullptr);
        ASSERT_NE(window, nullptr);
        // The module is a local that goes at the end of SetUp, while the runtime it created lives
        // on until TearDown. The runtime therefore has to work without the module object.
        std::unique_ptr<RuntimeModule> module = load_gl_runtime();
        ASSERT_NE(module, nullptr);
        runtime = module->create(32);
        ASSERT_NE(runtime, nullptr);
        // No back buffer size is given, so it follows the window's client area. The size checks in
        // pixel rely on that.
        PresentParameters present;
        present.windowed = true;
        present.back_buffer_format = format_a8r8g8b8;
        // The depth tests and the clear_zbuffer clears need this depth buffer to draw against.
        present.enable_auto_depth_stencil = true;
        present.auto_depth_stencil_format = format_d24x8;
        device = runtime->create_device(0, window, create_hardware_vertex_processing, present);
        ASSERT_NE(device, nullptr);
        // Direct3D starts with lighting on, and most vertices here have no normal. With it off,
        // the vertex colours reach the pixels as they are written.
        device->set_render_state(rs_lighting, 0);
        // Direct3D culls counter-clockwise triangles by default. Turning that off lets tests
        // ignore winding, and the culling test switches it on for itself.
        device->set_render_state(rs_cull_mode, cull_none);
        // One unit is one pixel and y grows downwards, with whole numbers on pixel centres. A
        // vertex at (2, 3) thus lies on the centre of pixel (2, 3).
        device->set_transform(transform_projection, pixel_projection(width, height));
        device->clear(clear_target | clear_zbuffer, 0xff000000u, 1, 0);
    }

    // Reads back the whole buffer and picks one pixel from its tightly packed rows, counted from
    // the top, four bytes each in the order red, green, blue, alpha. Pixel (2, 1) of the 16-wide
    // target starts at byte (1 * 16 + 2) * 4 = 72.
    Rgba pixel(int x, int y)
    {
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(read_back_buffer(*device, w, h, pixels));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Two texels across: red, then blue.
    std::shared_ptr<Texture> red_then_blue()
    {
        // A level count of 0 asks for the full chain, here 2 x 1 and 1 x 1. Only the first level
        // is filled below, so a caller either turns mip filtering off or calls filter_texture
        // first.
        std::shared_ptr<Texture> texture = device->create_texture(2, 1, 0, 0, format_a8r8g8b8, pool_managed);
        LockedRect locked;
        // A failure comes back as null rather than as a test failure, because a fatal assertion
        // cannot be used in a function that returns a value. Callers assert on the result before
        // drawing.
        if (texture == nullptr || texture->lock_rect(0, locked, lock_no_sys_lock) != ok)
            return nullptr;
        // Each word is alpha, red, green, blue from the top byte down. The level has a single row,
        // so one copy of 8 bytes fills it and the pitch does not matter.
        const std::uint32_t texels[2] = {0xffff0000u, 0xff0000ffu};
        std::memcpy(locked.bits, texels, 8);
        texture->unlock_rect(0);
        return texture;
    }

protected:
    void TearDown() override
    {
        // The device goes before the runtime that made it, and both before the window they draw
        // to. Left to their own destructors, the two pointers would be released only after
        // TearDown, when the window is already gone.
        device.reset();
        runtime.reset();
        destroy_window(window);
    }

    // Sets the vertex format on each call, so a test may switch formats between draws. The
    // assertion inside leaves only this function: after a failed draw the test is marked failed
    // but runs on.
    void draw(std::vector<ColouredVertex> vertices)
    {
        device->set_fvf(fvf_xyz | fvf_diffuse);
        ASSERT_EQ(device->draw_primitive_up(primitive_triangle_list, static_cast<std::uint32_t>(vertices.size() / 3),
                                            vertices.data(), sizeof(ColouredVertex)),
                  ok);
    }

    // Two triangles over [x0, x1] x [y0, y1] in pixel positions.
    void quad(float x0, float y0, float x1, float y1, float z, std::uint32_t argb)
    {
        // Splits the colour lowest byte first, which is the order the vertex wants. 0xfeff0000
        // becomes {0, 0, 255, 254}: no blue, no green, full red, alpha 254.
        const std::uint8_t c[4] = {static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 8),
                                   static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 24)};
        auto v = [&](float x, float y) {
            return ColouredVertex{x, y, z, {c[0], c[1], c[2], c[3]}};
        };
        // Both triangles run clockwise on screen and share the diagonal from top right to bottom
        // left, so the quad would survive counter-clockwise culling as well.
        draw({v(x0, y0), v(x1, y0), v(x0, y1), v(x0, y1), v(x1, y0), v(x1, y1)});
    }

    // A plain handle owned by the fixture: SetUp creates the window and TearDown destroys it.
    WindowHandle window = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<Device> device;
};

TEST_F(D3d9GlTest, ClearKeepsToTheViewportCountedFromTheTop)
{
    // The viewport covers columns 2 to 5 and rows 1 to 3 from the top. OpenGL counts rows from the
    // bottom, where the same area starts at 12 - 1 - 3 = 8. Without that turn rows 8 to 10 would
    // become red. The four black checks lie one pixel outside each edge.
    device->set_viewport({2, 1, 4, 3, 0, 1});
    device->clear(clear_target, 0xffff0000u, 1, 0);
    EXPECT_EQ(pixel(2, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(5, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(6, 3), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(2, 4), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(1, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(2, 0), (Rgba{0, 0, 0, 255}));
}

TEST_F(D3d9GlTest, ClearOfDepthIgnoresTheDepthWriteMask)
{
    // Leaves a depth of 0.2 everywhere. OpenGL's own clear obeys the depth write mask, so if the
    // mask set below were left in force the 0.2 would stay, the quad at 0.5 would fail the
    // less-than test, and the pixel would remain blue.
    quad(0, 0, 16, 12, 0.2f, 0xff0000ffu);
    // The transparent pass leaves depth writes off; a clear still clears.
    device->set_render_state(rs_z_write_enable, 0);
    device->clear(clear_zbuffer, 0, 1, 0);
    device->set_render_state(rs_z_func, compare_less);
    quad(0, 0, 16, 12, 0.5f, 0xff00ff00u);
    EXPECT_EQ(pixel(8, 6), (Rgba{0, 255, 0, 255}));
}

TEST_F(D3d9GlTest, PixelCentresLieOnIntegerCoordinates)
{
    // Under Direct3D a quad from -0.5 to 1.5 covers exactly pixels 0 and 1.
    quad(-0.5f, -0.5f, 1.5f, 1.5f, 0.5f, 0xffffffffu);
    // OpenGL puts the centres of pixels 0 and 1 at 0.5 and 1.5, where an edge at 1.5 would only
    // touch the second. Half a pixel of shift brings both inside, while pixel 2, half a unit past
    // the edge, stays black.
    EXPECT_EQ(pixel(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(1, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(2, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(1, 2), (Rgba{0, 0, 0, 255}));
}

TEST_F(D3d9GlTest, VertexColoursAreBlueGreenRedAlphaBytes)
{
    // The third byte is red. The triangle is larger than the target, so pixels only come near its
    // corners: at pixel (0, 0) red weighs about 0.95, giving some 243, and blue about 0.03, giving
    // some 7. The limits of 230 and 20 leave room for rounding.
    const ColouredVertex red{-0.5f, -0.5f, 0.5f, {0, 0, 255, 255}};
    const ColouredVertex green{24, -0.5f, 0.5f, {0, 255, 0, 255}};
    const ColouredVertex blue{-0.5f, 18, 0.5f, {255, 0, 0, 255}};
    draw({red, green, blue});
    const Rgba near_red = pixel(0, 0);
    EXPECT_GT(near_red.r, 230);
    EXPECT_LT(near_red.b, 20);
    const Rgba near_green = pixel(15, 0);
    EXPECT_GT(near_green.g, near_green.r);
    EXPECT_GT(near_green.g, near_green.b);
    const Rgba near_blue = pixel(0, 11);
    EXPECT_GT(near_blue.b, near_blue.r);
    EXPECT_GT(near_blue.b, near_blue.g);
}

TEST_F(D3d9GlTest, CounterClockwiseOnScreenIsCulled)
{
    device->set_render_state(rs_cull_mode, cull_ccw);
    const ColouredVertex a{0, 0, 0.5f, {255, 255, 255, 255}};
    const ColouredVertex b{16, 0, 0.5f, {255, 255, 255, 255}};
    const ColouredVertex c{0, 12, 0.5f, {255, 255, 255, 255}};
    // Right, then down-left: clockwise to the eye, drawn.
    draw({a, b, c});
    EXPECT_EQ(pixel(2, 2), (Rgba{255, 255, 255, 255}));
    // Only the colour is cleared, so the first triangle's depth of 0.5 stays. Direct3D's default
    // comparison lets an equal depth pass, so the black expected next comes from culling and not
    // from the depth test.
    device->clear(clear_target, 0xff000000u, 1, 0);
    // Swapping the last two corners reverses the winding and keeps the same area, so pixel (2, 2)
    // would be white again if the triangle were drawn.
    draw({a, c, b});
    EXPECT_EQ(pixel(2, 2), (Rgba{0, 0, 0, 255}));
}

TEST_F(D3d9GlTest, DepthIsClippedBelowZeroAsDirect3DClipsIt)
{
    // Direct3D keeps depths from 0 to 1, OpenGL by default from -1 to 1. Passed on unchanged,
    // -0.25 would be inside OpenGL's range and the quad would show.
    quad(0, 0, 16, 12, -0.25f, 0xffffffffu);
    EXPECT_EQ(pixel(8, 6), (Rgba{0, 0, 0, 255}));
    quad(0, 0, 16, 12, 0.25f, 0xffffffffu);
    EXPECT_EQ(pixel(8, 6), (Rgba{255, 255, 255, 255}));
}

TEST_F(D3d9GlTest, AlphaTestEqualTo255DropsAlpha254)
{
    device->set_render_state(rs_alpha_test_enable, 1);
    device->set_render_state(rs_alpha_func, compare_equal);
    device->set_render_state(rs_alpha_ref, 255);
    // Colour and alpha are taken straight from the vertex. The first stage otherwise works with a
    // texture, and none is set here, so the alpha under test would not clearly be the quad's.
    device->set_texture_stage_state(0, tss_color_op, top_select_arg1);
    device->set_texture_stage_state(0, tss_color_arg1, ta_diffuse);
    device->set_texture_stage_state(0, tss_alpha_op, top_select_arg1);
    device->set_texture_stage_state(0, tss_alpha_arg1, ta_diffuse);
    // Alpha 0xfe is 254, one step below the reference of 255, so the left half must keep its
    // black. The right half, with 0xff, passes.
    quad(0, 0, 8, 12, 0.5f, 0xfeff0000u);
    quad(8, 0, 16, 12, 0.5f, 0xff00ff00u);
    EXPECT_EQ(pixel(3, 6), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(12, 6), (Rgba{0, 255, 0, 255}));
}

TEST_F(D3d9GlTest, MinifiedCheckerboardShowsTheBoxFilteredMean)
{
    std::shared_ptr<Texture> texture = device->create_texture(4, 4, 0, 0, format_a8r8g8b8, pool_managed);
    ASSERT_NE(texture, nullptr);
    // 4 x 4, 2 x 2 and 1 x 1 make three levels.
    EXPECT_EQ(texture->get_level_count(), 3u);
    LockedRect locked;
    ASSERT_EQ(texture->lock_rect(0, locked, lock_no_sys_lock), ok);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Every 2 x 2 block holds two texels of 255 and two of 0. Their mean is 127.5, and the
            // smaller levels are even grey, so the range from 126 to 129 accepts rounding in
            // either direction.
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            std::uint8_t* p = static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    texture->unlock_rect(0);
    // Builds the smaller levels from level 0. It has to come after the unlock, once the picture is
    // written, or the levels would hold no mean of it.
    ASSERT_EQ(device->filter_texture(texture, 0), ok);
    device->set_texture(0, texture);
    for (SamplerState state : {ss_min_filter, ss_mag_filter, ss_mip_filter})
        device->set_sampler_state(0, state, filter_linear);
    struct TexturedVertex {
        float x, y, z, u, v;
    };
    // The 4 x 4 picture on 1 x 1 pixel: the 1 x 1 level.
    const TexturedVertex vertices[] = {{-0.5f, -0.5f, 0.5f, 0, 0}, {1.5f, -0.5f, 0.5f, 2, 0},
                                       {-0.5f, 1.5f, 0.5f, 0, 2}};
    // u and v grow by 2 over two pixels, so one pixel spans the whole texture, 4 texels each way.
    // The logarithm of 4 to base 2 selects level 2, the 1 x 1 one.
    device->set_fvf(fvf_xyz | fvf_tex1);
    ASSERT_EQ(device->draw_primitive_up(primitive_triangle_list, 1, vertices, sizeof(TexturedVertex)), ok);
    const Rgba mean = pixel(0, 0);
    EXPECT_GE(mean.r, 126);
    EXPECT_LE(mean.r, 129);
}

// Two texels side by side make the 1 x 1 level: a channel of 1 beside 2
// rounds to 2 in every 16-bit format.
TEST_F(D3d9GlTest, SixteenBitMipLevelsRoundTheBoxFilteredMean)
{
    // 0x0821 holds a 1 in each of the 5, 6 and 5 bit channels and 0x1042 a 2. The mean has to be
    // taken channel by channel: halving the sum of the whole words would give 0x0c31, where bits
    // of one channel have fallen into the next.
    const struct {
        Format format;
        std::uint16_t ones, twos;
    } cases[] = {{format_r5g6b5, 0x0821, 0x1042}, {format_a4r4g4b4, 0x1111, 0x2222}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        std::shared_ptr<Texture> texture = device->create_texture(2, 1, 0, 0, c.format, pool_managed);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->get_level_count(), 2u);
        LockedRect locked;
        ASSERT_EQ(texture->lock_rect(0, locked, lock_no_sys_lock), ok);
        auto* texels = static_cast<std::uint8_t*>(locked.bits);
        // Texel words are stored low byte first. Writing the bytes one at a time gives that order
        // on any machine, and the check below puts them together the same way.
        for (const std::uint16_t word : {c.ones, c.twos}) {
            *texels++ = static_cast<std::uint8_t>(word);
            *texels++ = static_cast<std::uint8_t>(word >> 8);
        }
        texture->unlock_rect(0);
        ASSERT_EQ(device->filter_texture(texture, 0), ok);
        ASSERT_EQ(texture->lock_rect(1, locked, lock_no_sys_lock), ok);
        const auto* level = static_cast<const std::uint8_t*>(locked.bits);
        EXPECT_EQ(level[0] | level[1] << 8, c.twos);
        texture->unlock_rect(1);
    }
}

// Each byte of a smaller level is the rounded mean of the bytes it covers,
// also where the four add up past a byte's range and at odd edges.
TEST_F(D3d9GlTest, ThirtyTwoBitMipLevelsRoundTheMeanOfEveryByte)
{
    // Each function gives the byte at an index counted over tightly packed rows. In the 6 x 4 case
    // every 2 x 2 block sums to 2 * 254 + 2 * 255 = 1018 per byte, and (1018 + 2) / 4 rounds up to
    // 255. The 7 x 1 and 1 x 6 cases leave just one direction to average.
    const struct {
        std::uint32_t width, height;
        std::function<std::uint8_t(std::size_t)> byte;
    } cases[] = {
        {8, 8, [](std::size_t) { return std::uint8_t{0xff}; }},
        {6, 4, [](std::size_t i) { return static_cast<std::uint8_t>(i / 4 % 2 ? 0xff : 0xfe); }},
        {5, 3, [](std::size_t i) { return static_cast<std::uint8_t>(i * 2654435761u >> 13); }},
        {7, 1, [](std::size_t i) { return static_cast<std::uint8_t>(i * 40503u >> 3); }},
        {1, 6, [](std::size_t i) { return static_cast<std::uint8_t>(i * 97u); }},
        {16, 9, [](std::size_t i) { return static_cast<std::uint8_t>(i * 2246822519u >> 11); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::shared_ptr<Texture> texture = device->create_texture(c.width, c.height, 0, 0, format_a8r8g8b8,
                                                                  pool_managed);
        ASSERT_NE(texture, nullptr);
        LockedRect locked;
        ASSERT_EQ(texture->lock_rect(0, locked, lock_no_sys_lock), ok);
        // A tightly packed copy of the level above the one being checked. The texture's own rows
        // lie a pitch apart, which may be more than the width times 4, so the two are indexed
        // differently below.
        std::vector<std::uint8_t> above(std::size_t{c.width} * c.height * 4);
        for (std::size_t y = 0; y < c.height; ++y) {
            for (std::size_t x = 0; x < std::size_t{c.width} * 4; ++x) {
                above[y * c.width * 4 + x] = c.byte(y * c.width * 4 + x);
                static_cast<std::uint8_t*>(locked.bits)[y * static_cast<std::size_t>(locked.pitch) + x] =
                    above[y * c.width * 4 + x];
            }
        }
        texture->unlock_rect(0);
        ASSERT_EQ(device->filter_texture(texture, 0), ok);
        std::uint32_t width = c.width;
        std::uint32_t height = c.height;
        // Each side halves, dropping a remainder, and stops at 1. A 5 x 3 texture goes to 2 x 1
        // and then 1 x 1.
        for (std::uint32_t level = 1; level < texture->get_level_count(); ++level) {
            const std::uint32_t next_width = std::max(width / 2, 1u);
            const std::uint32_t next_height = std::max(height / 2, 1u);
            std::vector<std::uint8_t> expected(std::size_t{next_width} * next_height * 4);
            for (std::uint32_t y = 0; y < next_height; ++y) {
                for (std::uint32_t x = 0; x < next_width; ++x) {
                    // The clamp takes effect only where a side is already 1, and both entries are
                    // then 0. At an odd width the last column is left out: from 5 texels the two
                    // new ones read 0, 1 and 2, 3, and never 4.
                    const std::uint32_t xs[2] = {std::min(2 * x, width - 1), std::min(2 * x + 1, width - 1)};
                    const std::uint32_t ys[2] = {std::min(2 * y, height - 1), std::min(2 * y + 1, height - 1)};
                    // Equal entries mean one source texel in that direction, which is then counted
                    // once. A block therefore has 1, 2 or 4 texels.
                    const int x_count = xs[0] == xs[1] ? 1 : 2;
                    const int y_count = ys[0] == ys[1] ? 1 : 2;
                    for (std::size_t b = 0; b < 4; ++b) {
                        int sum = 0;
                        for (int j = 0; j < y_count; ++j) {
                            for (int i = 0; i < x_count; ++i)
                                sum += above[(std::size_t{ys[j]} * width + xs[i]) * 4 + b];
                        }
                        // Adding half the count before dividing rounds halves up: 1 and 2 give (3
                        // + 1) / 2 = 2.
                        const int count = x_count * y_count;
                        expected[(std::size_t{y} * next_width + x) * 4 + b] =
                            static_cast<std::uint8_t>((sum + count / 2) / count);
                    }
                }
            }
            ASSERT_EQ(texture->lock_rect(level, locked, lock_no_sys_lock), ok);
            // Copied row by row to drop the padding a pitch may add, so that the two vectors can
            // be compared as a whole.
            std::vector<std::uint8_t> found(expected.size());
            for (std::uint32_t y = 0; y < next_height; ++y)
                std::memcpy(&found[std::size_t{y} * next_width * 4],
                            static_cast<const std::uint8_t*>(locked.bits) + std::size_t{y} * locked.pitch,
                            std::size_t{next_width} * 4);
            texture->unlock_rect(level);
            EXPECT_EQ(found, expected) << "level " << level;
            // The next level is averaged from this rounded one, not from level 0, so rounding
            // carries down the chain as it must in the texture.
            above = expected;
            width = next_width;
            height = next_height;
        }
    }
}

TEST_F(D3d9GlTest, EmptyAndUnsupportedTexturesFailToBeMade)
{
    EXPECT_EQ(device->create_texture(0, 0, 1, 0, format_a8r8g8b8, pool_managed), nullptr);
    EXPECT_EQ(device->create_texture(4, 0, 1, 0, format_a8r8g8b8, pool_managed), nullptr);
    EXPECT_EQ(device->create_texture(4, 4, 1, 0, format_r8g8b8, pool_managed), nullptr);
    // The same arguments with a supported format succeed, which shows that the null above comes
    // from the format and not from the size, level count or pool.
    EXPECT_NE(device->create_texture(4, 4, 1, 0, format_a4r4g4b4, pool_managed), nullptr);
}

TEST_F(D3d9GlTest, LostDeviceStaysNotResetUntilAResetWithNoDefaultPoolObjects)
{
    // Both buffers are alive at the first reset. Only the one in the default pool stands in its
    // way; the managed one is still held when the second reset succeeds.
    std::shared_ptr<VertexBuffer> dynamic = device->create_vertex_buffer(64, usage_write_only, 0, pool_default);
    std::shared_ptr<VertexBuffer> managed = device->create_vertex_buffer(64, usage_write_only, 0, pool_managed);
    EXPECT_EQ(device->test_cooperative_level(), ok);
    device->lose_device();
    // The first query after the loss reports device_lost and moves the device on, so the next one
    // answers device_not_reset. The two checks cannot change places, nor can a query be added
    // between them.
    EXPECT_EQ(device->test_cooperative_level(), device_lost);
    EXPECT_EQ(device->test_cooperative_level(), device_not_reset);
    PresentParameters present;
    EXPECT_EQ(device->reset(present), invalid_call);
    EXPECT_EQ(device->test_cooperative_level(), device_not_reset);
    // Drops the last reference, which destroys the buffer. The refused reset before this left the
    // device in the not-reset state, so it can simply be tried again.
    dynamic.reset();
    EXPECT_EQ(device->reset(present), ok);
    EXPECT_EQ(device->test_cooperative_level(), ok);
}

TEST_F(D3d9GlTest, ResetTakesTheWindowsNewClientSize)
{
    move_window(window, 0, 0, 40, 30);
    // move_window sets the size of the window, and its client area may be smaller than 40 x 30.
    // The back buffer is compared with the client area the window really has.
    const Rect client = get_client_rect(window);
    PresentParameters present;
    ASSERT_EQ(device->reset(present), ok);
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(read_back_buffer(*device, w, h, pixels));
    EXPECT_EQ(w, client.width());
    EXPECT_EQ(h, client.height());
}

TEST_F(D3d9GlTest, TextureCoordinatesPickTheirTexels)
{
    std::shared_ptr<Texture> texture = red_then_blue();
    ASSERT_NE(texture, nullptr);
    device->filter_texture(texture, 0);
    device->set_texture(0, texture);
    // The scale binding gives textures: here the whole texture.
    Matrix scale = Matrix::identity();
    // An identity matrix with two coordinates in use must leave u and v as they were, so any
    // change in the picture comes from the way the transform is applied.
    device->set_transform(transform_texture0, scale);
    device->set_texture_stage_state(0, tss_texture_transform_flags, ttff_count2);
    for (SamplerState state : {ss_min_filter, ss_mag_filter, ss_mip_filter})
        device->set_sampler_state(0, state, filter_none);
    // Point sprites leave triangles' coordinates alone.
    device->set_render_state(rs_point_sprite_enable, 1);
    struct TexturedVertex {
        float x, y, z, u, v;
    };
    // The quad covers all 16 columns. Pixel 2 gets u = 2.5 / 16, about 0.16, in the red texel, and
    // pixel 13 gets 13.5 / 16, about 0.84, in the blue one. Without filtering neither mixes with
    // the other.
    const TexturedVertex vertices[] = {{-0.5f, -0.5f, 0.5f, 0, 0},  {15.5f, -0.5f, 0.5f, 1, 0},
                                       {-0.5f, 11.5f, 0.5f, 0, 1},  {-0.5f, 11.5f, 0.5f, 0, 1},
                                       {15.5f, -0.5f, 0.5f, 1, 0},  {15.5f, 11.5f, 0.5f, 1, 1}};
    device->set_fvf(fvf_xyz | fvf_tex1);
    std::shared_ptr<VertexBuffer> buffer = device->create_vertex_buffer(sizeof vertices, 0, 0, pool_managed);
    void* data = nullptr;
    // An offset and size of 0 lock the whole buffer.
    ASSERT_EQ(buffer->lock(0, 0, data, 0), ok);
    std::memcpy(data, vertices, sizeof vertices);
    buffer->unlock();
    device->set_stream_source(0, buffer, 0, sizeof(TexturedVertex));
    ASSERT_EQ(device->draw_primitive(primitive_triangle_list, 0, 2), ok);
    EXPECT_EQ(pixel(2, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(13, 5), (Rgba{0, 0, 255, 255}));
}

// Every array of a vertex buffer's format, drawn from the buffer's start, by
// both kinds of draw from a buffer: the right half shows the blue texel
// times the vertex colour's half blue, which only position, normal, colour
// and coordinates read where the format puts them give.
TEST_F(D3d9GlTest, BufferDrawsFromOffsetZeroReadEveryArrayOfTheFormat)
{
    std::shared_ptr<Texture> texture = red_then_blue();
    ASSERT_NE(texture, nullptr);
    device->set_texture(0, texture);
    for (SamplerState state : {ss_min_filter, ss_mag_filter, ss_mip_filter})
        device->set_sampler_state(0, state, filter_none);
    // The members follow the order the format prescribes: position at byte 0, normal at 12, colour
    // at 24 and coordinates at 28, 36 bytes in all. Lighting is off, so the normal matters only by
    // moving what comes after it.
    struct FullVertex {
        float x, y, z, nx, ny, nz;
        std::uint8_t bgra[4];
        float u, v;
    };
    auto vertex = [](float x, float y) {
        // u = 0.75 falls in the second of two texels, the blue one. Times the colour's blue of
        // 0x80 it gives (0, 0, 0x80). Coordinates read as 0 would show red, and a missed colour
        // would show full blue.
        return FullVertex{x, y, 0.5f, 0, 0, -1, {0x80, 0xff, 0xff, 0xff}, 0.75f, 0};
    };
    // The rectangle covers columns 8 to 15, so pixel (3, 5) has to stay black. A draw that read
    // positions from a wrong place would be likely to disturb it.
    const FullVertex vertices[] = {vertex(7.5f, -0.5f), vertex(15.5f, -0.5f), vertex(7.5f, 11.5f),
                                   vertex(15.5f, 11.5f)};
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    std::shared_ptr<VertexBuffer> buffer = device->create_vertex_buffer(sizeof vertices, 0, 0, pool_managed);
    std::shared_ptr<IndexBuffer> index_buffer =
        device->create_index_buffer(sizeof indices, 0, format_index16, pool_managed);
    void* data = nullptr;
    ASSERT_EQ(buffer->lock(0, 0, data, 0), ok);
    std::memcpy(data, vertices, sizeof vertices);
    buffer->unlock();
    ASSERT_EQ(index_buffer->lock(0, 0, data, 0), ok);
    std::memcpy(data, indices, sizeof indices);
    index_buffer->unlock();
    device->set_fvf(fvf_xyz | fvf_normal | fvf_diffuse | fvf_tex1);

    const Rgba expected{0, 0, 0x80, 255};
    device->set_stream_source(0, buffer, 0, sizeof(FullVertex));
    device->set_indices(index_buffer);
    ASSERT_EQ(device->draw_indexed_primitive(primitive_triangle_list, 0, 0, 4, 0, 2), ok);
    EXPECT_EQ(pixel(12, 5), expected);
    EXPECT_EQ(pixel(3, 5), (Rgba{0, 0, 0, 255}));

    // Removes the indexed draw's picture, so the checks below see only what the second kind of
    // draw gives.
    device->clear(clear_target, 0xff000000u, 1, 0);
    // The same six corners the indices name, written out in order, because draw_primitive walks
    // the buffer without indices.
    const FullVertex listed[] = {vertices[0], vertices[1], vertices[2], vertices[2], vertices[1], vertices[3]};
    buffer = device->create_vertex_buffer(sizeof listed, 0, 0, pool_managed);
    ASSERT_EQ(buffer->lock(0, 0, data, 0), ok);
    std::memcpy(data, listed, sizeof listed);
    buffer->unlock();
    device->set_stream_source(0, buffer, 0, sizeof(FullVertex));
    ASSERT_EQ(device->draw_primitive(primitive_triangle_list, 0, 2), ok);
    EXPECT_EQ(pixel(12, 5), expected);
    EXPECT_EQ(pixel(3, 5), (Rgba{0, 0, 0, 255}));
}

// A stage's texture sampled by a format without coordinates reads texel
// (0, 0), before and after draws that bring their own, and in a draw larger
// than any before it.
TEST_F(D3d9GlTest, AbsentTextureCoordinatesReadTheFirstTexelBetweenTexturedDraws)
{
    std::shared_ptr<Texture> texture = red_then_blue();
    ASSERT_NE(texture, nullptr);
    device->set_texture(0, texture);
    for (SamplerState state : {ss_min_filter, ss_mag_filter, ss_mip_filter})
        device->set_sampler_state(0, state, filter_none);

    struct Case {
        bool coordinates;
        int quads;
        Rgba expected;
    };
    // The order matters. Each draw without coordinates follows one that had u = 0.75, so values
    // left over from it would show blue instead of red. The fourth case draws 12 vertices where
    // none before had more than 6.
    const Case cases[] = {{true, 1, {0, 0, 255, 255}}, {false, 1, {255, 0, 0, 255}}, {true, 1, {0, 0, 255, 255}},
                          {false, 2, {255, 0, 0, 255}}, {true, 2, {0, 0, 255, 255}}};
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(step++);
        // The whole target, with u in the second texel where there are
        // coordinates.
        const float corners[6][2] = {{-0.5f, -0.5f}, {15.5f, -0.5f}, {-0.5f, 11.5f},
                                     {-0.5f, 11.5f}, {15.5f, -0.5f}, {15.5f, 11.5f}};
        std::vector<float> vertices;
        for (int quad = 0; quad < c.quads; ++quad)
            for (const auto& corner : corners) {
                vertices.insert(vertices.end(), {corner[0], corner[1], 0.5f});
                if (c.coordinates)
                    vertices.insert(vertices.end(), {0.75f, 0.0f});
            }
        device->set_fvf(c.coordinates ? fvf_xyz | fvf_tex1 : fvf_xyz);
        // Five floats a vertex with coordinates, three without, at 4 bytes each. It has to agree
        // with the format set above and with the floats pushed into the vector.
        const std::uint32_t stride = c.coordinates ? 20 : 12;
        ASSERT_EQ(device->draw_primitive_up(primitive_triangle_list, 2 * static_cast<std::uint32_t>(c.quads),
                                            vertices.data(), stride),
                  ok);
        EXPECT_EQ(pixel(2, 5), c.expected);
        EXPECT_EQ(pixel(13, 5), c.expected);
    }
}

TEST_F(D3d9GlTest, DepthWrittenSinceTheClearStillHidesWhatLiesBehind)
{
    device->clear(clear_zbuffer, 0, 1, 0);
    // Puts depth 0.2 in the left half only. The right half keeps the cleared 1, so the green quad
    // at 0.6 passes there and is hidden on the left.
    quad(0, 0, 8, 12, 0.2f, 0xffff0000u);
    device->set_render_state(rs_z_write_enable, 0);
    device->set_render_state(rs_z_func, compare_less_equal);
    quad(0, 0, 16, 12, 0.6f, 0xff00ff00u);
    EXPECT_EQ(pixel(4, 6), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(12, 6), (Rgba{0, 255, 0, 255}));
    // A partial clear leaves the rest of the depth as it was.
    device->set_viewport({8, 0, 8, 12, 0, 1});
    // Clears depth in the right half alone. Had it reached the left, the 0.2 there would be gone
    // and the blue quad would cover the red.
    device->clear(clear_zbuffer, 0, 1, 0);
    // Back to the full target before drawing, since the projection fills whatever viewport is set
    // and would squeeze the quad into the right half.
    device->set_viewport({0, 0, 16, 12, 0, 1});
    quad(0, 0, 16, 12, 0.6f, 0xff0000ffu);
    EXPECT_EQ(pixel(4, 6), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(12, 6), (Rgba{0, 0, 255, 255}));
}

// Viewports of even and odd heights, at the corner and moved in from it.
const Viewport whole_pixel_viewports[] = {
    {0, 0, 16, 12, 0, 1}, {0, 0, 16, 11, 0, 1}, {0, 0, 15, 9, 0, 1}, {2, 1, 13, 9, 0, 1}, {1, 2, 14, 10, 0, 1},
};

// Draws in each of those viewports, one pixel a unit within it, and compares
// the whole back buffer with what is expected at each viewport position.
void expect_in_every_viewport(D3d9GlTest& test, Device& device, const std::function<void()>& draw,
                              const std::function<Rgba(int, int)>& expected)
{
    for (const Viewport& viewport : whole_pixel_viewports) {
        SCOPED_TRACE(::testing::Message() << "viewport " << viewport.x << ", " << viewport.y << ", "
                                          << viewport.width << " x " << viewport.height);
        // A clear keeps to the viewport, so the full one is set first. Otherwise pixels from the
        // previous round would remain outside the new viewport and fail the comparison.
        device.set_viewport({0, 0, D3d9GlTest::width, D3d9GlTest::height, 0, 1});
        device.clear(clear_target | clear_zbuffer, 0xff000000u, 1, 0);
        device.set_viewport(viewport);
        // Made anew for each viewport size, so that one unit stays one pixel.
        device.set_transform(transform_projection, pixel_projection(static_cast<float>(viewport.width),
                                                                    static_cast<float>(viewport.height)));
        draw();
        for (int y = 0; y < D3d9GlTest::height; ++y) {
            // Pixels outside the viewport are compared too, to catch drawing that spills over. The
            // expectation then gets positions beyond the viewport, such as (-2, -1) for pixel (0,
            // 0) with the viewport at (2, 1), and has to return black for them.
            for (int x = 0; x < D3d9GlTest::width; ++x) {
                ASSERT_EQ(test.pixel(x, y),
                          expected(x - static_cast<int>(viewport.x), y - static_cast<int>(viewport.y)))
                    << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(D3d9GlTest, QuadWithEdgesOnWholePixelsCoversItsTopAndLeftPixelCentres)
{
    // The edges run through pixel centres: the top and left ones are in,
    // the bottom and right ones out.
    expect_in_every_viewport(
        *this, *device, [&] { quad(2, 3, 7, 8, 0.5f, 0xffffffffu); },
        [](int x, int y) {
            // Columns 2 to 6 and rows 3 to 7, 5 x 5 pixels. They fit in every listed viewport, the
            // smallest width being 13 and the smallest height 9, so none of them cuts the quad.
            return x >= 2 && x < 7 && y >= 3 && y < 8 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
        });
}

TEST_F(D3d9GlTest, TexturedQuadHalfAPixelUpAndLeftShowsEveryTexelOnItsOwnPixel)
{
    std::shared_ptr<Texture> texture = device->create_texture(4, 4, 1, 0, format_a8r8g8b8, pool_managed);
    ASSERT_NE(texture, nullptr);
    LockedRect locked;
    ASSERT_EQ(texture->lock_rect(0, locked, lock_no_sys_lock), ok);
    // A checker of a different colour in every texel, so a shift by one
    // texel or a blend of two shows.
    auto texel = [](int x, int y) {
        // Red alternates between neighbours, while green gives the column and blue the row in
        // steps of 50, from 40 to 190. A wrong pixel therefore tells which texel it came from.
        const int v = (x + y) % 2 ? 255 : 0;
        return Rgba{v, 40 + 50 * x, 40 + 50 * y, 255};
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Rgba c = texel(x, y);
            std::uint8_t* p = static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch + x * 4;
            p[0] = static_cast<std::uint8_t>(c.b);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.r);
            p[3] = 255;
        }
    }
    texture->unlock_rect(0);
    device->set_texture(0, texture);
    // Linear filtering blurs any texel that does not sit on a pixel centre.
    device->set_sampler_state(0, ss_min_filter, filter_linear);
    device->set_sampler_state(0, ss_mag_filter, filter_linear);
    device->set_sampler_state(0, ss_mip_filter, filter_none);
    struct TexturedVertex {
        float x, y, z, u, v;
    };
    // Pixels 5..8 x 2..5 of the viewport.
    const float x0 = 5 - 0.5f;
    // At pixel row 2, v is (2 - 1.5) / 4 = 0.125, the middle of the first of four texels. Linear
    // filtering then gives that texel its full weight, so exact colours can be expected.
    const float y0 = 2 - 0.5f;
    const TexturedVertex vertices[] = {{x0, y0, 0.5f, 0, 0},     {x0 + 4, y0, 0.5f, 1, 0},
                                       {x0, y0 + 4, 0.5f, 0, 1}, {x0, y0 + 4, 0.5f, 0, 1},
                                       {x0 + 4, y0, 0.5f, 1, 0}, {x0 + 4, y0 + 4, 0.5f, 1, 1}};
    expect_in_every_viewport(
        *this, *device,
        [&] {
            device->set_fvf(fvf_xyz | fvf_tex1);
            ASSERT_EQ(device->draw_primitive_up(primitive_triangle_list, 2, vertices, sizeof(TexturedVertex)), ok);
        },
        [&](int x, int y) {
            return x >= 5 && x < 9 && y >= 2 && y < 6 ? texel(x - 5, y - 2) : Rgba{0, 0, 0, 255};
        });
}

// Source-alpha blending of a red texture over grey: the device leaves
// blending off only where it changes nothing, so every case that can bring
// alpha below 1 (the vertices, the texture's new content, a smaller level,
// the texture factor, a second stage) still shows the grey through it.
TEST_F(D3d9GlTest, BlendingChangesNothingOnlyWhereEveryAlphaIsOne)
{
    // One draw and what it should show. Each blended case lowers a single source of alpha to 128
    // and keeps the rest at 255, so a source the device overlooks fails under its own name.
    struct Case {
        const char* what;
        std::uint8_t vertex_alpha;
        std::uint8_t texel_alpha;
        std::uint8_t last_level_alpha;
        std::uint32_t texture_factor;
        // The first stage's alpha: the texture's times this.
        std::uint32_t first_stage_argument;
        bool second_stage;
        bool from_buffer;
        bool blended;
    };
    const Case cases[] = {
        {"all opaque, from memory", 255, 255, 255, 0xffffffffu, ta_current, false, false, false},
        {"all opaque, from a buffer", 255, 255, 255, 0xffffffffu, ta_current, false, true, false},
        {"vertex alpha", 128, 255, 255, 0xffffffffu, ta_current, false, false, true},
        {"vertex alpha, from a buffer", 128, 255, 255, 0xffffffffu, ta_current, false, true, true},
        {"texel alpha", 255, 128, 255, 0xffffffffu, ta_current, false, false, true},
        {"a smaller level's alpha", 255, 255, 128, 0xffffffffu, ta_current, false, false, true},
        {"texture factor alpha", 255, 255, 255, 0x80ffffffu, ta_tfactor, false, false, true},
        {"a second stage's factor", 255, 255, 255, 0x80ffffffu, ta_current, true, false, true},
    };
    struct Vertex {
        float x, y, z;
        std::uint8_t bgra[4];
        float u, v;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Grey is the sign of blending: the texture has no green, so any green in the result comes
        // from this background.
        device->clear(clear_target, 0xff808080u, 1, 0);
        // Two levels, each of one alpha.
        std::shared_ptr<Texture> texture = device->create_texture(2, 2, 2, 0, format_a8r8g8b8, pool_managed);
        ASSERT_NE(texture, nullptr);
        for (std::uint32_t level = 0; level < 2; ++level) {
            LockedRect locked;
            ASSERT_EQ(texture->lock_rect(level, locked, lock_no_sys_lock), ok);
            const std::uint8_t alpha = level == 0 ? c.texel_alpha : c.last_level_alpha;
            for (int i = 0; i < (level == 0 ? 4 : 1); ++i) {
                const std::uint8_t texel[4] = {0, 0, 255, alpha};
                std::memcpy(static_cast<std::uint8_t*>(locked.bits) + i * 4, texel, 4);
            }
            texture->unlock_rect(level);
        }
        device->set_texture(0, texture);
        device->set_sampler_state(0, ss_min_filter, filter_linear);
        device->set_sampler_state(0, ss_mag_filter, filter_linear);
        // Takes one level whole instead of mixing two, so the alpha read is that of the level the
        // case means.
        device->set_sampler_state(0, ss_mip_filter, filter_point);
        device->set_render_state(rs_texture_factor, c.texture_factor);
        device->set_texture_stage_state(0, tss_alpha_op, top_modulate);
        // The second factor is either ta_current, which in the first stage is the vertex colour,
        // or the texture factor. The stage's alpha is thus the texel's times one of the two.
        device->set_texture_stage_state(0, tss_alpha_arg2, c.first_stage_argument);
        // Disabling the colour operation switches off the whole stage, its alpha included. When it
        // is on, the colour passes through and the alpha is multiplied by the texture factor.
        device->set_texture_stage_state(1, tss_color_op, c.second_stage ? top_select_arg1 : top_disable);
        device->set_texture_stage_state(1, tss_color_arg1, ta_current);
        device->set_texture_stage_state(1, tss_alpha_op, top_modulate);
        device->set_texture_stage_state(1, tss_alpha_arg1, ta_current);
        device->set_texture_stage_state(1, tss_alpha_arg2, ta_tfactor);
        device->set_render_state(rs_alpha_blend_enable, 1);
        device->set_render_state(rs_src_blend, blend_src_alpha);
        device->set_render_state(rs_dest_blend, blend_inv_src_alpha);
        const std::uint8_t a = c.vertex_alpha;
        // Over the whole target; 32 texels across its 16 pixels are read
        // from the smaller level.
        const float size = c.last_level_alpha != 255 ? 16.0f : 1.0f;
        const Vertex vertices[] = {{-0.5f, -0.5f, 0.5f, {255, 255, 255, a}, 0, 0},
                                   {15.5f, -0.5f, 0.5f, {255, 255, 255, a}, size, 0},
                                   {-0.5f, 11.5f, 0.5f, {255, 255, 255, a}, 0, size},
                                   {-0.5f, 11.5f, 0.5f, {255, 255, 255, a}, 0, size},
                                   {15.5f, -0.5f, 0.5f, {255, 255, 255, a}, size, 0},
                                   {15.5f, 11.5f, 0.5f, {255, 255, 255, a}, size, size}};
        device->set_fvf(fvf_xyz | fvf_diffuse | fvf_tex1);
        if (c.from_buffer) {
            std::shared_ptr<VertexBuffer> buffer = device->create_vertex_buffer(sizeof vertices, 0, 0, pool_managed);
            void* data = nullptr;
            ASSERT_EQ(buffer->lock(0, 0, data, 0), ok);
            std::memcpy(data, vertices, sizeof vertices);
            buffer->unlock();
            device->set_stream_source(0, buffer, 0, sizeof(Vertex));
            ASSERT_EQ(device->draw_primitive(primitive_triangle_list, 0, 2), ok);
        } else {
            ASSERT_EQ(device->draw_primitive_up(primitive_triangle_list, 2, vertices, sizeof(Vertex)), ok);
        }
        const Rgba shown = pixel(8, 6);
        // An alpha of 128 is about 0.5, so red over grey gives a red near 192 and a green near 64.
        // The limits leave a wide margin around both. Opaque cases have to show the texture's
        // exact red.
        if (c.blended) {
            EXPECT_GT(shown.g, 32);
            EXPECT_LT(shown.r, 224);
        } else {
            EXPECT_EQ(shown, (Rgba{255, 0, 0, 255}));
        }
        device->set_texture(0, nullptr);
    }
}

// A stride shorter than the vertex leaves the last vertex's colour past the
// buffer: the draw keeps blending and reads no byte beyond it.
TEST_F(D3d9GlTest, AStrideShorterThanItsVertexReadsNothingPastTheBuffer)
{
    // Three vertices at a stride of 4 give a buffer of 12 bytes, while one vertex of this format
    // takes 16. The third starts at byte 8, so its colour would lie at bytes 20 to 23.
    const std::uint32_t stride = 4;
    std::shared_ptr<VertexBuffer> buffer = device->create_vertex_buffer(3 * stride, 0, 0, pool_managed);
    void* data = nullptr;
    ASSERT_EQ(buffer->lock(0, 0, data, 0), ok);
    // As floats these bytes are not numbers, so the triangle has no defined place on screen. The
    // test therefore asks only that the draw returns ok.
    std::memset(data, 0xff, 3 * stride);
    buffer->unlock();
    device->set_fvf(fvf_xyz | fvf_diffuse);
    device->set_render_state(rs_lighting, 0);
    // With source-alpha blending on, the vertices' alpha decides whether blending can be left out,
    // which gives the draw a reason to look at the colours.
    device->set_render_state(rs_alpha_blend_enable, 1);
    device->set_render_state(rs_src_blend, blend_src_alpha);
    device->set_render_state(rs_dest_blend, blend_inv_src_alpha);
    device->set_stream_source(0, buffer, 0, stride);
    EXPECT_EQ(device->draw_primitive(primitive_triangle_list, 0, 1), ok);
}

} // namespace
} // namespace norv::platform::d3d9
