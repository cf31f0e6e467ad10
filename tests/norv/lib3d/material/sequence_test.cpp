/*
 * Checks flip-books: how frame times add up, how the clock moves for each loop type, how sequences
 * follow one another, and which picture or strip a frame shows. Sequences are loaded from XML into
 * a TextureSequences, then driven by life() or by setting the Frame and Percent attributes. Tests
 * of timing and naming use a stage without files and never run the pump. Those that look at pixels
 * supply the strip picture and must call realise() before asking for a texture.
 */
#include "norv/lib3d/material/texture_sequences.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d::material {
namespace {

using testing_support::load_xml;
using testing_support::MaterialStage;

// Eight frames side by side, each filled with its own number.
const std::string strip = testing_support::bmp_picture(64, 4, [](int x, int) { return 0xFF000000u | x / 8; });

// The record gives frame 2 a length of 1.0 in place of 0.3, so the frames start at 0, 0.3, 0.6 and
// 1.6 and the total is 1.9.
TEST(SequenceTiming, takes_frame_records_in_place_of_the_frame_time)
{
    MaterialStage stage({});
    TextureSequences sequences(Atom("s"));
    ASSERT_TRUE(load_xml("<S Start=\"walk\"><Sequence Name=\"walk\" FrameStart=\"0\" FrameEnd=\"3\" FrameTime=\"0.3\">"
                         "<Frame Index=\"2\" Time=\"1.0\"/></Sequence></S>",
                         sequences, "S"));
    const SequenceTiming& timing = sequences.get_current()->get_timing();
    ASSERT_EQ(timing.get_count(), 4);
    EXPECT_DOUBLE_EQ(timing.get_frame_value(1), 0.3);
    EXPECT_DOUBLE_EQ(timing.get_frame_value(3), 1.6);
    EXPECT_DOUBLE_EQ(timing.get_total(), 1.9);
    // The index one past the last frame is allowed and gives the total, so the end of a frame can
    // be read as the start of the next.
    EXPECT_DOUBLE_EQ(timing.get_frame_value(4), 1.9);
    // 1.0 lies between 0.6 and 1.6, hence frame 2. Times outside the range are held to the first
    // or last frame, and not a number gives the last one, so the result is a valid index in these
    // cases.
    EXPECT_EQ(timing.frame_at(1.0), 2);
    EXPECT_EQ(timing.frame_at(2.5), 3);
    EXPECT_EQ(timing.frame_at(-1), 0);
    EXPECT_EQ(timing.frame_at(std::nan("")), 3);
}

// One row of the clock table: the loop type and lengths, the clock before the step, the step dt,
// and the clock expected after it.
struct Step {
    const char* name;
    int loop_type;
    double total;
    double delay;
    double time;
    int direction;
    double dt;
    double expected_time;
    int expected_direction;
};

class SequenceClockStep : public testing::TestWithParam<Step> {};

TEST_P(SequenceClockStep, moves_the_time_as_the_loop_type_says)
{
    const Step& s = GetParam();
    SequenceClock clock{s.time, s.direction};
    clock.step(s.loop_type, s.total, s.delay, s.dt);
    // Compared with a tolerance because the sums of decimal fractions are not exact in binary.
    EXPECT_NEAR(clock.time, s.expected_time, 1e-6);
    EXPECT_EQ(clock.direction, s.expected_direction);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceClockStep,
    testing::Values(Step{"forward_wraps_after_the_delay", loop_forward, 1.2, 0.3, 1.4, 1, 0.2, 0.1, 1},
                    Step{"forward_inside", loop_forward, 1.2, 0.3, 0.4, 1, 0.2, 0.6, 1},
                    Step{"pingpong_turns_at_the_end", loop_pingpong, 1, 0, 0.9, 1, 0.3, 0.8, -1},
                    Step{"pingpong_turns_at_the_start", loop_pingpong, 1, 0, 0.1, -1, 0.3, 0.2, 1},
                    Step{"backward_wraps_below_the_delay", loop_backward, 1, 0.5, 0.2, 1, 0.8, 0.9, 1},
                    Step{"backward_waits_in_the_delay", loop_backward, 1, 0.5, 0.2, 1, 0.6, -0.4, 1},
                    Step{"none_grows", loop_none, 1, 0, 5, 1, 0.5, 5.5, 1},
                    Step{"no_length_holds_forward", loop_forward, 0, 0, 0, 1, 0.5, 0, 1},
                    Step{"no_length_holds_pingpong", loop_pingpong, 0, 0, 0, 1, 0.5, 0, 1},
                    Step{"no_length_holds_backward", loop_backward, 0, 0, 0, 1, 0.5, 0, 1}),
    [](const testing::TestParamInfo<Step>& info) { return std::string(info.param.name); });

TEST(TextureSequences, all_zero_frame_times_never_make_the_time_no_number)
{
    MaterialStage stage({});
    TextureSequences sequences(Atom("s"));
    // Three frames of time 0 make the total 0, so a wrap by division would have nothing to divide
    // by; the time must remain a number and the frame 0.
    ASSERT_TRUE(load_xml("<S Start=\"a\"><Sequence Name=\"a\" Image=\"f\" FrameEnd=\"2\" FrameTime=\"0\" "
                         "LoopType=\"FORWARD\"/></S>",
                         sequences, "S"));
    sequences.life(0.1);
    EXPECT_FALSE(std::isnan(sequences.get_time()));
    EXPECT_EQ(sequences.get_current_frame(), 0);
}

TEST(Sequence, names_its_pictures_with_padded_numbers_in_either_direction)
{
    MaterialStage stage({});
    TextureSequences sequences(Atom("s"));
    // Sequence "a" pads its numbers to three digits. Sequence "b" has no such length and counts
    // down, from 5 to 2. Its FramesInFile and AllInOne are accepted but change neither the names
    // nor the number of frames.
    ASSERT_TRUE(load_xml("<S Start=\"b\"><Sequence Name=\"a\" Image=\"data/walk\" ImageIndexLength=\"3\" "
                         "FrameStart=\"1\" FrameEnd=\"3\"/><Sequence Name=\"b\" Image=\"data/run\" FrameStart=\"5\" "
                         "FrameEnd=\"2\" FramesInFile=\"9\" AllInOne=\"whatever\"/></S>",
                         sequences, "S"));
    const auto names = [](const SequenceBase& base) {
        // The cast is valid because both elements in the document are Sequence; a SpanSequence
        // must not be passed here.
        const auto& sequence = static_cast<const Sequence&>(base);
        std::vector<std::string> names;
        for (int i = 0; i < sequence.get_frame_count(); ++i)
            names.emplace_back(sequence.get_texture(i).get_key().image.get_text().data());
        return names;
    };
    // The list keeps the order of the document, so the first one is "a", although Start makes "b"
    // the current one.
    EXPECT_EQ(names(*sequences.get_sequences().front()),
              (std::vector<std::string>{"data/walk001", "data/walk002", "data/walk003"}));
    EXPECT_EQ(names(*sequences.get_current()), (std::vector<std::string>{"data/run5", "data/run4", "data/run3",
                                                                         "data/run2"}));
    // A copy makes its textures again and keeps the current sequence.
    const TextureSequences copy(sequences);
    EXPECT_EQ(names(*copy.get_current()), names(*sequences.get_current()));
}

TEST(TextureSequences, plays_sequences_by_name_and_moves_on_after_one_without_loop)
{
    MaterialStage stage({});
    TextureSequences sequences(Atom("s"));
    ASSERT_TRUE(load_xml("<S Start=\"a\"><Sequence Name=\"a\" FrameEnd=\"3\"/><Sequence Name=\"b\" "
                         "FrameEnd=\"1\"/></S>",
                         sequences, "S"));
    // An unknown name returns false and leaves the current sequence playing.
    EXPECT_FALSE(sequences.play_sequence(Atom("missing")));
    EXPECT_EQ(sequences.get_current()->get_name(), Atom("a"));
    static const Atom frame("Frame");
    sequences.change_attribute(frame, 2.7);
    // Frame 2.7 loses its fraction and the time is set to the start of frame 2. No FrameTime is
    // given, and 0.6 for two frames shows a default of 0.3.
    EXPECT_DOUBLE_EQ(sequences.get_time(), 0.6);
    EXPECT_EQ(sequences.get_current_frame(), 2);
    static const Atom percent("Percent");
    sequences.change_attribute(percent, 0.5);
    // Four frames of 0.3 last 1.2, and half of that is 0.6.
    EXPECT_DOUBLE_EQ(sequences.get_time(), 0.6);
    // A command that names a sequence plays it from time 0.
    EXPECT_TRUE(sequences.execute(Atom("b")));
    EXPECT_EQ(sequences.get_time(), 0);
    EXPECT_FALSE(sequences.change_attribute(Atom("Speed"), 1.0));
}

TEST(TextureSequences, without_loop_moves_to_the_next_sequence_after_the_end)
{
    MaterialStage stage({});
    TextureSequences sequences(Atom("s"));
    ASSERT_TRUE(load_xml("<S Start=\"b\"><Sequence Name=\"a\" Image=\"x\" FrameEnd=\"1\"/><Sequence Name=\"b\" "
                         "Image=\"x\" FrameEnd=\"1\"/></S>",
                         sequences, "S"));
    // Two frames of 0.3 end at 0.6, so 0.7 is past the end. "b" is the last in the document, and
    // the next after it is the first, "a". The new sequence starts at 0; the 0.1 left over is not
    // carried into it.
    sequences.life(0.7);
    EXPECT_EQ(sequences.get_current()->get_name(), Atom("a"));
    EXPECT_EQ(sequences.get_time(), 0);
    // A negative step takes the time from 0 to before the start, where is_finished() is expected
    // to hold.
    sequences.life(-0.1);
    EXPECT_TRUE(sequences.is_finished());
}

TEST(SpanSequence, runs_over_the_frames_asked_for_in_either_direction)
{
    MaterialStage stage({{"data/strip.bmp", strip}});
    TextureSequences sequences(Atom("s"));
    // Frames 6 down to 4 make three, shown as 6, 5, 4. Frame 1 is counted within that run, not in
    // the file, so it shows strip 5, whose pixels hold 5.
    ASSERT_TRUE(load_xml("<S Start=\"a\" Manual=\"true\"><SpanSequence Name=\"a\" Image=\"data/strip\" "
                         "FramesInFile=\"8\" FrameStart=\"6\" FrameEnd=\"4\"/></S>",
                         sequences, "S"));
    stage.realise();
    ASSERT_EQ(sequences.get_current()->get_frame_count(), 3);
    static const Atom frame("Frame");
    sequences.change_attribute(frame, 1.0);
    TextureSlot slot;
    sequences.get_hardware_texture(&stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    EXPECT_EQ(MaterialStage::pixels(slot.texture)[0], 5);
}

TEST(SpanSequence, is_refused_without_frames_in_its_file)
{
    MaterialStage stage({});
    testing::internal::CaptureStdout();
    // FramesInFile is missing, then 0; with 4 frames the last index is 3, so FrameEnd 4 is one too
    // far; and 4000000000 is more than a 32-bit int can hold. The stage has no pictures, since the
    // refusal comes while the XML is read.
    for (const char* span : {"<SpanSequence Image=\"s\"/>", "<SpanSequence Image=\"s\" FramesInFile=\"0\"/>",
                             "<SpanSequence Image=\"s\" FramesInFile=\"4\" FrameStart=\"1\" FrameEnd=\"4\"/>",
                             "<SpanSequence Image=\"s\" FramesInFile=\"4\" FrameEnd=\"4000000000\"/>"}) {
        TextureSequences sequences(Atom("s"));
        EXPECT_FALSE(load_xml(std::string("<S>") + span + "</S>", sequences, "S")) << span;
    }
    testing::internal::GetCapturedStdout();
}

TEST(SpanSequence, shows_each_frame_from_its_strip_of_the_picture)
{
    MaterialStage stage({{"data/strip.bmp", strip}});
    TextureSequences sequences(Atom("s"));
    ASSERT_TRUE(load_xml("<S Start=\"a\" Manual=\"true\"><SpanSequence Name=\"a\" Image=\"data/strip\" "
                         "FramesInFile=\"8\" FrameTime=\"1\"/></S>",
                         sequences, "S"));
    stage.realise();
    ASSERT_EQ(sequences.get_current()->get_frame_count(), 8);
    // Equal first and last frames mean the whole file, for the clock too.
    EXPECT_EQ(sequences.get_current()->get_timing().get_count(), 8);
    static const Atom frame("Frame");
    sequences.change_attribute(frame, 3.0);
    TextureSlot slot;
    sequences.get_hardware_texture(&stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    // The slot's texture is the strip alone: 64 columns over 8 frames give 8.
    EXPECT_EQ(slot.texture->get_width(), 8);
    EXPECT_FALSE(slot.wrap);
    const auto& pixels = MaterialStage::pixels(slot.texture);
    EXPECT_EQ(pixels[0], 3);
    // Byte 7 * 4 begins the last pixel of the first row, so both ends of the row come from strip 3
    // and the cut is not off by a column.
    EXPECT_EQ(pixels[7 * 4], 3);
}

} // namespace
} // namespace norv::lib3d::material
