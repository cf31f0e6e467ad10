// The module player: timing, pitch, row effects and song position with the
// numbers the player is built to, the song's length against the reference
// players, and the data source that wraps it.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xmp.h>

#include "norv/noise/data_source.h"
#include "norv/noise/sound_content.h"
#include "xm_modules.h"

namespace norv::noise::xm::testing {
namespace {

// Gives the tests that play a module directly their generated modules. googletest builds a new
// fixture for each test, so no playing position carries over from one to the next.
class XmPlayerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
    // without its modules.
    void SetUp() override { ASSERT_TRUE(modules.generated()); }

    // Uses EXPECT because ASSERT returns without a value, which a function that returns a pointer
    // can't do. The failure is recorded and the test goes on with the module it got.
    std::unique_ptr<Module> loaded(const std::string& name)
    {
        auto module = load(modules.bytes(name));
        EXPECT_TRUE(module->is_loaded()) << name;
        return module;
    }

    GeneratedModules modules;
};

// At 22050 frames a second a tick lasts 22050 x 2.5 / 125 = 441 frames, and six ticks make 2646.
TEST_F(XmPlayerTest, SpeedSixAtTempo125MakesRowsOf2646Frames)
{
    const auto module = loaded("volume_slide");
    EXPECT_EQ(module->speed(), 6);
    EXPECT_EQ(module->tempo(), 125);
    EXPECT_EQ(render(*module, 1).size(), 2u);
    EXPECT_EQ(module->frames_per_tick(), 441);
    // Together with the frame already rendered this completes row 0. The player moves to the next
    // row only when a further frame is asked for, so the row is still 0 here.
    render(*module, 2645);
    EXPECT_EQ(module->row(), 0);
    render(*module, 1);
    EXPECT_EQ(module->row(), 1);
}

TEST_F(XmPlayerTest, TheSpeedAndTempoEffectSetThem)
{
    const auto module = loaded("tempo");
    render(*module, 1);
    EXPECT_EQ(module->tempo(), 32);
    // The getter gives the whole part only, 1722.
    EXPECT_EQ(module->frames_per_tick(), 22050 * 5 / 64);
    EXPECT_EQ(module->speed(), 6);
    // Six ticks of 1722.65625 frames, the fractions carried.
    render(*module, 10335 - 1);
    // Ticks cut to 1722 frames would end the row after 10332. With the fractions carried the six
    // ticks sum to 10335.9375, so frame 10335 still belongs to row 0 and the next one starts row
    // 1.
    EXPECT_EQ(module->row(), 0);
    render(*module, 1);
    EXPECT_EQ(module->row(), 1);
    // The two values lie on either side of the effect's limit: 32 is the smallest that sets the
    // tempo, 31 the largest that sets the speed.
    EXPECT_EQ(module->speed(), 31);
}

// Steps count 1/1024 samples per output frame. Note 49 plays a sample at 8363 Hz, and 8363 x 1024
// / 22050 = 388.4 is cut to 388.
TEST_F(XmPlayerTest, Note49PlaysAtStep388InBothPeriodModes)
{
    for (const char* name : {"sine_linear", "sine_amiga"}) {
        const auto module = loaded(name);
        render(*module, 1);
        EXPECT_EQ(module->channel(0).step, 388) << name;
    }
}

TEST_F(XmPlayerTest, ASineOf440HzPlaysAt440And880Hz)
{
    for (const char* name : {"sine_linear", "sine_amiga"}) {
        const auto module = loaded(name);
        const int row = 6 * 441;
        const auto low = render(*module, 16 * row);
        // Goes on where the first 16 rows stopped, so the order of the two calls decides which
        // half is the low one.
        const auto high = render(*module, 16 * row);
        // The whole-number step alone puts the pitch about 0.1 % too low; the tolerance of 0.5 %
        // leaves room for that but not for a step wrong by a semitone.
        EXPECT_NEAR(frequency(low, 22050), 440.0, 440 * 0.005) << name;
        EXPECT_NEAR(frequency(high, 22050), 880.0, 880 * 0.005) << name;
    }
}

TEST_F(XmPlayerTest, AVolumeSlideLowersTheVolumeFromTheSecondTick)
{
    const auto module = loaded("volume_slide");
    std::vector<int> volumes;
    for (int tick = 0; tick < 6; ++tick) {
        render(*module, 441);
        volumes.push_back(module->channel(0).volume);
    }
    // The slide takes 15 a tick and leaves the first tick alone. The last one would give 4 - 15 =
    // -11 and stops at 0.
    EXPECT_EQ(volumes, (std::vector<int>{64, 49, 34, 19, 4, 0}));
}

// One row of the effect table: play the module for the given ticks from its start, then compare
// one field of the player's state.
struct EffectCase {
    const char* module;
    int ticks;
    std::int64_t (*field)(const Module&);
    std::int64_t expected;
};

// These readers give channel fields and module fields the same function type, so that one table
// can hold both.
std::int64_t period(const Module& m) { return m.channel(0).period; }
std::int64_t volume(const Module& m) { return m.channel(0).volume; }
std::int64_t position(const Module& m) { return m.channel(0).position; }
std::int64_t right_gain(const Module& m) { return m.channel(0).right_gain; }
std::int64_t row(const Module& m) { return m.row(); }
std::int64_t global_volume(const Module& m) { return m.global_volume(); }

// Frames of one tick at step 388, in 1/1024 samples.
constexpr std::int64_t tick_advance = 441 * 388;

// Values are those at the end of the last tick rendered, before the next tick's effects. Where an
// effect sets in on a certain tick, two cases enclose it: the note cut still has volume 64 after
// two ticks and 0 after three. The retrigger is back at one tick's advance after four, so it
// restarted on the fourth.
const EffectCase effect_cases[] = {
    // Period slides of 4 x 16 start on the row's second tick.
    {"porta_up", 6, period, 4608 - 5 * 64},
    {"porta_down", 6, period, 4608 + 5 * 64},
    {"fine_porta_up", 6, period, 4608 - 16},
    {"fine_porta_down", 6, period, 4608 + 16},
    // Tone portamento moves 64 a tick from 4608 towards note 61's 3840,
    // from the row's first tick.
    {"tone_porta", 6 + 6, period, 4608 - 6 * 64},
    {"sample_offset", 1, position, 512 * 1024 + tick_advance},
    {"note_cut", 2, volume, 64},
    {"note_cut", 3, volume, 0},
    // The delayed note starts on the row's fourth tick.
    {"note_delay", 3, position, 0},
    {"note_delay", 4, position, tick_advance},
    {"retrigger", 3, position, 3 * tick_advance},
    {"retrigger", 4, position, tick_advance},
    {"fine_volume_down", 1, volume, 60},
    {"set_volume", 1, volume, 32},
    {"set_panning", 1, right_gain, 0},
    {"global_volume", 1, global_volume, 32},
    // Two more repetitions of the row's six ticks.
    {"pattern_delay", 18, row, 0},
    {"pattern_delay", 19, row, 1},
    // The vibrato adds 8 x wave / 127 to the period on every tick.
    {"vibrato", 2, period, 4608 + 8 * 49 / 127},
};

class XmEffectTest : public ::testing::TestWithParam<EffectCase> {
protected:
    void SetUp() override { ASSERT_TRUE(modules.generated()); }
    GeneratedModules modules;
};

TEST_P(XmEffectTest, ChangesTheChannelOnItsTick)
{
    const auto module = load(modules.bytes(GetParam().module));
    ASSERT_TRUE(module->is_loaded());
    // 441 frames are one tick only at tempo 125, so a module in the table must keep that tempo.
    render(*module, GetParam().ticks * 441);
    EXPECT_EQ(GetParam().field(*module), GetParam().expected);
}

// The tick count is part of the name because some modules appear twice and googletest needs unique
// names, as in note_cut_after_2_ticks.
INSTANTIATE_TEST_SUITE_P(Effects, XmEffectTest, ::testing::ValuesIn(effect_cases), [](const auto& info) {
    return std::string(info.param.module) + "_after_" + std::to_string(info.param.ticks) + "_ticks";
});

TEST_F(XmPlayerTest, KeyOffWithoutAnEnvelopeSilencesFromTheRowsFirstTick)
{
    const auto module = loaded("key_off");
    const auto before = render(*module, 2 * 2646);
    const auto after = render(*module, 2646);
    // The last 882 values are the 441 stereo frames of the tick just before the key-off. They must
    // still sound, or the silence after them would prove nothing.
    EXPECT_TRUE(std::any_of(before.end() - 882, before.end(), [](std::int16_t v) { return v != 0; }));
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](std::int16_t v) { return v == 0; }));
}

