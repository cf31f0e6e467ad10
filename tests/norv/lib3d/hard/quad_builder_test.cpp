/*
 * Checks how quads become triangle vertices with texture coordinates and how they are handed to a
 * vertex buffer. A builder is given its depth and page size, collects quads, and passes everything
 * on in one update. A quad turns into two triangles of six vertices, not sharing any corners.
 */
#include "norv/lib3d/hard/quad_builder.h"

#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/recording/vertex_buffer.h"

namespace norv::lib3d::hard {
namespace {

TEST(QuadBuilderTest, TheLowerEdgeTakesTheLowerEdgeOfThePixelRectangle)
{
    // Pixel rows count downwards while y counts upwards, so the lower edge takes the larger v. In
    // the second case the rectangle covers rows 16 to 20 of 32: y = 10 gets 20 / 32 = 0.625 and y
    // = 14 gets 16 / 32 = 0.5. These fractions are exact in binary, so the floats can be compared
    // directly.
    const struct {
        const char* name;
        int texture_width, texture_height;
        float x, y, w, h;
        int px, py, pw, ph;
        std::vector<float> positions, coordinates;
    } cases[] = {
        {"a corner of a square page", 64, 64, 0, 0, 16, 16, 0, 0, 16, 16,
         {0, 0, 2, 0, 16, 2, 16, 0, 2, 16, 0, 2, 0, 16, 2, 16, 16, 2},
         {0, 0.25f, 0, 0, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0, 0.25f, 0}},
        {"inside a wide page", 64, 32, -4, 10, 8, 4, 32, 16, 8, 4,
         {-4, 10, 2, -4, 14, 2, 4, 10, 2, 4, 10, 2, -4, 14, 2, 4, 14, 2},
         {0.5f, 0.625f, 0.5f, 0.5f, 0.625f, 0.625f, 0.625f, 0.625f, 0.5f, 0.5f, 0.625f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuadBuilder builder(2, c.texture_width, c.texture_height);
        builder.add_quad(c.x, c.y, c.w, c.h, c.px, c.py, c.pw, c.ph);
        EXPECT_EQ(builder.get_positions(), c.positions);
        EXPECT_EQ(builder.get_texture_coordinates(), c.coordinates);
    }
}

TEST(QuadBuilderTest, QuadsReachTheBufferInOneUpload)
{
    QuadBuilder builder(0.5f, 32, 32);
    builder.add_quad(0, 0, 8, 8, 0, 0, 8, 8);
    builder.add_quad(8, 0, 8, 8, 8, 0, 8, 8);
    DeviceResource::List resources;
    recording::VertexBuffer buffer(resources, true);
    ASSERT_TRUE(builder.fill_vb(&buffer));
    // Two quads of six vertices. The builder supplies no normals or colours, so the buffer fills
    // in 12 times 4 ones for the colours.
    EXPECT_EQ(buffer.get_vertex_count(), 12);
    EXPECT_EQ(buffer.get_positions(), builder.get_positions());
    EXPECT_EQ(buffer.get_texture_coordinates(), builder.get_texture_coordinates());
    EXPECT_TRUE(buffer.get_normals().empty());
    EXPECT_EQ(buffer.get_colours(), std::vector<float>(48, 1.0f));

    // Nothing collected: an empty upload, as the buffer takes it.
    ASSERT_TRUE(QuadBuilder(0, 32, 32).fill_vb(&buffer));
    EXPECT_EQ(buffer.get_vertex_count(), 0);
}

} // namespace
} // namespace norv::lib3d::hard
