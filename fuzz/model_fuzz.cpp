// Reads any bytes as a model file and, when they read, finds the sphere
// around the positions, as loading a model does.

#include <cstddef>
#include <cstdint>

#include "norv/core/gluck.h"
#include "norv/lib3d/model/miniball.h"
#include "norv/lib3d/model/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const norv::FilesystemString name("fuzz.mdl", true);
    try {
        const auto file = norv::lib3d::model::read_model_file(reinterpret_cast<const char*>(data), size, name);
        norv::lib3d::model::smallest_enclosing_sphere(file.positions);
    } catch (const norv::GluckBadResource&) {
    }
    return 0;
}
