/*
 * Runs models in hardware against recording devices and compares the draw items and buffer
 * contents they leave behind with counts worked out by hand. The fixture holds model files in
 * memory. A test acquires a handle by name, pumps realisation until nothing is pending, then
 * renders with a list of shader slices and reads the items back from the context. The order
 * matters: before the pumps have run, or after a buffer is released, there is nothing to draw.
 * Later tests cover devices that come and go, damaged files, refused streams and shadows.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "model_stage.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/recording/index_buffer.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"
#include "norv/lib3d/model/model_in_hardware.h"
#include "norv/lib3d/node/shader_list.h"

namespace norv::lib3d::model {
namespace {

using testing_support::MaterialStage;
using testing_support::realise_models;
using testing_support::shader;
using testing_support::shape_file;

// Two squares in two groups: 4 + 4 vertices, 2 + 2 triangles.
const char two_squares[] = "v 0 0 0\nv 0 1 0\nv 1 1 0\nv 1 0 0\nv 2 0 0\nv 2 1 0\nv 3 1 0\nv 3 0 0\n"
                           "g a\nf 1 2 3\nf 3 4 1\ng b\nf 5 6 7\nf 7 8 5\n";

// Parses the slice elements as a material list. A parse failure is recorded as a test failure, but
// the list is still returned, so the item counts checked afterwards may fail as well.
node::ShaderList shaders(const std::string& elements)
{
    node::ShaderList list{Atom("Shaders")};
    EXPECT_TRUE(testing_support::load_xml("<Shaders>" + elements + "</Shaders>", list, "Shaders"));
    return list;
}


// The stage is declared before the handles, so the handles are destroyed first and give up their
// models while the loader and the device still exist. Keep that order when adding members.
class ModelInHardwareTest : public ::testing::Test {
protected:
    // The model in hardware of the file, realised.
    ModelInHardware& model(const char* name)
    {
        // The handle stays in the fixture's list, which keeps the returned model in use until the
        // test ends. A list doesn't move its elements, so a second call leaves earlier handles
        // where they are.
        handles.emplace_back();
        handles.back().acquire(FilesystemString(name, true));
        ::testing::internal::CaptureStdout();
        realise_models();
        ::testing::internal::GetCapturedStdout();
        return *handles.back().get();
    }

    std::vector<RenderItem> render(ModelInHardware& object, const node::ShaderList& list)
    {
        RenderContext context;
        RenderItem template_item;
        // An offset that no model has by itself. Finding 5 in an item's world matrix shows that
        // the item was built from the template passed in.
        template_item.world(0, 3) = 5;
        object.render(list, &stage.hardware, context, template_item);
        // Returned by value because the context ends with this call. The buffer pointers inside
        // the items still refer to the model's own buffers, so the model must outlive their use.
        return context.get_items();
    }

    // The last two files are put together from raw bytes, since they have to be damaged in ways
    // the mesh maker wouldn't write. The explicit lengths are needed because the data holds zero
    // bytes, at which a plain C string would end.
    MaterialStage stage{{"data/models/cube.mdl", shape_file("cube")},
                        {"data/models/strip.mdl", shape_file("strip")},
                        {"data/models/squares.mdl", testing_support::obj_file(two_squares)},
                        {"data/models/ten.mdl", std::string("\x0a\0\0\0", 4) + std::string(40, '\0') +
                                                    std::string(16, '\0')},
                        {"data/models/outside.mdl", testing_support::obj_file("v 0 0 0\nv 1 0 0\nv 0 1 0\n"
                                                                             "f 1 2 3\n")
                                                        .substr(0, 52) +
                                                    std::string("\x03\0\0\0\0\0\0\0\x01\0\0\0\x03\0\0\0", 16)}};
    std::list<ModelHandle> handles;
};

// The two slices use up the cube exactly: 4 + 8 = 12 triangles and 8 + 16 = 24 vertices.
TEST_F(ModelInHardwareTest, IndexedSlicesFollowEachOtherAndCarryTheSphere)
{
    ModelInHardware& cube = model("data/models/cube.mdl");
    const auto items = render(cube, shaders(shader(4, 8) + shader(8, 16)));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].start_index, 0);
    EXPECT_EQ(items[0].primitive_count, 4);
    EXPECT_EQ(items[0].first_vertex, 0);
    EXPECT_EQ(items[0].vertex_count, 8);
    // Slices follow each other without stored offsets: the first one's 4 triangles take 4 * 3 = 12
    // indices, so the second starts at index 12 and at vertex 8.
    EXPECT_EQ(items[1].start_index, 12);
    EXPECT_EQ(items[1].primitive_count, 8);
    EXPECT_EQ(items[1].first_vertex, 8);
    EXPECT_EQ(items[1].vertex_count, 16);
    for (const RenderItem& item : items) {
        EXPECT_NE(item.index_buffer, nullptr);
        // The square root of three, the distance from the middle of a cube to its corner when the
        // cube reaches 1 along each axis.
        EXPECT_NEAR(item.bounds.radius, 1.7320508, 1e-6);
        EXPECT_EQ(item.world(0, 3), 5);
    }
    // The item knows only the general buffer type. The recording device's own type is needed to
    // look at the contents, here 12 * 3 = 36 indices for the whole mesh and not just for this
    // slice.
    const auto& indices = static_cast<hard::recording::IndexBuffer*>(items[0].index_buffer)->get_indices();
    EXPECT_EQ(indices.size(), 36u);
    EXPECT_EQ(cube.get_primitive_count(), 12);
    EXPECT_EQ(cube.get_vertex_count(), 24);
}

// The middle slice has transparency 1 and yields no item, but the offsets must still move past it.
// Otherwise the third slice would draw the second one's triangles.
TEST_F(ModelInHardwareTest, AnInvisibleSliceIsSkippedButStillCounted)
{
    ModelInHardware& cube = model("data/models/cube.mdl");
    const auto items = render(cube, shaders(shader(2, 4) + shader(4, 8, "<Material Transparency=\"1.0\"/>") +
                                            shader(6, 12, "<Material Diffuse=\"1 0 0\"/>")));
    ASSERT_EQ(items.size(), 2u);
    // Both earlier slices count: (2 + 4) * 3 = 18 indices and 4 + 8 = 12 vertices.
    EXPECT_EQ(items[1].start_index, 18);
    EXPECT_EQ(items[1].first_vertex, 12);
    // The red material belongs to the third slice, so this confirms which slice the second item
    // came from.
    EXPECT_EQ(items[1].diffuse.y, 0);
}

// Without an index buffer three vertices make one triangle, so the 8 triangles need 24 vertices
// and the slices of 3 and 5 triangles take 9 and 15 of them.
TEST_F(ModelInHardwareTest, AModelWithoutIndicesDrawsEachSliceFromItsOwnVertices)
{
    ModelInHardware& strip = model("data/models/strip.mdl");
    EXPECT_EQ(strip.get_primitive_count(), 8);
    const auto items = render(strip, shaders(shader(3, 9) + shader(5, 15)));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].index_buffer, nullptr);
    EXPECT_EQ(items[0].first_vertex, 0);
    // The start index advances by 3 * 3 = 9 even though there are no indices, which here equals
    // the first vertex.
    EXPECT_EQ(items[1].start_index, 9);
    EXPECT_EQ(items[1].first_vertex, 9);
    EXPECT_EQ(items[1].primitive_count, 5);
    EXPECT_EQ(strip.get_pairs()[0].data->index_buffer, nullptr);
    // Both slices lie inside the buffer, so the device draws them.
    for (const RenderItem& item : items)
        EXPECT_TRUE(item.vertex_buffer->draw_triangles(item.first_vertex, item.primitive_count));
}

// A released buffer makes the model unrealised and the next pump fills it again, whereas a lost
// device leaves the buffer usable and needs no new upload.
TEST_F(ModelInHardwareTest, AReleasedBufferIsUploadedAgainAndALostDeviceKeepsIt)
{
    ModelInHardware& cube = model("data/models/cube.mdl");
    const node::ShaderList list = shaders(shader(12, 24));
    // This reference is used again after the second upload, so the test also relies on the pumps
    // refilling the same buffer object instead of putting a new one in its place.
    auto& buffer = static_cast<hard::recording::VertexBuffer&>(*cube.get_pairs()[0].data->vertex_buffer);
    buffer.release();
    // Rendering without a usable buffer yields no items and doesn't throw, so a frame can go on
    // while the upload is pending.
    EXPECT_TRUE(render(cube, list).empty());
    EXPECT_FALSE(cube.is_realised());
    realise_models();
    EXPECT_EQ(buffer.get_vertex_count(), 24);
    EXPECT_EQ(render(cube, list).size(), 1u);

    stage.hardware.lose_device();
    EXPECT_TRUE(buffer.is_operational());
    EXPECT_EQ(render(cube, list).size(), 1u);
    EXPECT_TRUE(cube.is_realised());
}

// A model keeps one pair for each device known to the manager. Adding a device gives an already
// realised model a second pair and makes it unrealised until the pumps run again.
TEST_F(ModelInHardwareTest, ADeviceAddedLaterGetsItsOwnBuffers)
{
    ModelInHardware& cube = model("data/models/cube.mdl");
    hard::recording::Hardware second("second adapter");
    hard::Manager::add_hardware(&second);
    EXPECT_FALSE(cube.is_realised());
    EXPECT_FALSE(cube.get_pairs()[1].data->vertex_buffer->is_operational());
    realise_models();
    EXPECT_TRUE(cube.is_realised());
    // Not operational without a mode: skipped until it has one.
    EXPECT_FALSE(cube.get_pairs()[1].data->vertex_buffer->is_operational());
    // The device is a local object that the manager holds by pointer, so it has to be removed
    // before the test returns. Removal also drops the model's pair for it.
    hard::Manager::remove_hardware(&second);
    EXPECT_EQ(cube.get_pairs().size(), 1u);
}

// Damage in a file is logged and replaced by an empty model, so the pumps don't throw. Compare the
// refused streams in the next test, which do raise an exception.
TEST_F(ModelInHardwareTest, ADamagedFileIsUploadedAsAnEmptyModelWithOneLogLine)
{
    for (const char* name : {"data/models/ten.mdl", "data/models/outside.mdl"}) {
        ModelHandle handle;
        handle.acquire(FilesystemString(name, true));
        ::testing::internal::CaptureStdout();
        EXPECT_NO_THROW(realise_models()) << name;
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(std::string("Model file damaged: ")), std::string::npos) << log;
        EXPECT_NE(log.find(name), std::string::npos) << log;
        // One line break means one log line: the file is reported once, not again for each pump
        // round.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        ModelInHardware& empty = *handle.get();
        EXPECT_TRUE(empty.is_realised());
        EXPECT_EQ(empty.get_vertex_count(), 0);
        EXPECT_EQ(empty.get_primitive_count(), 0);
        const ModelInHardwareObject& object = *empty.get_pairs()[0].data;
        // An empty model still has a vertex buffer, of zero vertices, but no index buffer, so code
        // that reads the pair must allow for a null one.
        EXPECT_EQ(static_cast<hard::recording::VertexBuffer&>(*object.vertex_buffer).get_vertex_count(), 0);
        EXPECT_EQ(object.index_buffer, nullptr);
        // Nothing is left to do, so a damaged file doesn't keep the pumps busy.
        EXPECT_EQ(realise_pending(), 0);
    }
}

// Ten floats don't divide into points of three, so the vertex upload fails. Nine floats make
// vertices 0 to 2 and pass, but then index 3 lies outside them and the index upload fails.
TEST_F(ModelInHardwareTest, StreamsSetInCodeThatTheDeviceRefusesFailNamingTheModel)
{
    const struct {
        const char* what;
        SimpleArray<float> positions;
        SimpleArray<int> indices;
    } cases[] = {
        {"object->vb->update() failed", SimpleArray<float>(10), SimpleArray<int>()},
        {"object->ib->update() failed", SimpleArray<float>(9), testing_support::values<int>({0, 1, 3})},
    };
    for (const auto& c : cases) {
        ModelDataHandle data;
        data.acquire(FilesystemString("data/models/cube.mdl", true));
        ::testing::internal::CaptureStdout();
        // The file must be read before the streams are replaced, or the pending load could still
        // overwrite them.
        realise_models();
        ::testing::internal::GetCapturedStdout();
        data.get()->set_float_stream(Streams::positions(), c.positions);
        data.get()->set_int_stream(Streams::indices(), c.indices);
        ModelHandle handle;
        // The same name leads to the data model held above, so the hardware model uploads the
        // altered streams and not the ones in the file.
        handle.acquire(FilesystemString("data/models/cube.mdl", true));
        try {
            realise_models();
            ADD_FAILURE() << c.what << " was not thrown";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(failure.get_where(), "norv::lib3d::model::ModelInHardware::load");
            EXPECT_EQ(failure.get_what(), c.what);
            EXPECT_EQ(failure.get_resource().get_text(), "data/models/cube.mdl");
        }
        // A failed upload leaves the model unrealised.
        EXPECT_FALSE(handle.get()->is_realised());
    }
}

// The shadow pass ignores slices: even an empty material list gives one item covering all 12
// triangles, and it goes to the shadow items, apart from the ordinary ones.
TEST_F(ModelInHardwareTest, TheShadowIsTheWholeMeshAlsoWithoutMaterials)
{
    ModelInHardware& cube = model("data/models/cube.mdl");
    RenderContext context;
    const node::ShaderList none{Atom("Shaders")};
    cube.render_shadow(none, &stage.hardware, context, RenderItem());
    ASSERT_EQ(context.get_shadow_items().size(), 1u);
    EXPECT_TRUE(context.get_items().empty());
    const RenderItem& item = context.get_shadow_items()[0];
    EXPECT_EQ(item.primitive_count, 12);
    EXPECT_EQ(item.vertex_count, 24);
    EXPECT_NE(item.index_buffer, nullptr);
}

TEST_F(ModelInHardwareTest, ADeviceWithoutBuffersIsAnError)
{
    ModelInHardware& cube = model("data/models/cube.mdl");
    // This device is not added to the manager, so the model has no pair for it. Rendering on it
    // throws instead of quietly drawing nothing.
    hard::recording::Hardware unknown("unknown adapter");
    RenderContext context;
    EXPECT_THROW(cube.render(shaders(shader(12, 24)), &unknown, context, RenderItem()), Gluck);
}

} // namespace
} // namespace norv::lib3d::model
