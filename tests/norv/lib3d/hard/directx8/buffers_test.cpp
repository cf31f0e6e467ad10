/*
 * Runs the vertex, index and point buffers of the DirectX device against a recording runtime and
 * compares the calls and bytes they produce. An update checks its arrays, makes a device buffer or
 * reuses the old one, and writes the data; a draw checks its range and binds the buffer. Several
 * tests clear the call log between steps so that an earlier call cannot meet a later expectation.
 * The byte checks need a draw first, because they read whatever buffer is bound as the stream.
 */
#include "norv/lib3d/hard/directx8/buffers.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/directx8/directx8_test_support.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::floats;
using testing::has_line;

class BuffersTest : public testing::RecordingDeviceTest {
protected:
    // The base set-up makes the window and runtime that start() needs, so it has to run first.
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        start();
    }

    std::vector<std::uint8_t> bytes_of_stream()
    {
        return d3d::RecordingDevice::bytes_of(*device().stream());
    }
};

TEST_F(BuffersTest, TwoArrayVerticesAreOpaqueWhiteAndNeedTwoCoordinatesEach)
{
    std::unique_ptr<hard::VertexBuffer> buffer = hardware->create_vertex_buffer(false);
    // Two vertices need four coordinates and get three. The next call has four position floats,
    // which do not divide into vertices of three.
    EXPECT_FALSE(buffer->update(floats({0, 0, 0, 1, 1, 1}), floats({0, 0, 1})));
    EXPECT_FALSE(buffer->update(floats({0, 0, 0, 1}), floats({})));
    ASSERT_TRUE(buffer->update(floats({1, 2, 3}), floats({0.25f, 0.75f})));
    // One vertex takes 24 bytes: 12 for the position, 4 for the colour and 8 for the coordinates.
    // Passing false at creation gives a managed buffer; the tests that pass true get the default
    // pool.
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(24, 0x8, 0x142, MANAGED)"));
    // Drawing no triangles still puts the buffer on the stream, where bytes_of_stream() can read
    // it.
    ASSERT_TRUE(buffer->draw_triangles(0, 0));
    const std::vector<std::uint8_t> bytes = bytes_of_stream();
    ASSERT_EQ(bytes.size(), 24u);
    float values[3];
    std::memcpy(values, bytes.data(), 12);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 16),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST_F(BuffersTest, FiveArrayColoursAreBlueGreenRedAlphaBytesOrWhite)
{
    std::unique_ptr<hard::VertexBuffer> buffer = hardware->create_vertex_buffer(true);
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0}), floats({}), floats({1, 0.5f, 0, 0.25f, 0, 0, 2, -1}),
                               floats({})));
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(48, 0x8, 0x142, DEFAULT)"));
    buffer->draw_triangles(0, 0);
    std::vector<std::uint8_t> bytes = bytes_of_stream();
    // Channels scale by 255 and lose the fraction: 0.5 gives 127.5, stored as 127, and 0.25 gives
    // 63.75, stored as 63.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 16),
              (std::vector<std::uint8_t>{0, 127, 255, 63}));
    // The second vertex starts at byte 24, so its colour is at 36. Its blue of 2 is held to 255
    // and its alpha of -1 to 0.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 36, bytes.begin() + 40),
              (std::vector<std::uint8_t>{255, 0, 0, 0}));
    // Four colour values for two vertices: white.
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0}), floats({}), floats({1, 0, 0, 1}), floats({})));
    buffer->draw_triangles(0, 0);
    bytes = bytes_of_stream();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 12, bytes.begin() + 16),
              (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST_F(BuffersTest, ReuseIsDecidedByBytesNotByVertices)
{
    std::unique_ptr<hard::VertexBuffer> buffer = hardware->create_vertex_buffer(true);
    // Four vertices of 24 bytes make 96. The next three take 36 bytes each, so a test on the
    // vertex count alone would reuse the buffer and write 12 bytes too many.
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}), floats({0, 0, 1, 0, 0, 1, 1, 1})));
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(96, 0x8, 0x142, DEFAULT)"));
    // Three vertices with normals need 108 bytes: a new buffer, not an overrun.
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), floats({0, 0, 1, 0, 0, 1, 0, 0, 1}), floats({}),
                               floats({})));
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(108, 0x8, 0x152, DEFAULT)"));
    // Fewer vertices at the same stride reuse it.
    calls().clear();
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0}), floats({0, 0, 1, 0, 0, 1}), floats({}), floats({})));
    ASSERT_FALSE(calls().empty());
    // Two vertices of 36 bytes need 72 of the 108. A lock as the first call shows that no buffer
    // was created before it.
    EXPECT_EQ(calls().front().rfind("Lock(vb", 0), 0u) << calls().front();
}

TEST_F(BuffersTest, ModelStreamsAreRemadeOnEveryCountChangeAndRefuseSkins)
{
    std::unique_ptr<hard::VertexBuffer> buffer = hardware->create_vertex_buffer(false);
    const SimpleArray<float> none;
    const SimpleArray<int> no_joints;
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), none, none, none, floats({0, 0, 1, 0, 0, 1}),
                               none, none, none, none, no_joints, no_joints, no_joints, no_joints));
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(96, 0x8, 0x112, MANAGED)"));
    // The same three vertices at the model streams' larger stride.
    std::unique_ptr<hard::VertexBuffer> other = hardware->create_vertex_buffer(false);
    // This makes 72 bytes at the 24-byte stride, too few for the 96 that follow, though the vertex
    // count stays at three.
    ASSERT_TRUE(other->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), floats({0, 0, 1, 0, 0, 1})));
    calls().clear();
    ASSERT_TRUE(other->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), none, none, none, floats({0, 0, 1, 0, 0, 1}),
                              none, none, none, none, no_joints, no_joints, no_joints, no_joints));
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(96, 0x8, 0x112, MANAGED)"));
    // Filling the weight and joint arrays, which the calls above leave empty, must make the update
    // fail.
    const SimpleArray<float> one = floats({1});
    const SimpleArray<int> joint = testing::array<int>({0});
    EXPECT_FALSE(buffer->update(floats({0, 0, 0}), none, none, none, none, none, one, one, one, joint, joint, joint,
                                joint));
}

