#pragma once
// The binary model file: five blocks, each a little-endian uint32 count and
// that many 4-byte little-endian values, with no header and nothing after
// the last block: positions (x y z), normals (x y z), texture coordinates
// (u v), colours (read by nothing) as floats, then triangle indices as int32.
// A count is a number of values, not of vertices.

#include <cstddef>
#include <string>

#include "norv/core/filesystem_string.h"
#include "norv/core/simple_array.h"

namespace norv::lib3d::model {

struct ModelFile {
    SimpleArray<float> positions;
    SimpleArray<float> normals;
    SimpleArray<float> uv0;
    SimpleArray<float> diffuses;
    SimpleArray<int> indices;
};

// The largest file a model is read from.
constexpr std::size_t max_model_file_bytes = std::size_t{64} << 20;
// The most vertices, and the most triangles, a file within that size holds:
// its values after the five counts, three to a vertex or to a triangle.
constexpr int max_model_vertices = static_cast<int>((max_model_file_bytes / 4 - 5) / 3);
constexpr int max_model_triangles = max_model_vertices;

// Every count is checked against the bytes that are left before anything is
// allocated. A file that is larger than the budget, ends inside a block,
// holds a float that is not finite, goes on after the last one, has
// positions that are not whole vertices or an index outside its vertices
// throws norv::GluckBadResource naming it.
ModelFile read_model_file(const char* data, std::size_t size, const FilesystemString& name);

// The bytes of the file that holds the streams.
std::string write_model_file(const ModelFile& file);

} // namespace norv::lib3d::model
