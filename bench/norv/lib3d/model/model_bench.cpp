// Reading a large model file from memory with its bounding sphere, as a
// model's load does, and skinning a mesh on the processor, as a skeleton's
// draw does.

#include <cmath>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "norv/animate/soul.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/model/miniball.h"
#include "norv/lib3d/model/model.h"
#include "norv/lib3d/model/model_file.h"
#include "norv/lib3d/node/model_skeleton.h"

namespace {

using norv::SimpleArray;
using norv::lib3d::model::Streams;

// A noisy ball of points, with normals and texture coordinates, indexed.
std::string model_file(std::size_t vertices)
{
    // The fixed seed gives the same file on every run. Positions and normals draw in turn from
    // this one generator, so reordering the draws changes the data.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-1, 1);
    norv::lib3d::model::ModelFile file;
    file.positions = SimpleArray<float>(3 * vertices);
    file.normals = SimpleArray<float>(3 * vertices);
    file.uv0 = SimpleArray<float>(2 * vertices);
    file.indices = SimpleArray<int>(3 * vertices);
    for (std::size_t i = 0; i < 3 * vertices; ++i) {
        file.positions[i] = value(random);
        file.normals[i] = value(random);
        // Triangle t names vertex t at all three corners (indices 6, 7 and 8 are all 2), so there
        // are as many triangles as vertices and no index runs past the last vertex.
        file.indices[i] = static_cast<int>(i / 3);
    }
    for (std::size_t i = 0; i < 2 * vertices; ++i)
        file.uv0[i] = value(random);
    return norv::lib3d::model::write_model_file(file);
}

void LoadModelFile50000Vertices(benchmark::State& state)
{
    const std::string bytes = model_file(50'000);
    const norv::FilesystemString name("bench.mdl", true);
    for (auto _ : state) {
        // The file is parsed afresh in each pass, because the sphere needs its positions; freeing
        // it at the end of the pass is timed as well.
        auto file = norv::lib3d::model::read_model_file(bytes.data(), bytes.size(), name);
        benchmark::DoNotOptimize(norv::lib3d::model::smallest_enclosing_sphere(file.positions));
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(LoadModelFile50000Vertices)->Unit(benchmark::kMillisecond);

void Skin5000VerticesOver30Joints(benchmark::State& state)
{
    const norv::logs::Creator log("bench");
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::hard::Manager::Creator manager;
    norv::lib3d::node::ModelSkeleton skeleton(norv::Atom("skin"), nullptr);
    // A chain of 30 joints, one a unit along x, each turned a little.
    norv::lib3d::node::Joint* last = skeleton.get_joints()[0].get();
    // Starts at 1 because the skeleton already has its joint 0; the 29 added here make 30, the
    // count that the joint indices and the rotation loop below rely on.
    for (int j = 1; j < 30; ++j) {
        last = &skeleton.add_joint(last);
        last->set_position({1, 0, 0});
    }
    norv::lib3d::model::Model model(norv::FilesystemString("bench.mdl", true));
    constexpr std::size_t n = 5000;
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(0, 30);
    // Both ends are included, so 0 to 29 names each joint of the chain and nothing beyond it.
    std::uniform_int_distribution<int> joint(0, 29);
    SimpleArray<float> positions(3 * n);
    for (std::size_t i = 0; i < 3 * n; ++i)
        positions[i] = value(random);
    model.set_float_stream(Streams::positions(), positions);
    // Three weights of 0.25 come to 0.75, which leaves 0.25 of a whole for the fourth joint; it
    // gets an index stream below but no weight stream.
    for (int k = 0; k < 3; ++k) {
        SimpleArray<float> weights(n);
        for (std::size_t i = 0; i < n; ++i)
            weights[i] = 0.25f;
        model.set_float_stream(Streams::weights(k), weights);
    }
    for (int k = 0; k < 4; ++k) {
        SimpleArray<int> joints(n);
        for (std::size_t i = 0; i < n; ++i)
            joints[i] = joint(random);
        model.set_int_stream(Streams::joints(k), joints);
    }
    // Must come before the rotations: the bind pose is the straight chain, and taken later it
    // would already hold the bend that the skinning is meant to apply.
    skeleton.take_bind_pose();
    for (std::size_t j = 1; j < 30; ++j)
        skeleton.get_joints()[j]->set_rotation({0, 0, 0.05f});
    for (auto _ : state) {
        // Nothing turns between passes, so each one repeats the same work; the time covers posing
        // the joints as well as skinning the vertices.
        skeleton.pose();
        benchmark::DoNotOptimize(skeleton.skin(model));
    }
}
BENCHMARK(Skin5000VerticesOver30Joints)->Unit(benchmark::kMicrosecond);

} // namespace
