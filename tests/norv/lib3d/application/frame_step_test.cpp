// The frame step's realisation of pending pictures: the budget every pump
// shares, the loading phase that lasting work turns into, with its progress
// and pauses, and the peak of pending work the game reads.

#include <algorithm>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "application_stage.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "norv/lib3d/material/texture_span.h"
#include "norv/lib3d/model/model_in_hardware.h"
#include "norv/lib3d/model/model_stage.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d {
namespace {

using testing_support::Files;
using testing_support::gate;
using testing_support::StagedApplication;
using testing_support::Texts;

Files pictures(int count)
{
    Files files;
    for (int i = 0; i < count; ++i)
        files["p" + std::to_string(i) + ".bmp"] =
            norv::testing_support::bmp_picture(2, 2, [](int, int) { return 0xFF336699u; });
    return files;
}

// Handles on the pictures, each asked for its device texture so that it
// waits for the pumps.
class Pending {
public:
    Pending(StagedApplication& application, int count)
    {
        for (int i = 0; i < count; ++i) {
            handles.push_back(std::make_unique<material::TextureHandle>(
                FilesystemString(("p" + std::to_string(i)).c_str(), true), false));
            TextureSlot slot;
            handles.back()->get_hardware_texture(application.get_hardware(), slot);
        }
    }
    std::vector<std::unique_ptr<material::TextureHandle>> handles;
};

// Frames of the given length until the pumps find nothing pending.
void run_until_realised(StagedApplication& application, int frame_ms = 100)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        application.ticks += frame_ms;
        application.update(frame_ms / 1000.0);
    } while (application.get_peak_pending() != 0);
}

class FrameStepTest : public ::testing::Test {
protected:
    ~FrameStepTest() override { gate().open(); }
};

TEST_F(FrameStepTest, WorkThatEndsBeforeTheThresholdShowsNoLoadingPhase)
{
    StagedApplication application({.files = pictures(3)});
    gate().close();
    Pending pending(application, 3);
    application.update(0.1);
    EXPECT_EQ(application.get_peak_pending(), 3);
    application.ticks += 900;
    application.update(0.1);
    EXPECT_FALSE(application.is_loading());
    gate().open();
    run_until_realised(application, 0);
    EXPECT_TRUE(application.hooks.empty());
    EXPECT_TRUE(application.pauses.empty());
}

TEST_F(FrameStepTest, WorkLastingPastTheThresholdShowsALoadingPhase)
{
    StagedApplication application({.files = pictures(3)});
    gate().close();
    Pending pending(application, 3);
    application.update(0.1);
    application.ticks += 1001;
    application.update(0.1);
    EXPECT_TRUE(application.is_loading());
    EXPECT_EQ(application.hooks, (Texts{"begin", "progress 0.000000"}));
    gate().open();
    run_until_realised(application);
    EXPECT_FALSE(application.is_loading());
    // The last report is the whole, and the phase ends in the same frame.
    ASSERT_GE(application.hooks.size(), 4u);
    EXPECT_EQ(application.hooks[application.hooks.size() - 2], "progress 1.000000");
    EXPECT_EQ(application.hooks.back(), "end");
    for (std::uint32_t pause : application.pauses)
        EXPECT_EQ(pause, 20u);
    EXPECT_EQ(application.pauses.size(), application.hooks.size() - 2);
}

TEST_F(FrameStepTest, ASpentBudgetStillRealisesOneEntryAFrame)
{
    StagedApplication application({.files = pictures(3)});
    gate().close();
    Pending pending(application, 3);
    // Two seconds at every reading: the first load of a frame spends the
    // budget, and the work soon counts as a loading phase. Nothing arrives
    // before the phase has begun, however fast the loader is.
    application.step_per_reading = 2000;
    application.update(0.1);
    application.update(0.1);
    ASSERT_TRUE(application.is_loading());
    gate().open();
    run_until_realised(application);
    // The progress climbs by one entry at a time.
    Texts climb;
    for (const std::string& hook : application.hooks) {
        if (hook.rfind("progress", 0) == 0 && (climb.empty() || climb.back() != hook))
            climb.push_back(hook);
    }
    EXPECT_EQ(climb, (Texts{"progress 0.000000", "progress 0.333333", "progress 0.666667", "progress 1.000000"}));
}

// How many of the entries of Cache pending now are still pending later.
template <class Cache>
std::function<int()> watch()
{
    std::vector<decltype(Cache::get_map()->begin()->second.rep.get())> reps;
    if (Cache::get_map() != nullptr) {
        for (const auto& [key, entry] : *Cache::get_map()) {
            if (!entry.rep->is_realised())
                reps.push_back(entry.rep.get());
        }
    }
    return [reps] {
        int pending = 0;
        for (const auto* rep : reps)
            pending += rep->is_realised() ? 0 : 1;
        return pending;
    };
}

// The seven pumps in the application's order.
const struct {
    const char* name;
    std::function<int()> (*watch)();
} pumps[] = {
    {"simple textures", &watch<material::SimpleRepCache>},
    {"atlases", &watch<material::AtlasRepCache>},
    {"cube textures", &watch<material::ReflectionRepCache>},
    {"models in hardware", &watch<model::HardwareModelCache>},
    {"model data", &watch<model::ModelCache>},
    {"flip-book frame lists", &watch<material::FrameListCache>},
    {"flip-book frames", &watch<material::FrameRepCache>},
};

