// Model files made from text and shown as text, by file-system path.
#include "model_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model_make.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/model/miniball.h"

namespace quobble_tool {
namespace {

const char where[] = "quobble_tool::model_command";

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: model make IN OUT [--unindexed] | model dump FILE");
}

// An existing path wins over a shape name, so a file called "cube" in the working directory is
// read instead of the built-in cube. The shape names are tried after that, and a word that is
// neither ends in an exception before the output file is opened.
int make(const std::string& in, const std::string& out, bool unindexed)
{
    Mesh mesh;
    if (std::filesystem::exists(in)) {
        std::ifstream file(in);
        if (!file)
            throw norv::GluckBadResource(where, "Could not read the file", norv::FilesystemString(in.c_str(), false));
        mesh = read_obj(file);
    } else if (!make_shape(in, mesh)) {
        throw norv::GluckBadResource(where, "Neither a file nor a shape (cube, sphere, strip)",
                                     norv::FilesystemString(in.c_str(), false));
    }
    // A mesh without indices passes through unindex unchanged, so the option makes no difference
    // to the strip, which make_shape has already expanded.
    if (unindexed)
        unindex(mesh);
    const std::string bytes = norv::lib3d::model::write_model_file(mesh.file);
    std::ofstream file(out, std::ios::binary);
    // The flush is part of the test because write may only fill the stream's buffer. A full disk
    // could otherwise show up in the destructor, which reports nothing.
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush())
        throw norv::GluckBadResource(where, "Could not write the file", norv::FilesystemString(out.c_str(), false));
    // Positions hold three floats a vertex, so the cube's 72 floats are shown as 24 vertices
    // beside its 36 indices.
    std::printf("wrote %s, %zu bytes, %zu vertices, %zu indices\n", out.c_str(), bytes.size(),
                mesh.file.positions.count() / 3, mesh.file.indices.count());
    for (const Slice& slice : mesh.slices)
        std::printf("<Shader Name=\"%s\" TrianglesCount=\"%d\" VertexCount=\"%d\">\n", slice.name.c_str(),
                    slice.triangles, slice.vertices);
    return 0;
}

int dump(const std::string& path)
{
    const norv::FilesystemString name(path.c_str(), false);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw norv::GluckBadResource(where, "Could not read the file", name);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto model = norv::lib3d::model::read_model_file(bytes.data(), bytes.size(), name);
    std::printf("Positions %zu\nNormals %zu\nUV0 %zu\nDiffuses %zu\nIndices %zu\n", model.positions.count(),
                model.normals.count(), model.uv0.count(), model.diffuses.count(), model.indices.count());
    const auto sphere = norv::lib3d::model::smallest_enclosing_sphere(model.positions);
    // Without an index block the triangles are counted from the positions, nine floats each: the
    // strip's 72 floats give 24 vertices and 8 triangles.
    std::printf("vertices %zu, triangles %zu, sphere centre %g %g %g radius %.8g\n", model.positions.count() / 3,
                model.indices.count() != 0 ? model.indices.count() / 3 : model.positions.count() / 9,
                static_cast<double>(sphere.centre.x), static_cast<double>(sphere.centre.y),
                static_cast<double>(sphere.centre.z), static_cast<double>(sphere.radius));
    return 0;
}

} // namespace

int model_command(const Arguments& arguments)
{
    // The option is accepted only as the fourth argument, after both paths.
    if (arguments.size() >= 3 && arguments.size() <= 4 && arguments[0] == "make") {
        const bool unindexed = arguments.size() == 4;
        if (unindexed && arguments[3] != "--unindexed")
            usage();
        return make(arguments[1], arguments[2], unindexed);
    }
    if (arguments.size() == 2 && arguments[0] == "dump")
        return dump(arguments[1]);
    usage();
}

} // namespace quobble_tool
