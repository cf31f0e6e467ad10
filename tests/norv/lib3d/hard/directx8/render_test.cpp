// What the device is asked while it draws a render context.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/directx8/directx8_test_support.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::count_of;
using testing::floats;
using testing::from;
using testing::has_line;

// The fixture records the device calls made by one render. SetUp ends by emptying the log, so
// calls()[0] in a test is the first call render() makes. Tests that render more than once must
// clear the log themselves, or lines from the earlier render would satisfy the later checks.
class RenderTest : public testing::RecordingDeviceTest {
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        start();
        // The order is left, right, top, bottom, so these values cover the whole client area.
        context.viewport = {-1, 1, 1, -1};
        buffer = hardware->create_vertex_buffer(false);
        // Nine position floats and six coordinate floats make three vertices, enough for the one
        // triangle that item() draws.
        ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), floats({0, 0, 1, 0, 0, 1})));
        // The frame is opened before the log is cleared, so its calls do not shift the indices the
        // tests check.
        ASSERT_TRUE(hardware->start_frame());
        calls().clear();
    }

    // The item keeps a bare pointer to the fixture's buffer, which therefore has to live until
    // render() has run. The mix is carried in specular_power.
    RenderItem item(double transparency = 0, double mix = 0)
    {
        RenderItem result;
        result.transparency = transparency;
        result.specular_power = mix;
        result.world = math::Matrix4<float>();
        result.vertex_buffer = buffer.get();
        result.primitive_count = 1;
        return result;
    }

    RenderLight light()
    {
        RenderLight result;
        result.intensity = 1;
        result.diffuse = {1, 1, 1};
        return result;
    }

    // Captures standard output and drops it, so nothing the hardware prints while drawing reaches
    // the test's own output.
    void render()
    {
        ::testing::internal::CaptureStdout();
        hardware->render(context, *hardware);
        ::testing::internal::GetCapturedStdout();
    }

    RenderContext context;
    std::unique_ptr<hard::VertexBuffer> buffer;
};

TEST_F(RenderTest, WithoutLightsEveryLightIsOffAndLightingToo)
{
    context.add_item(item());
    render();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(has_line(calls(), "LightEnable(" + std::to_string(i) + ", 0)")) << i;
    // Index 8 proves that just eight calls come before this one, the eight that switch the lights
    // off.
    EXPECT_EQ(calls()[8], "SetRenderState(LIGHTING, 0)");
}

// With lights present, switching lighting on is the first call. In the case without lights it
// follows the eight LightEnable calls.
TEST_F(RenderTest, NineLightsSetOnlyEight)
{
    for (int i = 0; i < 9; ++i) {
        RenderLight point = light();
        point.position = {static_cast<float>(i), 0, 0};
        point.attenuation = Attenuation::constant;
        context.add_light(point);
    }
    render();
    EXPECT_EQ(calls()[0], "SetRenderState(LIGHTING, 1)");
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(has_line(calls(), "LightEnable(" + std::to_string(i) + ", 1)")) << i;
    EXPECT_EQ(count_of(calls(), "LightEnable(8, 1)"), 0);
    // rfind with position 0 matches at the start of the line alone, so this counts calls that
    // begin with SetLight and no others.
    EXPECT_EQ(std::count_if(calls().begin(), calls().end(),
                            [](const std::string& call) { return call.rfind("SetLight(", 0) == 0; }),
              8);
}

TEST_F(RenderTest, PointLightsReachSixTimesTheirRange)
{
    RenderLight lamp = light();
    lamp.intensity = 2;
    lamp.position = {1, 2, 3};
    lamp.attenuation = Attenuation::linear;
    context.add_light(lamp);
    render();
    // The attenuation factors and the range are read back from the context after rendering, so the
    // test fixes only their relation to the call: the factors are divided by the intensity of 2
    // and the range is multiplied by 6. The colour stays 1 1 1, because a point light's intensity
    // goes into its attenuation.
    const RenderLight& sorted = context.get_lights()[0];
    const std::string expected = std::string("SetLight(0, POINT, 1 1 1 0, 1 2 3, ") +
                                 String::format("%g %g %g, %g", sorted.attenuation_factors.x / 2,
                                                sorted.attenuation_factors.y / 2, sorted.attenuation_factors.z / 2,
                                                static_cast<float>(sorted.range * 6))
                                     .c_str() +
                                 ")";
    EXPECT_EQ(calls()[1], expected);
}

// A directional light carries its intensity in the colour instead: 1 times 0.5 gives 0.5.
TEST_F(RenderTest, DirectionalLightsAreScaledAndTheirZTurned)
{
    RenderLight sun = light();
    sun.kind = LightKind::directional;
    sun.intensity = 0.5;
    sun.direction = {0, 0, 1};
    context.add_light(sun);
    render();
    EXPECT_EQ(calls()[1], "SetLight(0, DIRECTIONAL, 0.5 0.5 0.5 0, 0 0 -1)");
}