// Two entries pending in every pump, their files already read, so that each
// load realises its entry.
class EveryPump {
public:
    EveryPump()
    {
        // The flip-book frames wait on a list realised beforehand, which
        // keeps its picture for them.
        lists.emplace_back(material::SequenceKey{FilesystemString("s0", true), 0, 1, 2});
        settle();
        material::pump<material::FrameListCache>(unlimited, 1);
        lists.front().get_rep().take_picture();
        for (const char* name : {"p0", "p1"})
            simple.emplace_back(material::TextureDefinition(FilesystemString(name, true), false));
        for (const char* name : {"a0.atlas", "a1.atlas"})
            atlases.emplace_back(FilesystemString(name, true));
        for (const char* name : {"c0", "c1"})
            cubes.emplace_back(material::TextureDefinition(FilesystemString(name, true), false));
        for (const char* name : {"s1", "s2"})
            lists.emplace_back(material::SequenceKey{FilesystemString(name, true), 0, 1, 2});
        for (const char* name : {"m0.mdl", "m1.mdl"})
            models.emplace_back().acquire(FilesystemString(name, true));
        // A cube picture is asked for at its first load, and read only
        // after it: the loader wakes at once and could otherwise serve it
        // within that load.
        gate().close();
        material::pump<material::ReflectionRepCache>(unlimited, 1);
        gate().open();
        settle();
        material::pump<model::ModelCache>(unlimited, 1);
        for (const char* name : {"d0.mdl", "d1.mdl"})
            model_data.emplace_back().acquire(FilesystemString(name, true));
        settle();
        for (const auto& pump : pumps)
            watches.push_back(pump.watch());
    }
    ~EveryPump() { lists.front().get_rep().give_back_picture(); }
    EveryPump(const EveryPump&) = delete;
    EveryPump& operator=(const EveryPump&) = delete;

    // Per pump, how many of the entries pending at the start still are.
    Texts still_pending() const
    {
        Texts counts;
        for (std::size_t i = 0; i < watches.size(); ++i)
            counts.push_back(pumps[i].name + (" " + std::to_string(watches[i]())));
        return counts;
    }
    static Texts expect(const std::vector<int>& counts)
    {
        Texts named;
        for (std::size_t i = 0; i < counts.size(); ++i)
            named.push_back(pumps[i].name + (" " + std::to_string(counts[i])));
        return named;
    }

    StagedApplication application{{.files = files()}};

private:
    // The loader serves its requests in order: once one made now is done,
    // every earlier one is.
    static void settle()
    {
        const resource::ActiveMultithreadedLoader::Request last(FilesystemString("settle", true));
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!last.is_done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the loader never finishes";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static Files files()
    {
        const auto plain = [](int, int) { return 0xFF336699u; };
        Files files;
        for (const char* name : {"p0.bmp", "p1.bmp", "z.bmp"})
            files[name] = norv::testing_support::bmp_picture(2, 2, plain);
        for (const char* name : {"c0.bmp", "c1.bmp"})
            files[name] = norv::testing_support::bmp_picture(2, 12, plain);
        for (const char* name : {"s0.bmp", "s1.bmp", "s2.bmp"})
            files[name] = norv::testing_support::bmp_picture(4, 2, plain);
        for (const char* name : {"a0.atlas", "a1.atlas"})
            files[name] = "<Atlas TextureSrc='z'><Frame Name='f' Rect='0 0 2 2'/></Atlas>";
        for (const char* name : {"m0.mdl", "m1.mdl", "d0.mdl", "d1.mdl"})
            files[name] = norv::testing_support::shape_file("cube");
        return files;
    }

    static double unlimited() { return 0; }

    std::list<material::RepReference<material::SimpleRepCache>> simple;
    std::list<material::TextureAtlas> atlases;
    std::list<material::RepReference<material::ReflectionRepCache>> cubes;
    std::list<model::ModelHandle> models;
    std::list<model::ModelDataHandle> model_data;
    std::list<material::RepReference<material::FrameListCache>> lists;
    std::vector<std::function<int()>> watches;
};

TEST_F(FrameStepTest, EveryPumpRealisesOneEntryAFrameOnceTheBudgetIsSpentAndThePumpsSpendItInOrder)
{
    // Each reading of the clock moves it on by step_ms. The budget's second,
    // counted from one reading for all seven, lasts for both entries of the
    // first `served` pumps; every later pump still realises its first.
    const struct {
        int step_ms;
        std::size_t served;
    } cases[] = {{2000, 0}, {600, 1}, {300, 2}, {180, 3}, {130, 4}, {105, 5}, {85, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step_ms);
        EveryPump stage;
        ASSERT_EQ(stage.still_pending(), EveryPump::expect({2, 2, 2, 2, 2, 2, 2}));
        stage.application.step_per_reading = c.step_ms;
        stage.application.update(0.1);
        std::vector<int> after_one_frame(7, 1);
        std::fill_n(after_one_frame.begin(), c.served, 0);
        EXPECT_EQ(stage.still_pending(), EveryPump::expect(after_one_frame));
        stage.application.update(0.1);
        EXPECT_EQ(stage.still_pending(), EveryPump::expect({0, 0, 0, 0, 0, 0, 0}));
    }
}

} // namespace
} // namespace norv::lib3d
