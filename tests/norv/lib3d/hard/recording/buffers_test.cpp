/*
 * Checks which input the recording vertex, index and point buffers accept, what they keep, and
 * which draws they allow. Updates take whole streams whose sizes must fit the vertex count: bad
 * required streams are refused, while optional ones are replaced by fallbacks. A buffer becomes
 * operational with its first accepted update, even an empty one. Draws are then checked against
 * the counts that update left.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/point_buffer.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"

namespace norv::lib3d::hard::recording {
namespace {

using Floats = SimpleArray<float>;
using Ints = SimpleArray<int>;

Floats floats(std::vector<float> values)
{
    Floats array(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
    return array;
}

Floats zeros(std::size_t count)
{
    return Floats(count);
}

Ints ints(std::size_t count)
{
    return Ints(count);
}

class BufferTest : public ::testing::Test {
protected:
    // The hardware hands out the general buffer type. The pointer is released and wrapped again as
    // the recording type, with ownership passing along, so that tests can read the stored streams.
    std::unique_ptr<VertexBuffer> vertex_buffer(bool dynamic = false)
    {
        return std::unique_ptr<VertexBuffer>(
            static_cast<VertexBuffer*>(hardware.create_vertex_buffer(dynamic).release()));
    }

    Hardware hardware{"test"};
};

// Positions come in threes and coordinates in twos per vertex. Seven or four position floats are
// no whole number of vertices, and six make two vertices, which need four coordinates, not three.
// After these refusals the buffer is still not operational.
TEST_F(BufferTest, UpdatesRefuseBadPositionAndCoordinateCounts)
{
    const auto buffer = vertex_buffer();
    EXPECT_FALSE(buffer->update(zeros(7), zeros(4)));
    EXPECT_FALSE(buffer->update(zeros(6), zeros(3)));
    EXPECT_FALSE(buffer->update(zeros(4), Floats(), Floats(), Floats()));
    EXPECT_FALSE(buffer->is_operational());

    EXPECT_TRUE(buffer->update(zeros(6), zeros(4)));
    EXPECT_TRUE(buffer->is_operational());
    EXPECT_EQ(buffer->get_vertex_count(), 2);
}

// Two vertices need six normal, eight colour and four coordinate floats, and each stream here is
// of another size. The update still succeeds: normals stay empty, colours become 1 and coordinates
// 0. The second update has the right sizes and must replace those fallbacks.
TEST_F(BufferTest, OptionalStreamsOfTheWrongSizeFallBack)
{
    const auto buffer = vertex_buffer();
    const Floats positions = floats({0, 0, 0, 1, 1, 1});
    ASSERT_TRUE(buffer->update(positions, zeros(5), zeros(4), zeros(3)));
    EXPECT_TRUE(buffer->get_normals().empty());
    EXPECT_EQ(buffer->get_colours(), (std::vector<float>(8, 1.0f)));
    EXPECT_EQ(buffer->get_texture_coordinates(), (std::vector<float>(4, 0.0f)));

    const Floats colours = floats({0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0});
    ASSERT_TRUE(buffer->update(positions, zeros(6), colours, floats({1, 0, 0, 1})));
    EXPECT_EQ(buffer->get_normals().size(), 6u);
    EXPECT_EQ(buffer->get_colours(), (std::vector<float>{0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 0}));
    EXPECT_EQ(buffer->get_texture_coordinates(), (std::vector<float>{1, 0, 0, 1}));
}

// A buffer updated every frame keeps its fallback values between updates:
// each update must still leave exactly its own streams or their fallbacks.
TEST_F(BufferTest, EveryUpdateLeavesItsOwnStreamsOrTheirFallbacks)
{
    struct Step {
        std::size_t vertices;
        bool given; // colours and texture coordinates of 0.5 each
        bool lost_before;
    };
    // The steps move from given streams to fallbacks, repeat the fallbacks, grow from two to three
    // vertices, lose the buffer, and shrink to one. Fallback values left over from a step must not
    // survive with the wrong length or content.
    const Step steps[] = {{2, true, false},  {2, false, false}, {2, false, false}, {3, false, false},
                          {3, true, false},  {3, false, false}, {3, false, true},   {1, true, true}};
    const auto buffer = vertex_buffer(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.vertices << " vertices, given " << step.given << ", lost "
                                          << step.lost_before);
        if (step.lost_before)
            buffer->lose();
        // A stream that is not given is passed empty, which must lead to the fallback and not to
        // the values of the step before.
        const Floats colours = step.given ? floats(std::vector<float>(4 * step.vertices, 0.5f)) : Floats();
        const Floats coordinates = step.given ? floats(std::vector<float>(2 * step.vertices, 0.5f)) : Floats();
        ASSERT_TRUE(buffer->update(zeros(3 * step.vertices), Floats(), colours, coordinates));
        EXPECT_EQ(buffer->get_colours(), std::vector<float>(4 * step.vertices, step.given ? 0.5f : 1.0f));
        EXPECT_EQ(buffer->get_texture_coordinates(), std::vector<float>(2 * step.vertices, step.given ? 0.5f : 0.0f));
    }
}

// Three vertices with all three weight streams and all four joint streams filled count as skinned
// and are refused. An incomplete set is accepted as an ordinary model, and without vertices the
// call succeeds too.
TEST_F(BufferTest, ModelStreamsOfASkinnedModelAreRefused)
{
    const auto buffer = vertex_buffer();
    const Floats positions = zeros(9);
    const Floats empty;
    const Ints no_joints;
    EXPECT_FALSE(buffer->update(positions, empty, empty, empty, empty, empty, zeros(3), zeros(3), zeros(3), ints(3),
                                ints(3), ints(3), ints(3)));
    // One weight stream short of skinned.
    EXPECT_TRUE(buffer->update(positions, zeros(9), empty, empty, zeros(6), empty, zeros(3), zeros(3), empty,
                               ints(3), ints(3), ints(3), ints(3)));
    EXPECT_EQ(buffer->get_vertex_count(), 3);
    EXPECT_EQ(buffer->get_normals().size(), 9u);
    // No vertices: nothing to skin.
    EXPECT_TRUE(buffer->update(empty, empty, empty, empty, empty, empty, empty, empty, empty, no_joints, no_joints,
                               no_joints, no_joints));
}

// The buffer has three vertices, the other six, and there are six indices. One triangle from
// vertex 1 would need vertex 3, and two triangles from index 3 would need nine indices. A vertex
// range of three starting at 1 also ends past the buffer. Morphing with the other buffer is
// refused, as its vertex count differs.
TEST_F(BufferTest, DrawsStayWithinTheVerticesAndIndices)
{
    const auto buffer = vertex_buffer();
    const auto other = vertex_buffer();
    const auto indices = hardware.create_index_buffer();
    ASSERT_TRUE(buffer->update(zeros(9), zeros(6)));
    ASSERT_TRUE(other->update(zeros(18), zeros(12)));
    const int six[] = {0, 1, 2, 2, 1, 0};
    ASSERT_TRUE(indices->update(six, 6));

    EXPECT_TRUE(buffer->draw_triangles(0, 1));
    EXPECT_FALSE(buffer->draw_triangles(1, 1));
    EXPECT_FALSE(buffer->draw_triangles(-1, 1));
    EXPECT_TRUE(buffer->draw(*indices, 0, 2, 0, 3));
    EXPECT_FALSE(buffer->draw(*indices, 3, 2, 0, 3));
    EXPECT_FALSE(buffer->draw(*indices, 0, 1, 1, 3));
    EXPECT_TRUE(buffer->draw_morph(*buffer, 0, 1));
    EXPECT_FALSE(buffer->draw_morph(*other, 0, 1));
    EXPECT_FALSE(buffer->draw_morph_indexed(*other, *indices, 0, 1, 0, 3));

    // Being operational does not mean there is something to draw: an empty update is accepted, yet
    // one triangle is out of range.
    const auto empty = vertex_buffer();
    ASSERT_TRUE(empty->update(Floats(), Floats()));
    EXPECT_TRUE(empty->is_operational());
    EXPECT_FALSE(empty->draw_triangles(0, 1));
}

TEST_F(BufferTest, IndexUpdatesRefuseWhatTheyCannotRead)
{
    const auto indices = hardware.create_index_buffer();
    EXPECT_FALSE(indices->update(nullptr, 3));
    const int three[] = {0, 1, 2};
    EXPECT_FALSE(indices->update(three, -1));
    EXPECT_FALSE(indices->is_operational());
    // A null pointer is fine as long as the count is 0, and this empty update makes the buffer
    // operational.
    EXPECT_TRUE(indices->update(nullptr, 0));
    EXPECT_TRUE(indices->is_operational());
}

TEST_F(BufferTest, PointsAreWholeTriplesAndNeverReadPastTheArrays)
{
    auto points = std::unique_ptr<PointBuffer>(static_cast<PointBuffer*>(hardware.create_point_buffer().release()));
    // Seven floats hold two whole points, and the seventh is dropped. Two points need eight colour
    // floats and two sizes, which is what is given.
    ASSERT_TRUE(points->update(zeros(7), 7, zeros(8), zeros(2)));
    EXPECT_EQ(points->get_point_count(), 2);
    EXPECT_EQ(points->get_positions().size(), 6u);

    // Nine floats mean three points, which need nine position floats, twelve colour floats and
    // three sizes. Three of the calls fall short in one array, and the last has a negative count.
    EXPECT_FALSE(points->update(zeros(6), 9, zeros(12), zeros(3)));
    EXPECT_FALSE(points->update(zeros(9), 9, zeros(11), zeros(3)));
    EXPECT_FALSE(points->update(zeros(9), 9, zeros(12), zeros(2)));
    EXPECT_FALSE(points->update(zeros(9), -3, zeros(12), zeros(3)));
    // A refused update leaves the earlier points in place.
    EXPECT_EQ(points->get_point_count(), 2);
}

} // namespace
} // namespace norv::lib3d::hard::recording