TEST_F(RenderTest, OpaqueItemsPassTheExactAlphaTestThenTransparentOnesBlendWithoutDepthWrites)
{
    // The transparent item is added first on purpose, as the opaque one must still be drawn before
    // it.
    context.add_item(item(0.5));
    context.add_item(item());
    render();
    const std::vector<std::string> states = from(calls(), "SetRenderState(AMBIENT");
    // In Direct3D 9, compare function 3 is "equal", so with a reference of 255 just the fully
    // opaque texels pass. Depth function 2 is "less", and depth writes are on for this pass.
    const std::vector<std::string> expected = {
        "SetRenderState(AMBIENT, 4294967295)",  "SetRenderState(CULLMODE, 3)",
        "SetRenderState(ZFUNC, 2)",             "SetRenderState(ZWRITEENABLE, 1)",
        "SetRenderState(ALPHAFUNC, 3)",         "SetRenderState(ALPHAREF, 255)",
        "SetRenderState(ALPHATESTENABLE, 1)",   "SetFVF(0x112)",
    };
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 8), expected);
    // The opaque item's material keeps its alpha; the transparent one halves it.
    const std::vector<std::string> passes = from(calls(), "SetRenderState(ALPHATESTENABLE, 0)");
    ASSERT_FALSE(passes.empty());
    // Depth function 4 is "less or equal", which lets a transparent surface blend over an opaque
    // one at the same depth. With depth writes off it does not hide what is drawn later.
    EXPECT_EQ(passes[1], "SetRenderState(ZFUNC, 4)");
    EXPECT_EQ(passes[2], "SetRenderState(ZWRITEENABLE, 0)");
    EXPECT_TRUE(has_line(calls(), "SetMaterial(0.5 0.5 0.5 1, 0.5 0.5 0.5 0, 0 0 0 0, 0 0 0 0, 0)"));
    // The colours shrink along with the alpha, from 0.5 to 0.25 at a transparency of 0.5. The
    // search covers just the calls after the alpha test went off, so a material set in the opaque
    // pass cannot satisfy it.
    EXPECT_TRUE(has_line(passes, "SetMaterial(0.25 0.25 0.25 0.25, 0.25 0.25 0.25 0, 0 0 0 0, 0 0 0 0, 0)"));
    // Its alpha of 127.5 rounds up.
    EXPECT_TRUE(has_line(passes, "SetRenderState(TEXTUREFACTOR, 2164260863)"));
    EXPECT_EQ(calls().back(), "EndScene");
}

TEST_F(RenderTest, TheSecondStageMixesOnlyFromAThousandth)
{
    context.add_item(item(0, 0.0009));
    render();
    EXPECT_TRUE(has_line(calls(), "SetTextureStageState(1, COLOROP, 4)"));
    EXPECT_FALSE(has_line(calls(), "SetTextureStageState(1, COLOROP, 25)"));
    // Both the log and the context start afresh, since the first item's calls would otherwise mix
    // with the second's.
    calls().clear();
    context.reset();
    context.viewport = {-1, 1, 1, -1};
    context.add_item(item(0, 0.001));
    render();
    EXPECT_TRUE(has_line(calls(), "SetTextureStageState(1, CONSTANT, 4278124286)"));
    EXPECT_TRUE(has_line(calls(), "SetTextureStageState(1, COLORARG0, 6)"));
    EXPECT_TRUE(has_line(calls(), "SetTextureStageState(1, COLOROP, 25)"));
}

// Clear flags 3 mean colour and depth, 2 means depth alone. A fog range of 0 counts as no fog and
// gives black. The fog colour is cut down to bytes, not rounded: 0.25 times 255 is 63.75 and
// becomes 0x3f, 0.5 gives 127.5 and becomes 0x7f.
TEST_F(RenderTest, TheClearIsTheFogColourOrBlackOrDepthAlone)
{
    struct Case {
        bool clear_colour;
        double fog_range;
        const char* clear;
    };
    const Case cases[] = {
        {true, 0, "Clear(3, 0xff000000, 1, 0)"},
        {true, 10, "Clear(3, 0xff3f7fff, 1, 0)"},
        {false, 10, "Clear(2, 0x00000000, 1, 0)"},
    };
    for (const Case& c : cases) {
        context.reset();
        context.viewport = {-1, 1, 1, -1};
        context.clear_colour = c.clear_colour;
        context.fog_range = c.fog_range;
        context.fog_colour = {0.25f, 0.5f, 1};
        // has_line searches the whole log, so a Clear left from the previous case could hide a
        // missing one.
        calls().clear();
        render();
        EXPECT_TRUE(has_line(calls(), c.clear)) << c.clear;
    }
}

// Factor 2 is "one" for both source and destination, which adds the colours. Two items share the
// mode, so a count of 1 shows that the second item sent nothing.
TEST_F(RenderTest, BlendModesAreSentOnlyWhenTheyChange)
{
    RenderItem add = item(0.5);
    add.blend_mode = BlendMode::add;
    context.add_item(add);
    context.add_item(add);
    render();
    EXPECT_EQ(count_of(calls(), "SetRenderState(SRCBLEND, 2)"), 1);
    EXPECT_EQ(count_of(calls(), "SetRenderState(DESTBLEND, 2)"), 1);
}

TEST_F(RenderTest, TheViewportIsCountedFromTheTopOfTheClientArea)
{
    // Left -1 to right 0 and top 1 to bottom 0 is the upper left quarter. A top of 1 has to become
    // pixel row 0, and half the width and height remain.
    context.viewport = {-1, 0, 1, 0};
    render();
    const int width = hardware->get_width();
    const int height = hardware->get_height();
    EXPECT_TRUE(has_line(calls(), "SetViewport(0, 0, " + std::to_string(width / 2) + ", " +
                                      std::to_string(height / 2) + ", 0, 1)"));
}

} // namespace
} // namespace norv::lib3d::hard::directx8