TEST_F(XmPlayerTest, APositionJumpContinuesAtRow0OfItsEntry)
{
    const auto module = loaded("jump");
    // The jump stands on row 10 and lets that row play out: after 11 full rows the position is
    // unchanged, and the next frame belongs to entry 5.
    render(*module, 11 * 2646);
    EXPECT_EQ(module->order_position(), 0);
    render(*module, 1);
    EXPECT_EQ(module->order_position(), 5);
    EXPECT_EQ(module->row(), 0);
}

TEST_F(XmPlayerTest, APatternBreakContinuesAtItsRowOfTheNextEntry)
{
    const auto module = loaded("break");
    // The extra frame is what starts the row after the break; without it the player would still
    // stand on the fourth row.
    render(*module, 4 * 2646 + 1);
    EXPECT_EQ(module->order_position(), 1);
    EXPECT_EQ(module->row(), 12);
}

TEST_F(XmPlayerTest, TheVolumeEnvelopeSustainsAndFadesAfterKeyOff)
{
    const auto module = loaded("envelope");
    std::vector<int> volumes;
    // Eight rows of six ticks reach the key-off, and 40 more give the fade time to arrive at 0.
    for (int tick = 0; tick < 8 * 6 + 40; ++tick) {
        render(*module, 441);
        volumes.push_back(module->channel(0).output_volume);
    }
    EXPECT_EQ(volumes[0], 64);
    // The index is the tick, which is also the envelope's x as long as nothing holds it. The
    // output volume includes the envelope, unlike the channel's own volume.
    EXPECT_EQ(volumes[10], 32);
    // Held at the sustain point (x 20, y 48) until key-off at tick 48.
    EXPECT_EQ(volumes[20], 48);
    EXPECT_EQ(volumes[47], 48);
    // Then on towards the last point while the fade takes 4096 a tick.
    EXPECT_LT(volumes[52], 48);
    EXPECT_EQ(volumes.back(), 0);
}

