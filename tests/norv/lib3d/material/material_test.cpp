/*
 * Loads materials from XML text and checks the render item they fill, the slots they accept, the
 * commands and attributes they answer to, and the XML they save. The usual path is load_xml() into
 * a Material, then fill_render_item() for the recording device, and a look at the item's colours
 * and textures. The pump is run only in the test that needs pictures. The stage is declared first
 * in the tests, so it outlives the materials.
 */
#include "norv/lib3d/material/material.h"

#include <string>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/pictureformat/picture_files.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/writer.h"
#include "norv/xml/xml_test_support.h"

namespace norv::lib3d::material {
namespace {

using testing_support::load_xml;
using testing_support::MaterialStage;

// The element name comes from the caller, not from the material, and must be the one load_xml() is
// given if the text is to be read back.
std::string saved(Material& material)
{
    xml::testing_support::MemoryOutputStream out;
    xml::StreamWriter writer(out);
    writer.write_element("Shader", material);
    return out.bytes;
}

// An exact comparison, which works because the expected values, such as 0.375 and 0.75, have exact
// binary forms. A value such as 0.1 would need care about float and double.
bool same(const math::Vector3<float>& a, const math::Vector3<float>& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(Material, without_colours_is_white_and_saves_only_its_name)
{
    MaterialStage stage({});
    Material material;
    ASSERT_TRUE(load_xml("<Shader Name=\"plain\"/>", material, "Shader"));
    RenderItem item;
    // Set to black first, so that the white found below must have been written by
    // fill_render_item().
    item.diffuse = {0, 0, 0};
    material.fill_render_item(&stage.hardware, item);
    EXPECT_TRUE(same(item.diffuse, {1, 1, 1}));
    EXPECT_TRUE(same(item.reflection, {1, 1, 1}));
    EXPECT_EQ(item.specular_power, 0);
    EXPECT_EQ(item.transparency, 0);
    // The Material child is written even when no colour was given, but then without attributes.
    EXPECT_EQ(saved(material), "<Shader Name=\"plain\">\n\t<Material/>\n</Shader>\n");
}

TEST(Material, scales_emissive_and_reflection_by_its_opacity_when_asked)
{
    MaterialStage stage({});
    Material material;
    // The opacity is 1 - 0.25 = 0.75. Emissive 1 0.5 0 becomes 0.75 0.375 0, and the default white
    // reflection becomes 0.75 in each part. The Ambient text is no colour, yet loading succeeds.
    ASSERT_TRUE(load_xml("<Shader EmissiveAlphaMultiply=\"true\"><Material Transparency=\"0.25\" "
                         "Emissive=\"1 0.5 0\" Ambient=\"anything\"/></Shader>",
                         material, "Shader"));
    RenderItem item;
    material.fill_render_item(&stage.hardware, item);
    EXPECT_TRUE(same(item.emissive, {0.75f, 0.375f, 0}));
    EXPECT_TRUE(same(item.reflection, {0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(item.transparency, 0.25);
}

TEST(Material, takes_one_texture_per_slot)
{
    MaterialStage stage({});
    // The first three cases claim one slot twice, also when a picture meets a render target; the
    // last two hold an unknown attribute and an unknown child.
    for (const char* children : {"<Diffuse Image=\"a\"/><Diffuse Image=\"b\"/>",
                                 "<Diffuse Image=\"a\"/><DiffuseRenderTarget Name=\"t\"/>",
                                 "<Bump Image=\"a\"/><BumpRenderTarget Name=\"t\"/>", "<Diffuse Colour=\"red\"/>",
                                 "<Gloss Image=\"a\"/>"}) {
        // A new material for each case, so that a refusal can't come from a slot filled by the
        // case before.
        Material material;
        // GoogleTest allows one capture of stdout at a time, so each pass must end its capture
        // before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(load_xml(std::string("<Shader>") + children + "</Shader>", material, "Shader")) << children;
        testing::internal::GetCapturedStdout();
    }
}

TEST(Material, randomize_twice_gives_back_the_emissive_colour)
{
    MaterialStage stage({});
    Material material;
    ASSERT_TRUE(load_xml("<Shader><Material Emissive=\"0.25 0.5 1\"/></Shader>", material, "Shader"));
    EXPECT_TRUE(material.execute(Atom("Randomize")));
    // Each part c becomes 1 - c: 0.25 0.5 1 turns into 0.75 0.5 0. Doing it again restores the
    // colour. Nothing here is random, so the results can be compared exactly.
    EXPECT_TRUE(same(material.colours.Emissive, {0.75f, 0.5f, 0}));
    material.execute(Atom("Randomize"));
    EXPECT_TRUE(same(material.colours.Emissive, {0.25f, 0.5f, 1}));
    EXPECT_FALSE(material.execute(Atom("Shuffle")));
}

TEST(Material, animates_its_colours_and_transparency)
{
    MaterialStage stage({});
    Material material;
    EXPECT_TRUE(material.change_attribute(Atom("Diffuse"), math::Vector3<float>{0.5f, 0, 0}));
    EXPECT_TRUE(material.change_attribute(Atom("Transparency"), 0.1));
    double transparency = 0;
    EXPECT_TRUE(material.get_attribute(Atom("Transparency"), transparency));
    // The value is kept as a float, so 0.1 comes back as the float nearest to it, widened to
    // double, which differs from the double 0.1.
    EXPECT_EQ(transparency, static_cast<double>(0.1f));
    EXPECT_FALSE(material.change_attribute(Atom("Specular"), math::Vector3<float>{}));
    // Not a number is refused even for an attribute that can be animated.
    EXPECT_FALSE(material.change_attribute(Atom("Transparency"), std::nan("")));
}

TEST(Material, with_a_flip_book_shows_its_frame_in_the_emissive_slot)
{
    // Each picture is filled with its own low byte, 1, 2 or 9, by which the checks below tell
    // which one reached a slot.
    MaterialStage stage({{"f0.bmp", testing_support::bmp_picture(2, 2, [](int, int) { return 0xFF000001u; })},
                         {"f1.bmp", testing_support::bmp_picture(2, 2, [](int, int) { return 0xFF000002u; })},
                         {"d.bmp", testing_support::bmp_picture(2, 2, [](int, int) { return 0xFF000009u; })}});
    Material material;
    ASSERT_TRUE(load_xml("<Shader Name=\"m\"><Diffuse Image=\"d\" Wrap=\"false\"/><Emissive><Sequences Start=\"a\" "
                         "Manual=\"1\"><Sequence Name=\"a\" Image=\"f\" FrameEnd=\"1\"/></Sequences></Emissive>"
                         "</Shader>",
                         material, "Shader"));
    // The Emissive element holds a flip-book, so there is no plain emissive texture; find_child()
    // returns the flip-book under the same name.
    EXPECT_EQ(material.get_emissive(), nullptr);
    ASSERT_NE(material.get_sequences(), nullptr);
    stage.realise();
    material.get_sequences()->change_attribute(Atom("Frame"), 1.0);
    RenderItem item;
    material.fill_render_item(&stage.hardware, item);
    ASSERT_NE(item.textures[RenderItem::emissive_slot].texture, nullptr);
    // Byte 0 is the low byte of the first pixel. Frame 1 is read from "f1", the Image text
    // followed by the index, so it holds 2.
    EXPECT_EQ(MaterialStage::pixels(item.textures[RenderItem::emissive_slot].texture)[0], 2);
    EXPECT_EQ(MaterialStage::pixels(item.textures[RenderItem::diffuse_slot].texture)[0], 9);
    EXPECT_FALSE(item.textures[RenderItem::diffuse_slot].wrap);
    EXPECT_EQ(material.find_child(Atom("Emissive"), false), material.get_sequences());
    EXPECT_EQ(material.find_child(Atom("Diffuse"), false), material.get_diffuse());

    // A copy keeps its name and shares the pictures, without the flip-book.
    Material copy(material);
    EXPECT_EQ(copy.get_name(), Atom("m"));
    EXPECT_EQ(copy.get_sequences(), nullptr);
    RenderItem copied;
    copy.fill_render_item(&stage.hardware, copied);
    // The same texture pointer, with no pump in between: the copy did not load the picture again.
    EXPECT_EQ(copied.textures[RenderItem::diffuse_slot].texture, item.textures[RenderItem::diffuse_slot].texture);
}

TEST(Material, saves_what_it_loads)
{
    MaterialStage stage({});
    Material material;
    ASSERT_TRUE(load_xml("<Shader Name=\"m\" TrianglesCount=\"12\"><Material SpecularPower=\"8\" Diffuse=\"0.5 0.25 1\" "
                         "Transparency=\"0.125\"/></Shader>",
                         material, "Shader"));
    const std::string text = saved(material);
    Material again;
    ASSERT_TRUE(load_xml(text, again, "Shader")) << text;
    EXPECT_EQ(again.get_name(), Atom("m"));
    EXPECT_EQ(again.TrianglesCount, 12);
    EXPECT_EQ(again.VertexCount, 0);
    EXPECT_TRUE(same(again.colours.Diffuse, {0.5f, 0.25f, 1}));
    EXPECT_EQ(again.colours.SpecularPower, 8);
    EXPECT_EQ(again.colours.Transparency, 0.125);
    // Saving the reloaded material must give the same text to the letter, which covers what the
    // single checks above leave out, such as the order and form of the attributes.
    EXPECT_EQ(saved(again), text);
}

} // namespace
} // namespace norv::lib3d::material
