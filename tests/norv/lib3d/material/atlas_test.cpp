/*
 * Reads atlas descriptions and a sheet picture held in memory and checks the frames they give, the
 * errors they raise and the texture coordinates a handle derives from them. A test builds a
 * MaterialStage from XML text, makes a reference or handle to "a.atlas", then runs realise(),
 * which does the reading. Failures in a description therefore come out of realise(), not out of
 * the constructor of the reference. The stage is declared before the references, so it outlives
 * them at the end of a test.
 */
#include "norv/lib3d/material/atlas.h"

#include <string>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/core/expect_gluck.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d::material {
namespace {

using testing_support::MaterialStage;

// TextureSrc carries no extension, while the tests store the picture as "data/sheet.bmp"; the
// loader finds the file from the bare name.
std::string atlas(const std::string& frames)
{
    return "<Atlas TextureSrc=\"data/sheet\">" + frames + "</Atlas>";
}

// The low byte of a pixel is its column; columns run from 0 to 127, so the number fits the byte
// and leaves the opaque alpha in the top byte alone.
const std::string sheet = testing_support::bmp_picture(128, 64, [](int x, int) { return 0xFF000000u | x; });

// The caller makes the reference first, so the pump has the atlas to read; get_rep() comes after
// it because the frames exist only once the XML is parsed.
TextureAtlasRep& loaded_atlas(MaterialStage& stage, TextureAtlas& reference)
{
    stage.realise();
    return reference.get_rep();
}

// The attributes are pasted as they stand into one Frame element. The name becomes the end of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct Rect {
    const char* name;
    const char* attributes;
    AtlasFrame expected;
};

class AtlasFrameAttributes : public testing::TestWithParam<Rect> {};

TEST_P(AtlasFrameAttributes, are_applied_in_document_order)
{
    MaterialStage stage({{"a.atlas", atlas(std::string("<Frame Name=\"f\" ") + GetParam().attributes + "/>")},
                         {"data/sheet.bmp", sheet}});
    TextureAtlas reference(FilesystemString("a.atlas", true));
    const AtlasFrame* frame = loaded_atlas(stage, reference).GetFrame(0);
    // Only the rectangle is compared; the empty Atom in the expected frame is a filler for its
    // first field.
    EXPECT_EQ(frame->X, GetParam().expected.X);
    EXPECT_EQ(frame->Y, GetParam().expected.Y);
    EXPECT_EQ(frame->Width, GetParam().expected.Width);
    EXPECT_EQ(frame->Height, GetParam().expected.Height);
}

// Later attributes overwrite earlier ones, field by field. "1 2 30 40" followed by X="9" gives 9 2
// 30 40. A Rect of three numbers sets X, Y and Width only, so Height="5" before "1 2 3" survives
// and gives 1 2 3 5.
INSTANTIATE_TEST_SUITE_P(
    Frames, AtlasFrameAttributes,
    testing::Values(Rect{"rect", "Rect=\"1 2 30 40\"", {Atom(), 1, 2, 30, 40}},
                    Rect{"fields", "X=\"5\" Y=\"6\" Width=\"7\" Height=\"8\"", {Atom(), 5, 6, 7, 8}},
                    Rect{"x_after_rect", "Rect=\"1 2 30 40\" X=\"9\"", {Atom(), 9, 2, 30, 40}},
                    Rect{"rect_after_height", "Height=\"5\" Rect=\"1 2 3\"", {Atom(), 1, 2, 3, 5}}),
    [](const testing::TestParamInfo<Rect>& info) { return std::string(info.param.name); });

// The cases are a Rect without its fourth number, a Width without a Height, and a negative width.
// No sheet picture is supplied, because the frame is refused while the XML is being read.
TEST(TextureAtlasRep, refuses_frames_without_width_or_height)
{
    for (const char* attributes : {"Rect=\"1 2 30\"", "X=\"1\" Width=\"3\"", "Rect=\"1 2 -3 4\""}) {
        MaterialStage stage({{"a.atlas", atlas(std::string("<Frame ") + attributes + "/>")}});
        TextureAtlas reference(FilesystemString("a.atlas", true));
        testing_support::expect_gluck([&] { stage.realise(); }, "norv::lib3d::material::AtlasDefinition::OnNode",
                                      "Atlas width and height should be greater then 0");
    }
}

TEST(TextureAtlasRep, refuses_a_missing_or_malformed_description_with_its_name)
{
    for (const std::string& text : {std::string(), atlas("<Frame Rect=\"1 2\"/>"), atlas("<Tile/>"),
                                    std::string("<Atlas Colour=\"red\"/>"), std::string("<Other/>")}) {
        // The empty text is stored under another name, so that "a.atlas" is missing altogether;
        // the other texts are found but refused for a frame without size, an unknown child, an
        // unknown attribute and a wrong root.
        MaterialStage stage({{text.empty() ? "none.atlas" : "a.atlas", text}});
        TextureAtlas reference(FilesystemString("a.atlas", true));
        try {
            stage.realise();
            // Reached only if realise() returns normally. ADD_FAILURE does not end the test, so
            // the remaining texts are still tried.
            ADD_FAILURE() << "no failure for " << text;
        } catch (const GluckBadResource& gluck) {
            EXPECT_EQ(std::string(gluck.get_what().data()), "Failed to load atlas definition resource");
            EXPECT_EQ(std::string(gluck.get_resource().get_text().data()), "a.atlas");
        }
    }
}