// Tick by tick across five passes of the loop: the loop's end point is where
// the envelope starts the loop again, so its own value never sounds.
TEST_F(XmPlayerTest, ALoopingVolumeEnvelopeGivesTheReferencesVolumes)
{
    constexpr int ticks = 60;
    const std::string bytes = modules.bytes("envelope_loop");
    const auto module = load(bytes);
    std::vector<int> volumes;
    for (int tick = 0; tick < ticks; ++tick) {
        // One tick of this player, to pair with one xmp_play_frame below, which also advances
        // libxmp by a single tick.
        render(*module, 441);
        volumes.push_back(module->channel(0).output_volume);
    }

    xmp_context context = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
    ASSERT_EQ(xmp_start_player(context, 22050, 0), 0);
    std::vector<int> reference;
    for (int tick = 0; tick < ticks; ++tick) {
        xmp_play_frame(context);
        xmp_frame_info info;
        xmp_get_frame_info(context, &info);
        reference.push_back(info.channel_info[0].volume);
    }
    // The player has to end before its module is released, and the module before the context is
    // freed.
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
    EXPECT_EQ(volumes, reference);
}

TEST_F(XmPlayerTest, SamplesEndOrLoopAsTheirType)
{
    const auto module = loaded("loops");
    render(*module, 2 * 441);
    // Without a loop the sample ends at loop start + loop length.
    EXPECT_EQ(module->channel(0).end, 0);
    const Channel& forward = module->channel(1);
    // The end is loop start 100 plus loop length 50, in 1/1024 samples. It stays set, while the
    // channel above has its end cleared once the sample is over.
    EXPECT_EQ(forward.end, 150 * 1024);
    EXPECT_GE(forward.position, 100 * 1024);
    const Channel& ping_pong = module->channel(2);
    EXPECT_GE(ping_pong.position, 100 * 1024);
    EXPECT_LT(ping_pong.position, 150 * 1024);
    bool backwards = false;
    // A ping-pong loop runs backwards with a negative step. One look could fall on a forward leg,
    // so the direction is read after each of 20 short stretches.
    for (int i = 0; i < 20; ++i) {
        render(*module, 17);
        backwards = backwards || module->channel(2).step < 0;
        EXPECT_GE(module->channel(2).position, 100 * 1024);
    }
    EXPECT_TRUE(backwards);
}

