/*
 * Loads model files held in memory through the background loader and checks the streams, the
 * bounding sphere and the log that result. A test builds its stage first and then acquires a
 * handle, which only queues the file; the streams are filled once the pumps have run. Handles to
 * one name share one model, which lives as long as it has users. Missing and damaged files end as
 * loaded but empty models with a log line, so callers don't need a separate error path.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model_stage.h"
#include "norv/lib3d/model/model.h"

namespace norv::lib3d::model {
namespace {

using testing_support::MaterialStage;
using testing_support::realise_models;
using testing_support::shape_file;

const FilesystemString cube_name("data/models/cube.mdl", true);

// Loads the named model through the pumps; answers the log written meanwhile.
std::string load(ModelDataHandle& handle, const char* name)
{
    // Acquiring happens before the capture starts, so the answer holds just what the pumps print.
    // An empty answer therefore means a load without complaints.
    handle.acquire(FilesystemString(name, true));
    ::testing::internal::CaptureStdout();
    realise_models();
    return ::testing::internal::GetCapturedStdout();
}

// The counts are numbers, not points: 24 vertices give 24 * 3 = 72 for positions and normals and
// 24 * 2 = 48 for texture coordinates, and 12 triangles give 36 indices.
TEST(Model, TheCubeLoadsThroughTheBackgroundLoader)
{
    // Declared before the handle so that it is destroyed after it; the handle must let go of its
    // model while the stage still stands.
    MaterialStage stage{{"data/models/cube.mdl", shape_file("cube")}};
    ModelDataHandle handle;
    EXPECT_EQ(load(handle, "data/models/cube.mdl"), "");
    const Model& model = *handle.get();
    ASSERT_TRUE(model.is_loaded());
    EXPECT_EQ(model.get_float_stream(Streams::positions()).count(), 72u);
    EXPECT_EQ(model.get_float_stream(Streams::normals()).count(), 72u);
    EXPECT_EQ(model.get_float_stream(Streams::uv0()).count(), 48u);
    EXPECT_EQ(model.get_float_stream(Streams::diffuses()).count(), 0u);
    EXPECT_EQ(model.get_int_stream(Streams::indices()).count(), 36u);
    const math::BoundingSphere& sphere = model.get_bounding_sphere();
    EXPECT_NEAR(sphere.centre.x, 0, 1e-6);
    EXPECT_NEAR(sphere.centre.y, 0, 1e-6);
    EXPECT_NEAR(sphere.centre.z, 0, 1e-6);
    EXPECT_NEAR(sphere.radius, 1.7320508, 1e-6);
    // What no file fills is empty, not an error.
    EXPECT_EQ(model.get_float_stream(Streams::weights(0)).count(), 0u);
    EXPECT_EQ(model.get_float_stream(Streams::uv1()).count(), 0u);
    EXPECT_EQ(model.get_int_stream(Streams::joints(3)).count(), 0u);
}

// Follows the use count through acquiring, copying and releasing. The last release drops the model
// together with the cache's map, and a later user starts again with an unloaded one.
TEST(Model, OneFileIsOneModelWhileItHasUsers)
{
    MaterialStage stage{{"data/models/cube.mdl", shape_file("cube")}};
    ModelDataHandle first;
    load(first, "data/models/cube.mdl");
    ModelDataHandle second;
    second.acquire(cube_name);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(first.get_uses(), 2);
    {
        // A copied handle counts as a user of its own, and leaving this block takes that use away
        // again.
        const ModelDataHandle copy(second);
        EXPECT_EQ(first.get_uses(), 3);
    }
    first.release();
    // One user remains, so the map must still exist and the model must keep its data although the
    // handle that first loaded it is gone.
    ASSERT_NE(ModelCache::get_map(), nullptr);
    EXPECT_TRUE(second.get()->is_loaded());
    second.release();
    EXPECT_EQ(ModelCache::get_map(), nullptr);
    // A new user reads the file again.
    second.acquire(cube_name);
    // The earlier contents were not kept: the model is new and stays unloaded until the pumps have
    // run.
    EXPECT_FALSE(second.get()->is_loaded());
    ::testing::internal::CaptureStdout();
    realise_models();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(second.get()->get_float_stream(Streams::positions()).count(), 72u);
}

TEST(Model, AMissingFileIsAnEmptyModelAndALogLine)
{
    MaterialStage stage{};
    ModelDataHandle handle;
    EXPECT_EQ(load(handle, "data/models/none.mdl"), "Model not found: data/models/none.mdl\n");
    const Model& model = *handle.get();
    // A missing file counts as loaded, so code that waits for the model doesn't wait for ever.
    EXPECT_TRUE(model.is_loaded());
    EXPECT_EQ(model.get_float_stream(Streams::positions()).count(), 0u);
    EXPECT_EQ(model.get_int_stream(Streams::indices()).count(), 0u);
    EXPECT_EQ(model.get_bounding_sphere().radius, 0);
    EXPECT_FALSE(std::isnan(model.get_bounding_sphere().radius));
}

// Four kinds of damage: an early end, one byte too many, an index past the vertices, and a
// position count of 8 that doesn't divide by three.
TEST(Model, ADamagedFileIsAnEmptyModelLoggedOnceAndNotRetried)
{
    const std::string cube = shape_file("cube");
    // The cube's last index (at the file's end) set to 24, one past its vertices.
    std::string outside = cube;
    // Writes only the lowest byte of the last four-byte index. That is enough because the cube's
    // indices run from 0 to 23, which leaves the upper bytes zero.
    outside[outside.size() - 4] = 24;
    // A triangle whose Positions block lost its last value.
    const std::string ragged = std::string("\x08\0\0\0", 4) + std::string(32 + 16, '\0');
    // The first 400 bytes still hold all the positions, 4 + 72 * 4 = 292 bytes, so the empty
    // streams checked below show that what was read before the damage is thrown away too.
    MaterialStage stage{{"data/models/cut.mdl", cube.substr(0, 400)},
                        {"data/models/long.mdl", cube + "x"},
                        {"data/models/outside.mdl", outside},
                        {"data/models/ragged.mdl", ragged}};
    for (const char* name :
         {"data/models/cut.mdl", "data/models/long.mdl", "data/models/outside.mdl", "data/models/ragged.mdl"}) {
        ModelDataHandle handle;
        const std::string log = load(handle, name);
        EXPECT_NE(log.find(name), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        const Model& model = *handle.get();
        EXPECT_TRUE(model.is_loaded());
        for (const Atom& stream : {Streams::positions(), Streams::normals(), Streams::uv0(), Streams::diffuses()})
            EXPECT_EQ(model.get_float_stream(stream).count(), 0u);
        EXPECT_EQ(model.get_int_stream(Streams::indices()).count(), 0u);
        EXPECT_EQ(model.get_bounding_sphere().radius, 0);
        // With nothing pending, the file is not tried again on later pumps.
        EXPECT_EQ(realise_pending(), 0);
    }
}

// A file of no bytes lacks even its first count and is logged. Twenty zero bytes are a valid model
// without vertices, so that one loads silently, with radius 0.
TEST(Model, ATruncatedWordCountLoadsEmptyToo)
{
    MaterialStage stage{{"data/models/empty.mdl", ""}, {"data/models/zero.mdl", std::string(20, '\0')}};
    ModelDataHandle empty;
    EXPECT_NE(load(empty, "data/models/empty.mdl"), "");
    ModelDataHandle zero;
    EXPECT_EQ(load(zero, "data/models/zero.mdl"), "");
    EXPECT_TRUE(zero.get()->is_loaded());
    EXPECT_EQ(zero.get()->get_bounding_sphere().radius, 0);
}

TEST(Model, StreamsCanBeSetAndReplaced)
{
    MaterialStage stage{};
    // Made directly, without handle, cache or pumps: streams set in code need no file behind them.
    Model model(FilesystemString("data/models/set.mdl", true));
    model.set_float_stream(Streams::weights(0), testing_support::values<float>({1, 0.5f}));
    model.set_int_stream(Streams::joints(0), testing_support::values<int>({3}));
    EXPECT_EQ(model.get_float_stream(Streams::weights(0)).count(), 2u);
    EXPECT_EQ(model.get_float_stream(Streams::weights(0))[1], 0.5f);
    // Sets a stream to what its own getter answers. The setter must not clear the old values
    // before it has taken the new ones, or the check that follows would fail.
    model.set_float_stream(Streams::weights(0), model.get_float_stream(Streams::weights(0)));
    EXPECT_EQ(model.get_float_stream(Streams::weights(0))[0], 1.0f);
    EXPECT_EQ(model.get_int_stream(Streams::joints(0))[0], 3);
}

} // namespace
} // namespace norv::lib3d::model
