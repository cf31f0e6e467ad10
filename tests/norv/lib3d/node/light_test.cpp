// Light nodes: what each type hands the render context, their words,
// properties, copies and saving.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/node/light.h"
#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

// Runs light nodes through a render pass without a window or device and looks at what they leave
// in the context. Point and directional lights appear there as records, ambient ones only as a sum
// in its ambient colour.
class LightTest : public SceneTest {
protected:
    // Renders the root into a fresh context.
    const RenderContext& render_scene()
    {
        // Without the reset, the lights and the ambient sum of an earlier pass would stay and be
        // counted again. The returned reference is to the fixture's one context, so the next call
        // overwrites what it shows; copy whatever has to outlive it.
        context.reset();
        root.render_to_list(nullptr, context);
        return context;
    }

    RenderContext context;
};

TEST_F(LightTest, OnlyALightBrighterThanTheThresholdGivesAnything)
{
    // Both places have to be looked at, since an ambient light adds no record. The element's white
    // Ambient makes sure that a lit ambient light changes the sum.
    const auto gives_anything = [&] {
        const RenderContext& drawn = render_scene();
        return !drawn.get_lights().empty() || !(drawn.ambient == math::Vector3<float>{});
    };
    for (const char* type : {"POINT", "DIRECTIONAL", "AMBIENT"}) {
        SCOPED_TRACE(type);
        root.delete_children();
        // Without an Intensity a light is dark.
        Node* scene = load_scene(std::string("<Light Type='") + type + "' Ambient='1 1 1'/>");
        EXPECT_FALSE(gives_anything());
        auto* light = node_cast<Light>(scene->get_children().front());
        ASSERT_NE(light, nullptr);
        // The limit itself is still dark: 0.01 gives nothing and 0.0101 is enough.
        light->change_attribute(Atom("Intensity"), 0.01);
        EXPECT_FALSE(gives_anything());
        light->change_attribute(Atom("Intensity"), 0.0101);
        EXPECT_TRUE(gives_anything());
    }
}

TEST_F(LightTest, AmbientLightsAddUpAndAreTheDefaultType)
{
    // The first light has no Type, yet counts as ambient. Each gives its colour times its
    // intensity, 0.5 * 1, so together they reach 1 in red.
    load_scene("<Light Name='a' Intensity='0.5' Ambient='1 0 0'/>"
               "<Light Name='b' Type='AMBIENT' Intensity='0.5' Ambient='1 0 0'/>");
    const RenderContext& drawn = render_scene();
    EXPECT_TRUE(drawn.get_lights().empty());
    expect_near(drawn.ambient, {1, 0, 0});
}

TEST_F(LightTest, APointLightRecordSitsAtTheLightsWorldPosition)
{
    load_scene("<Node Position='10 0 0'><Light Type='POINT' Position='0 5 0' Intensity='3' Diffuse='1 0.5 0' "
               "Specular='0 0 1' Attenuation='QUADRATIC' ShadowPriority='2'/></Node>");
    const RenderContext& drawn = render_scene();
    ASSERT_EQ(drawn.get_lights().size(), 1u);
    const RenderLight& light = drawn.get_lights()[0];
    EXPECT_EQ(light.kind, LightKind::point);
    // The parent's (10, 0, 0) and the light's own (0, 5, 0) add up, so the record is in world
    // space.
    expect_near(light.position, {10, 5, 0});
    expect_near(light.direction, {0, 1, 0});
    // Unlike an ambient light's colour, these are not multiplied by the intensity: with intensity
    // 3 the diffuse colour stays (1, 0.5, 0), and the intensity travels beside it.
    expect_near(light.diffuse, {1, 0.5f, 0});
    expect_near(light.specular, {0, 0, 1});
    EXPECT_EQ(light.intensity, 3);
    EXPECT_EQ(light.attenuation, Attenuation::quadratic);
    EXPECT_EQ(light.shadow_priority, 2);
    EXPECT_EQ(light.range, 0);
}