TEST_F(XmPlayerTest, LoudChannelsSaturateInsteadOfWrapping)
{
    const auto module = loaded("loud");
    const auto out = render(*module, 2646);
    int peak = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) {
        // A sum past 32767 that wrapped to 16 bits would turn negative, 32768 into -32768, so a
        // negative value gives the wrap away. Only one side of each stereo pair is looked at.
        ASSERT_GE(out[i], 0) << i;
        peak = std::max<int>(peak, out[i]);
    }
    EXPECT_EQ(peak, 32767);
}

TEST_F(XmPlayerTest, TheGlobalVolumeSlideStaysInItsRange)
{
    const auto module = loaded("global_slide");
    int highest = 0;
    for (int tick = 0; tick < 4 * 6; ++tick) {
        render(*module, 441);
        // Read after each tick, so that a value above 128 would be noticed even if a later tick
        // brought it back.
        highest = std::max(highest, module->global_volume());
    }
    EXPECT_EQ(highest, 128);
    // The rows that follow slide down, and the volume has to stop at 0.
    render(*module, 8 * 2646);
    EXPECT_EQ(module->global_volume(), 0);
}

TEST_F(XmPlayerTest, APatternBreakOnTheLastEntryEndsTheSong)
{
    const auto module = loaded("last_break");
    EXPECT_EQ(module->song().song_length, 256);
    // The first entry plays both rows, every later one its row 1 only.
    EXPECT_EQ(song_frames(*module), (2 + 255) * 2646L);
}

TEST_F(XmPlayerTest, TheSongLastsAsLongAsTheReferencesSay)
{
    const std::string bytes = modules.bytes("standard_song");
    const auto module = load(bytes);
    const long frames = song_frames(*module);
    xmp_context context = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    // The duration is in milliseconds, hence 22.05 frames for each below; the tolerance of 441
    // frames is one tick, or 20 ms.
    const double reference_ms = info.seq_data[0].duration;
    xmp_release_module(context);
    xmp_free_context(context);
    EXPECT_NEAR(frames, reference_ms * 22.05, 441) << reference_ms;

    // The second reference is a command-line program. Where it gives no output, the test ends with
    // the libxmp comparison alone.
    const std::string openmpt = output_of("openmpt123 --info '" + modules.path("standard_song") + "' 2>/dev/null");
    if (openmpt.empty())
        return;
    int minutes = 0;
    double seconds = 0;
    // A duration of 1:02.5 gives 62.5 seconds, or 1378125 frames.
    ASSERT_EQ(std::sscanf(info_field(openmpt, "Duration").c_str(), "%d:%lf", &minutes, &seconds), 2);
    EXPECT_NEAR(frames, (minutes * 60 + seconds) * 22050, 441);
}

TEST_F(XmPlayerTest, TheSongStartsAgainAtItsRestartPosition)
{
    const auto module = loaded("jump");
    // Rows 0 to 10 of entry 0, then entries 5 and 6.
    EXPECT_EQ(song_frames(*module), (11 + 2 * 16) * 2646L);
    // The second pass begins at entry 5 instead of entry 0, so it lasts 32 rows where the first
    // lasted 43.
    module->restart();
    EXPECT_EQ(song_frames(*module), 2 * 16 * 2646L);
}

// Serves files from memory by path and counts how often each is opened, so these tests run the
// factory and the override lookup without sound files on disk.
class XmDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(modules.generated()); }
    GeneratedModules modules;
    testing_support::SoundContent content;
};

