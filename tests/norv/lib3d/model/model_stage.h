#pragma once
// What the model tests stand on: the material stage (log, souls, loader over
// files held in memory, one recording device) and model files made from
// text by the tool's mesh maker.

#include <sstream>
#include <string>

#include "model_make.h"
#include "norv/lib3d/material/material_stage.h"
#include "norv/lib3d/model/model_file.h"
#include "norv/lib3d/model/realisation.h"

namespace norv::testing_support {

inline std::string shape_file(const char* shape)
{
    quobble_tool::Mesh mesh;
    EXPECT_TRUE(quobble_tool::make_shape(shape, mesh));
    return lib3d::model::write_model_file(mesh.file);
}

inline std::string obj_file(const std::string& obj, bool unindexed = false)
{
    std::istringstream in(obj);
    quobble_tool::Mesh mesh = quobble_tool::read_obj(in);
    if (unindexed)
        quobble_tool::unindex(mesh);
    return lib3d::model::write_model_file(mesh.file);
}

template <class T>
SimpleArray<T> values(std::initializer_list<T> list)
{
    SimpleArray<T> result(list.size());
    std::size_t i = 0;
    for (T value : list)
        result[i++] = value;
    return result;
}

// A "Shader" element of a material list with its slice counts.
inline std::string shader(int triangles, int vertices, const std::string& material = "")
{
    return "<Shader TrianglesCount=\"" + std::to_string(triangles) + "\" VertexCount=\"" +
           std::to_string(vertices) + "\">" + material + "</Shader>";
}

// An ".anim" document of one channel of the value kind ("double",
// "MathVector3f") on the target path, with its keys.
inline std::string animation(const char* kind, const char* target, const char* param, const std::string& keys)
{
    return std::string("<Animation><") + kind + "><PrimitiveAnimation Target=\"" + target + "\" Param=\"" + param +
           "\"><Envelope><Keys>" + keys + "</Keys></Envelope></PrimitiveAnimation></" + kind + "></Animation>";
}

// Runs both model pumps until nothing is pending.
inline void realise_models()
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (lib3d::model::realise_pending() != 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace norv::testing_support