TEST_F(LightTest, ADirectionalLightPointsDownZTurnedByItsWorldAsARowVector)
{
    const float theta = 0.3f;
    const struct {
        float rotation;
        // Multiplying (0, 0, -1) as a row vector by a turn of 0.3 about x gives about (0, -0.296,
        // -0.955). As a column vector y would come out positive, so the second case tells the two
        // apart, which the unturned first one cannot.
        Vector direction;
    } cases[] = {
        {0, {0, 0, -1}},
        {theta, {0, -std::sin(theta), -std::cos(theta)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        root.delete_children();
        load_scene("<Light Type='DIRECTIONAL' Intensity='1' Position='4 5 6' Rotation='" +
                   std::to_string(c.rotation) + " 0 0'/>");
        const RenderContext& drawn = render_scene();
        ASSERT_EQ(drawn.get_lights().size(), 1u);
        EXPECT_EQ(drawn.get_lights()[0].kind, LightKind::directional);
        expect_near(drawn.get_lights()[0].direction, c.direction);
        // The node stands at (4, 5, 6), but a directional record leaves the position at zero.
        expect_near(drawn.get_lights()[0].position, {0, 0, 0});
    }
}

TEST_F(LightTest, ASpotLightGivesNothingButItsChildrenAreDrawn)
{
    // The outer light is bright and has a white Ambient, so any contribution of its own would push
    // the sum above the child's 0.5 green.
    load_scene("<Light Type='SPOT' Intensity='5' Ambient='1 1 1'>"
               "<Light Intensity='1' Ambient='0 0.5 0'/></Light>");
    const RenderContext& drawn = render_scene();
    EXPECT_TRUE(drawn.get_lights().empty());
    expect_near(drawn.ambient, {0, 0.5f, 0});
}

TEST_F(LightTest, WordsAreMatchedExactly)
{
    for (const char* element : {"<Light Type='point'/>", "<Light Type='Point'/>", "<Light Attenuation='linear'/>"}) {
        SCOPED_TRACE(element);
        EXPECT_THROW(load_scene(element), GluckBadResource);
    }
    // A load that throws must not leave a half-built scene under the root.
    EXPECT_TRUE(root.get_children().empty());
}

TEST_F(LightTest, PropertiesAreTheIntensityAndTheColours)
{
    Light light("lamp", &root);
    ASSERT_TRUE(light.change_attribute(Atom("Intensity"), 0.1));
    double intensity = 0;
    ASSERT_TRUE(light.get_attribute(Atom("Intensity"), intensity));
    // The property is a double but the light keeps a float, so 0.1 comes back as the nearest
    // float, not as the double 0.1.
    EXPECT_EQ(intensity, static_cast<double>(0.1f));

    for (const char* name : {"Ambient", "Diffuse", "Specular"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(light.change_attribute(Atom(name), Vector{0.25f, 0.5f, 0.75f}));
        Vector colour;
        ASSERT_TRUE(light.get_attribute(Atom(name), colour));
        expect_near(colour, {0.25f, 0.5f, 0.75f});
    }
    EXPECT_TRUE(light.change_attribute(Atom("Visibility"), 0.0));
    EXPECT_FALSE(light.is_visible());
    // Falloff can be given in a scene file, yet it is not a property that can be changed by name,
    // so the call reports false.
    EXPECT_FALSE(light.change_attribute(Atom("Falloff"), 1.0));
}

TEST_F(LightTest, ACloneKeepsTheLight)
{
    Node* scene = load_scene("<Light Name='lamp' Type='POINT' Intensity='2' Diffuse='1 1 1' Position='1 2 3'/>");
    auto* light = node_cast<Light>(scene->get_children().front());
    ASSERT_NE(light, nullptr);
    Node* copy = light->duplicate();
    ASSERT_NE(node_cast<Light>(copy), nullptr);
    EXPECT_EQ(node_cast<Light>(copy)->get_light_type(), Light::point);
    EXPECT_EQ(node_cast<Light>(copy)->get_intensity(), 2);
    // Two records mean that duplicate() also put the copy into the tree, where the pass reaches
    // it; a clone would still have to be added.
    EXPECT_EQ(render_scene().get_lights().size(), 2u);
}

// Saving only Node's attributes would turn every saved light into a dark
// ambient one; a light saves what differs from the defaults instead.
TEST_F(LightTest, ASavedLightLoadsBackTheSame)
{
    // A light at its defaults saves nothing but its name. The second case sets Falloff, Phi and
    // Theta on a point light, and they are saved whatever the type. The light's own attributes
    // come first, then Name and Position.
    const struct {
        const char* element;
        const char* saved;
    } cases[] = {
        {"<Light Name='plain'/>", "<Light Name=\"plain\"/>\n"},
        {"<Light Name='all' Diffuse='1 0.5 0' Ambient='0.25 0 0' Specular='0 0 1' Falloff='1' Phi='0.5' "
         "Theta='0.25' Type='POINT' Intensity='4' Attenuation='QUADRATIC' ShadowPriority='2' Position='1 2 3'/>",
         "<Light Diffuse=\"1 0.5 0\" Ambient=\"0.25 0 0\" Specular=\"0 0 1\" Falloff=\"1\" Phi=\"0.5\" "
         "Theta=\"0.25\" Type=\"POINT\" Intensity=\"4\" Attenuation=\"QUADRATIC\" ShadowPriority=\"2\" "
         "Name=\"all\" Position=\"1 2 3\"/>\n"},
        {"<Light Name='sun' Type='DIRECTIONAL' Intensity='1'/>",
         "<Light Type=\"DIRECTIONAL\" Intensity=\"1\" Name=\"sun\"/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        root.delete_children();
        Node* light = load_scene(c.element)->get_children().front();
        const std::string saved = save(*light, "Light");
        EXPECT_EQ(saved, c.saved);

        // Copies are needed: the second render_scene() resets the same context. The ambient colour
        // is kept as well, because an ambient light leaves no record to compare.
        const std::vector<RenderLight> before = render_scene().get_lights();
        const math::Vector3<float> ambient_before = context.ambient;
        // Removes the original before its saved text is loaded, or the second pass would count
        // both lights. The node pointer is dead from here on.
        root.delete_children();
        load_scene(saved);
        const std::vector<RenderLight> after = render_scene().get_lights();
        // Has to stop the test on a mismatch, since the loop indexes both lists by the size of
        // one. For the plain light both are empty and only the ambient colour is compared.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].kind, before[i].kind);
            EXPECT_EQ(after[i].intensity, before[i].intensity);
            EXPECT_EQ(after[i].attenuation, before[i].attenuation);
            expect_near(after[i].position, before[i].position);
        }
        expect_near(context.ambient, ambient_before);
    }
}

} // namespace
} // namespace norv::lib3d::node
