// The resampled mix, sample for sample: each case's output over several
// thousand frames, pulled in uneven slices, is folded into a hash recorded
// from the mixer whose small cases are checked by hand in the mix tests.
// Any change to the interpolation, the gains or the loop seams shows here.

#include <ostream>
#include <string>

#include "direct_sound_fixture.h"

namespace norv::platform::dsound {
namespace {

// One row sets up the buffer and gives the hash of its whole output. start_byte must fall on a
// frame boundary of the row's format, as 24 does for the 12-byte surround frames.
struct ResampleCase {
    const char* what;
    int channels;
    int bits;
    int rate;
    std::uint32_t frequency; // 0 keeps the format's rate
    std::int32_t volume;
    std::int32_t pan;
    bool looping;
    std::uint32_t start_byte;
    std::uint32_t retune; // a frequency set part way, 0 for none
    std::uint64_t hash;
    friend void PrintTo(const ResampleCase& c, std::ostream* out) { *out << c.what; }
};

class Resampling : public DirectSoundTest, public testing::WithParamInterface<ResampleCase> {};

// Full-range noise, extremes included, the same on every run.
std::vector<std::int16_t> noise(std::size_t count)
{
    // The count must be at least 2, since the first two samples are overwritten with the extremes.
    std::vector<std::int16_t> samples(count);
    std::uint32_t state = 12345;
    for (std::int16_t& sample : samples) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // The sample is taken from the upper half of the state because the low bits of such a
        // generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        sample = static_cast<std::int16_t>(state >> 16);
    }
    samples[0] = 32767;
    samples[1] = -32768;
    return samples;
}

std::uint64_t fnv1a(const Mix& mix)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::int16_t sample : mix) {
        // Going through the unsigned type and taking the low byte first makes the hash independent
        // of the machine's byte order. A sample of -32768 is 0x8000 and feeds 0x00, then 0x80.
        const auto bits = static_cast<std::uint16_t>(sample);
        for (const int shift : {0, 8}) {
            hash ^= (bits >> shift) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

// Sets up the buffer from the row, renders 4252 frames in seven slices and compares one hash of
// them all. A mismatch says that some sample differs but not which one, so finding the cause needs
// the small cases of the mix tests.
TEST_P(Resampling, HoldsToTheSample)
{
    const ResampleCase& c = GetParam();
    // 3972 bytes: whole frames in every format below.
    const std::vector<std::int16_t> samples = noise(1986);
    IDirectSoundBuffer* buffer =
        make_empty(pcm(c.channels, c.bits, c.rate), static_cast<std::uint32_t>(samples.size() * 2), all_2d_controls);
    ASSERT_NE(buffer, nullptr);
    write(buffer, 0, samples);
    if (c.frequency != 0) {
        ASSERT_EQ(buffer->SetFrequency(c.frequency), DS_OK);
    }
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    ASSERT_EQ(buffer->SetCurrentPosition(c.start_byte), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, c.looping ? DSBPLAY_LOOPING : 0), DS_OK);
    Mix out;
    // The uneven sizes make slices end in the middle of loops and between source frames, so a
    // position or fraction lost from one render to the next changes the hash.
    for (const int frames : {1, 5, 512, 700, 1031, 3, 2000}) {
        // The retune falls after 1 + 5 + 512 = 518 frames. The size 700 marks the place, so it
        // must occur exactly once in the list.
        if (frames == 700 && c.retune != 0) {
            ASSERT_EQ(buffer->SetFrequency(c.retune), DS_OK);
        }
        const Mix slice = render(frames);
        out.insert(out.end(), slice.begin(), slice.end());
    }
    EXPECT_EQ(fnv1a(out), c.hash);
}

// Rows that do not loop run out within the rendered frames, so the end and the silence after it
// are hashed too: 993 stereo frames at twice the rate last about 497 output frames. In the row
// that returns to the mix rate, the retune comes near source frame 705.02, so a step of exactly
// one frame still has to interpolate.
INSTANTIATE_TEST_SUITE_P(
    Table, Resampling,
    testing::Values(ResampleCase{"mono_twice_the_rate", 1, 16, 44100, 0, 0, 0, true, 0, 0,
                                 10253392644122226625ull},
                    ResampleCase{"stereo_twice_the_rate_panned", 2, 16, 44100, 0, -600, 1500, true, 12, 0,
                                 4374492809960176995ull},
                    ResampleCase{"mono_uneven_step", 1, 16, 22050, 32000, -1000, -2500, true, 6, 0,
                                 10983526258262464368ull},
                    ResampleCase{"stereo_twice_the_rate_runs_out", 2, 16, 44100, 0, -20, 20, false, 0, 0,
                                 12130270207158794720ull},
                    ResampleCase{"stereo_runs_out", 2, 16, 48000, 0, 0, 0, false, 0, 0,
                                 16212644082484961091ull},
                    ResampleCase{"stereo_half_the_rate", 2, 16, 11025, 0, -50, -800, true, 400, 0,
                                 13538100913082706991ull},
                    ResampleCase{"stereo_fastest", 2, 16, 22050, DSBFREQUENCY_MAX, -300, 300, true, 0, 0,
                                 17534647291940907075ull},
                    ResampleCase{"mono_a_hair_fast", 1, 16, 22050, 22051, 0, 10000, true, 2, 0,
                                 11024786855513799639ull},
                    ResampleCase{"mono_slowest_runs_out", 1, 16, 22050, DSBFREQUENCY_MIN, -10, 0, false, 3970, 0,
                                 3853122787622770205ull},
                    ResampleCase{"eight_bit_twice_the_rate", 1, 8, 44100, 0, -300, 0, true, 1, 0,
                                 9354978913047103929ull},
                    ResampleCase{"mono_back_to_the_mix_rate_between_frames", 1, 16, 22050, 30011, -100, 100, true, 0,
                                 22050, 981248084497151040ull},
                    ResampleCase{"stereo_to_twice_the_rate_between_frames", 2, 16, 22050, 17000, 0, -100, true, 8,
                                 44100, 10668779845708159674ull},
                    ResampleCase{"surround_uneven_step", 6, 16, 32000, 0, -200, 700, true, 24, 0,
                                 956098626157821775ull}),
    [](const testing::TestParamInfo<ResampleCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace norv::platform::dsound