TEST_F(BuffersTest, DrawsPastTheVerticesAreRefusedWithTheirLine)
{
    std::unique_ptr<hard::VertexBuffer> buffer = hardware->create_vertex_buffer(false);
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), floats({0, 0, 1, 0, 0, 1})));
    calls().clear();
    // One triangle from vertex 0 uses exactly the three vertices there are; from vertex 1 it would
    // need a fourth.
    EXPECT_TRUE(buffer->draw_triangles(0, 1));
    EXPECT_TRUE(has_line(calls(), "DrawPrimitive(TRIANGLELIST, 0, 1)"));
    // Unlit formats switch lighting off around their draw and back after.
    EXPECT_TRUE(has_line(calls(), "SetRenderState(LIGHTING, 0)"));
    EXPECT_EQ(calls().back(), "SetRenderState(LIGHTING, 1)");
    calls().clear();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(buffer->draw_triangles(1, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Vertex buffer overflow - 1 primitives at position 1 while the total number of vertices is 3\n");
    // The range is checked before the device is touched, so not even a render state changes.
    EXPECT_TRUE(calls().empty());
}

TEST_F(BuffersTest, MorphBuffersOfAnotherSizeAreRefused)
{
    std::unique_ptr<hard::VertexBuffer> three = hardware->create_vertex_buffer(true);
    std::unique_ptr<hard::VertexBuffer> six = hardware->create_vertex_buffer(true);
    ASSERT_TRUE(three->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0}), floats({0, 0, 1, 0, 0, 1})));
    ASSERT_TRUE(six->update(floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}),
                            floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})));
    ::testing::internal::CaptureStdout();
    // One triangle from vertex 0 fits both buffers; the differing vertex counts alone cause the
    // refusal.
    EXPECT_FALSE(three->draw_morph(*six, 0, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Topology of the morph buffers differ:  3 : 6 vertices\n");
}

TEST_F(BuffersTest, IndicesAbove65535AreNeverCut)
{
    std::unique_ptr<hard::IndexBuffer> small = hardware->create_index_buffer();
    // 65535 is the largest value that fits 16 bits, so three indices take 6 bytes; 65536 below
    // moves them to 32 bits and 12 bytes.
    const int narrow[] = {0, 1, 65535};
    ASSERT_TRUE(small->update(narrow, 3));
    EXPECT_TRUE(has_line(calls(), "CreateIndexBuffer(6, 0x8, D3DFMT_INDEX16, MANAGED)"));
    std::unique_ptr<hard::IndexBuffer> large = hardware->create_index_buffer();
    const int wide[] = {0, 1, 65536};
    ASSERT_TRUE(large->update(wide, 3));
    EXPECT_TRUE(has_line(calls(), "CreateIndexBuffer(12, 0x8, D3DFMT_INDEX32, MANAGED)"));
    auto& direct = static_cast<IndexBuffer&>(*large);
    // A format named by the caller is not widened: cutting 65536 to 16 bits would turn it into
    // index 0, so the update fails.
    EXPECT_FALSE(direct.update(wide, 3, d3d::format_index16));
    const int negative[] = {0, -1, 2};
    EXPECT_FALSE(large->update(negative, 3));
    // The buffer kept its indices through the refusals.
    EXPECT_TRUE(large->is_operational());
}

TEST_F(BuffersTest, PointsTakeThreeFloatsEachAndReserveRoom)
{
    std::unique_ptr<hard::PointBuffer> buffer = hardware->create_point_buffer();
    // Seven floats make two points; the leftover 9 is ignored.
    ASSERT_TRUE(buffer->update(floats({0, 0, 0, 1, 1, 1, 9}), 7, floats({1, 1, 1, 1, 1, 1, 1, -1}), floats({2, 3})));
    // Room is made for 100 points more than needed: 102 points of 20 bytes are 2040.
    EXPECT_TRUE(has_line(calls(), "CreateVertexBuffer(2040, 0x68, 0x0, DEFAULT)"));
    EXPECT_EQ(static_cast<PointBuffer&>(*buffer).get_capacity(), 102);
    calls().clear();
    buffer->draw(0, 2);
    EXPECT_TRUE(has_line(calls(), "DrawPrimitive(POINTLIST, 0, 2)"));
    EXPECT_EQ(calls().back(), "SetFVF(0x112)");
}

TEST_F(BuffersTest, AReleasedPointBufferIsMadeAgain)
{
    std::unique_ptr<hard::PointBuffer> buffer = hardware->create_point_buffer();
    ASSERT_TRUE(buffer->update(floats({0, 0, 0}), 3, floats({1, 1, 1, 1}), floats({1})));
    static_cast<PointBuffer&>(*buffer).release();
    ASSERT_TRUE(buffer->update(floats({}), 0, floats({}), floats({})));
    ASSERT_TRUE(buffer->update(floats({0, 0, 0}), 3, floats({1, 1, 1, 1}), floats({1})));
    // One point plus 100 spare at 20 bytes each is 2020. The two matches are the first update and
    // the last, since release() gave up the buffer in between.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "CreateVertexBuffer(2020, 0x68, 0x0, DEFAULT)"), 2);
}

} // namespace
} // namespace norv::lib3d::hard::directx8