TEST_F(XmDataSourceTest, TheFactoryOpensAModuleAndLoopsIt)
{
    content.files["data/music/x.xm"] = modules.bytes("sine_linear");
    const auto source = create_data_source(FilesystemString("data/music/x", true));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_frequency(), 22050);
    // A length of 0 is reported although one pass has 84672 frames, so callers can't take the end
    // from here.
    EXPECT_EQ(source->get_length(), 0);
    EXPECT_TRUE(source->supports(speaker::left));
    EXPECT_TRUE(source->supports(speaker::right));
    const long length = 32 * 2646;
    long total = 0;
    // A window of 0 marks the end of a pass. The next skip starts the song over, which is why it
    // gets its full 441 frames.
    for (int window; (window = source->skip(10000)) > 0;)
        total += window;
    EXPECT_EQ(total, length);
    EXPECT_EQ(source->skip(441), 441);
    std::vector<std::int16_t> left(441);
    std::vector<std::int16_t> right(441);
    // Both sides are decoded from the window the last skip opened; decoding one doesn't use it up
    // for the other.
    source->decode(speaker::left, left.data(), 2, 16);
    source->decode(speaker::right, right.data(), 2, 16);
    // Centre panning gives the right side 128/255 of the gain, the left 127/255.
    EXPECT_EQ(left[1], 609);
    EXPECT_EQ(right[1], 614);
}

TEST_F(XmDataSourceTest, AnEmptyWindowDecodesToNothing)
{
    content.files["data/music/x.xm"] = modules.bytes("sine_linear");
    const auto source = create_data_source(FilesystemString("data/music/x", true));
    ASSERT_NE(source, nullptr);
    std::vector<std::int16_t> out(4, 7);
    // No skip has opened a window yet, so nothing may be written; the sevens would show it. The
    // same holds after a skip of 0.
    source->decode(speaker::left, out.data(), 2, 16);
    EXPECT_EQ(source->skip(0), 0);
    source->decode(speaker::right, out.data(), 2, 16);
    EXPECT_EQ(out, std::vector<std::int16_t>(4, 7));
    source->rewind();
    EXPECT_EQ(source->skip(3), 3);
}

TEST_F(XmDataSourceTest, ABrokenModuleGivesNoSource)
{
    // The file is found but ends after 600 bytes, so the null comes from the failed load and not
    // from a missing file.
    content.files["data/music/x.xm"] = modules.bytes("break").substr(0, 600);
    EXPECT_EQ(create_data_source(FilesystemString("data/music/x", true)), nullptr);
}

TEST_F(XmDataSourceTest, AnOverrideFileReplacesAnEightBitSample)
{
    content.files["data/music/x.xm"] = modules.bytes("override");
    // The override's path is made from the instrument and sample names, Piano and C4, in lower
    // case and joined by an underscore.
    content.files["samples/piano_c4.wav"] =
        testing_support::Wav().data(testing_support::samples16({1000, -2000, 3000})).bytes();
    resource::MemoryResource stream(
        std::vector<char>(content.files["data/music/x.xm"].begin(), content.files["data/music/x.xm"].end()));
    const Module module(stream, 22050);
    ASSERT_TRUE(module.is_loaded());
    const Sample& sample = module.song().instruments.at(0).samples.at(0);
    EXPECT_EQ(sample.instrument_name, "Piano");
    EXPECT_EQ(sample.name, "C4");
    EXPECT_TRUE(sample.type & sample_type::sixteen_bit);
    // Length and loop stay those of the module's sample although the override has only three
    // values; the rest is filled with zeros. The data holds one value more than the length.
    EXPECT_EQ(sample.length, 100);
    EXPECT_EQ(sample.loop_start, 20);
    EXPECT_EQ(sample.loop_length, 40);
    ASSERT_EQ(sample.data.size(), 101u);
    EXPECT_EQ(sample.data[0], 1000);
    EXPECT_EQ(sample.data[2], 3000);
    EXPECT_EQ(sample.data[3], 0);
    EXPECT_EQ(content.opened["samples/piano_c4.wav"], 1);
}

// A module that overrides its own sample loads once as the override and
// looks for no overrides of its own there.
TEST_F(XmDataSourceTest, AModuleAsItsOwnOverrideLoadsOnce)
{
    content.files["data/music/x.xm"] = modules.bytes("override");
    content.files["samples/piano_c4.xm"] = modules.bytes("override");
    const auto source = create_data_source(FilesystemString("data/music/x", true));
    ASSERT_NE(source, nullptr);
    // Both files hold the same module with the same sample names. Looking for overrides inside the
    // override would open samples/piano_c4.xm again, and again from there.
    EXPECT_EQ(content.opened["data/music/x.xm"], 1);
    EXPECT_EQ(content.opened["samples/piano_c4.xm"], 1);
    EXPECT_GT(source->skip(441), 0);
}

} // namespace
} // namespace norv::noise::xm::testing