TEST(TextureAtlasRep, names_itself_when_its_xml_is_broken)
{
    // The text ends inside the opening tag, so the parser itself fails before any atlas rule
    // applies; the error must still carry the name of the resource.
    MaterialStage stage({{"a.atlas", "<Atlas"}});
    TextureAtlas reference(FilesystemString("a.atlas", true));
    try {
        stage.realise();
        ADD_FAILURE() << "no failure";
    } catch (const GluckBadResource& gluck) {
        EXPECT_EQ(std::string(gluck.get_resource().get_text().data()), "a.atlas");
    }
}

TEST(TextureAtlasRep, finds_frames_by_index_and_by_first_name)
{
    MaterialStage stage({{"a.atlas", atlas("<Frame Name=\"a\" Rect=\"0 0 1 1\"/><Frame Name=\"b\" Rect=\"1 0 2 2\"/>"
                                           "<Frame Name=\"a\" Rect=\"3 0 3 3\"/>")},
                         {"data/sheet.bmp", sheet}});
    TextureAtlas reference(FilesystemString("a.atlas", true));
    TextureAtlasRep& rep = loaded_atlas(stage, reference);
    // The two frames named "a" differ in width, 1 and 3, which shows that the name finds the first
    // while index 2 still reaches the second.
    EXPECT_EQ(rep.GetFrame(Atom("a"))->Width, 1);
    EXPECT_EQ(rep.GetFrame(2)->Width, 3);
    // The index is reported as an unsigned 32-bit number, so -1 appears as 4294967295.
    testing_support::expect_gluck([&] { rep.GetFrame(-1); }, "norv::lib3d::material::TextureAtlasRep::GetFrame",
                                  "Frame index 4294967295 is out of range");
    testing_support::expect_gluck([&] { rep.GetFrame(3); }, "norv::lib3d::material::TextureAtlasRep::GetFrame",
                                  "Frame index 3 is out of range");
    testing_support::expect_gluck([&] { rep.GetFrame(Atom("nope")); },
                                  "norv::lib3d::material::TextureAtlasRep::GetFrame", "Can't found frame \"nope\"");
}

// Read once: the frame loop does not wait on it for ever.
TEST(TextureAtlasRep, without_frames_stays_loaded)
{
    MaterialStage stage({{"a.atlas", atlas("")}, {"data/sheet.bmp", sheet}});
    TextureAtlas reference(FilesystemString("a.atlas", true));
    stage.realise();
    EXPECT_EQ(reference.get_rep().get_picture_width(true), 0);
    EXPECT_TRUE(reference.get_rep().is_realised());
    // One more pass after realise() must still report nothing waiting; an atlas counted as unread
    // for having no frames would keep that number above zero.
    EXPECT_EQ(realise_pending(), 0);
}

TEST(TextureHandle, maps_coordinates_into_its_atlas_frame)
{
    MaterialStage stage({{"a.atlas", atlas("<Frame Name=\"f\" X=\"10\" Y=\"4\" Width=\"20\" Height=\"8\"/>")},
                         {"data/sheet.bmp", sheet}});
    TextureHandle handle(FilesystemString("a.atlas", true), Atom("f"));
    EXPECT_FALSE(handle.is_ready());
    // Until the atlas is read there is no frame to map into, and the coordinate comes back
    // unchanged.
    EXPECT_EQ(handle.map_u(0.25f), 0.25f);
    stage.realise();
    ASSERT_TRUE(handle.is_ready());
    EXPECT_EQ(handle.get_width(), 20);
    EXPECT_EQ(handle.get_height(), 8);
    // Both ends are drawn in by half a texel: the frame covers columns 10 to 29, whose outer
    // centres are 10.5 and 10 + 20 - 0.5 = 29.5. Linear filtering at the edge then takes nothing
    // from the neighbouring columns.
    EXPECT_FLOAT_EQ(handle.map_u(0), 10.5f / 128);
    EXPECT_FLOAT_EQ(handle.map_u(1), 29.5f / 128);
    // v = 0 is the centre of the frame's bottom row, counted from the
    // picture's bottom: 64 - 4 - 8 = 52.
    EXPECT_FLOAT_EQ(handle.map_v(0), 52.5f / 64);
    // The top row's centre is 52 + 8 - 0.5 = 59.5.
    EXPECT_FLOAT_EQ(handle.map_v(1), 59.5f / 64);
    TextureSlot slot;
    handle.get_hardware_texture(&stage.hardware, slot);
    EXPECT_NE(slot.texture, nullptr);
}

TEST(TextureHandle, throws_for_a_frame_its_atlas_lacks_once_it_is_read)
{
    MaterialStage stage({{"a.atlas", atlas("<Frame Rect=\"0 0 1 1\"/><Frame Rect=\"0 0 1 1\"/><Frame Rect=\"0 0 1 "
                                           "1\"/>")},
                         {"data/sheet.bmp", sheet}});
    // The atlas has frames 0 to 2, so index 3 is the first one past the end. The handle can't know
    // this before the atlas is read, and until then is_ready() answers false instead of throwing.
    TextureHandle handle(FilesystemString("a.atlas", true), 3);
    EXPECT_FALSE(handle.is_ready());
    stage.realise();
    testing_support::expect_gluck([&] { handle.is_ready(); }, "norv::lib3d::material::TextureAtlasRep::GetFrame",
                                  "Frame index 3 is out of range");
    // A valid index makes the same handle usable again with no further pump. With the atlas
    // already read, an unknown name is refused inside set_frame() itself.
    handle.set_frame(1);
    EXPECT_TRUE(handle.is_ready());
    testing_support::expect_gluck([&] { handle.set_frame(Atom("x")); },
                                  "norv::lib3d::material::TextureAtlasRep::GetFrame", "Can't found frame \"x\"");
}

} // namespace
} // namespace norv::lib3d::material
