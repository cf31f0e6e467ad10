/*
 * Pins down what a DirectSound device and its buffers accept, play and report, using the fixture's
 * manual device, where a test pulls the mix by calling render(). A table of descriptions checks
 * which buffers can be created and which error refuses the others. The remaining tests cover
 * locking, cursors, looping, duplicates, control ranges and lifetimes. Offsets, sizes and cursors
 * count bytes while render() counts frames, so expected positions are frames multiplied by the
 * block size.
 */
#include <cstring>
#include <ostream>
#include <string>

#include "direct_sound_fixture.h"

namespace norv::platform::dsound {
namespace {

// Six channels of 16 bits give a 12-byte frame. pcm() fills the base part with the plain PCM tag
// and no extra size, so both are overwritten afterwards; 22 is the number of bytes the extensible
// structure adds to WAVEFORMATEX, and the mask 0x3F has one bit set for each of the six channels.
WAVEFORMATEXTENSIBLE surround(const GUID& subformat)
{
    WAVEFORMATEXTENSIBLE format{};
    format.Format = pcm(6, 16, 22050);
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.cbSize = 22;
    format.wValidBitsPerSample = 16;
    format.dwChannelMask = 0x3F;
    format.SubFormat = subformat;
    return format;
}

// One row of the creation table. The text in what also becomes the test's name, so it must be
// unique and hold only letters, digits and underscores. with_format separates a null format
// pointer from a format whose fields are all zero.
struct CreationCase {
    const char* what;
    std::uint32_t flags;
    std::uint32_t bytes;
    WAVEFORMATEXTENSIBLE format;
    bool with_format;
    HRESULT expected;
    friend void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.what; }
};

// Wraps a plain format in the extensible type so that every row can store the same type; the tag
// stays PCM and the extra size stays 0.
WAVEFORMATEXTENSIBLE plain(int channels, int bits, int rate)
{
    WAVEFORMATEXTENSIBLE format{};
    format.Format = pcm(channels, bits, rate);
    return format;
}

// Changes the alignment alone, leaving the other fields as pcm() computed them. The table gives
// 16-bit stereo, which needs 4 bytes a frame, an alignment of 2.
WAVEFORMATEXTENSIBLE with_align(WAVEFORMATEXTENSIBLE format, std::uint16_t align)
{
    format.Format.nBlockAlign = align;
    return format;
}

class BufferCreation : public DirectSoundTest, public testing::WithParamInterface<CreationCase> {};

TEST_P(BufferCreation, AcceptsOnlyWhatTheMixerPlays)
{
    const CreationCase& c = GetParam();
    const DSBUFFERDESC description =
        describe(c.flags, c.bytes, c.with_format ? &c.format.Format : nullptr);
    // Starts as a non-null dummy so that a refused creation has to write null itself; the check
    // below would fail if the pointer were left untouched.
    IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), c.expected);
    EXPECT_EQ(buffer != nullptr, c.expected == DS_OK);
    // This buffer never enters the fixture's list, so the test has to release it here.
    if (buffer != nullptr)
        buffer->Release();
}

// Differs from the PCM subtype GUID only in its first field, so comparing just the shared tail
// would not tell them apart.
const GUID not_pcm{0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Sizes are chosen so that each refusal has one cause. 600 bytes are 100 whole frames of three
// 16-bit channels, which leaves the channel count to blame; 3 bytes are three whole 8-bit mono
// frames, so a minimum size applies; 8 bytes are less than one 12-byte surround frame. The rates
// 99 and 200001 lie just outside the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Table, BufferCreation,
    testing::Values(
        CreationCase{"stereo_2d", 0x180E0 | DSBCAPS_LOCDEFER, 400, plain(2, 16, 22050), true, DS_OK},
        CreationCase{"mono_3d", 0x18090 | DSBCAPS_LOCDEFER, 400, plain(1, 16, 44100), true, DS_OK},
        CreationCase{"surround", 0x18080, 1200, surround(KSDATAFORMAT_SUBTYPE_PCM), true, DS_OK},
        CreationCase{"eight_bit", 0x80, 400, plain(1, 8, 8000), true, DS_OK},
        CreationCase{"primary", DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, {}, false, DS_OK},
        CreationCase{"primary_with_size", DSBCAPS_PRIMARYBUFFER, 400, {}, false, DSERR_INVALIDPARAM},
        CreationCase{"primary_with_format", DSBCAPS_PRIMARYBUFFER, 0, plain(2, 16, 22050), true,
                     DSERR_INVALIDPARAM},
        CreationCase{"no_format", 0x80, 400, {}, false, DSERR_BADFORMAT},
        CreationCase{"zeroed_format", 0x80, 400, {}, true, DSERR_BADFORMAT},
        CreationCase{"three_channels", 0x80, 600, plain(3, 16, 22050), true, DSERR_BADFORMAT},
        CreationCase{"twenty_four_bits", 0x80, 600, plain(1, 24, 22050), true, DSERR_BADFORMAT},
        CreationCase{"wrong_block_align", 0x80, 400, with_align(plain(2, 16, 22050), 2), true, DSERR_BADFORMAT},
        CreationCase{"rate_too_low", 0x80, 400, plain(1, 16, 99), true, DSERR_BADFORMAT},
        CreationCase{"rate_too_high", 0x80, 400, plain(1, 16, 200001), true, DSERR_BADFORMAT},
        CreationCase{"extensible_not_pcm", 0x80, 1200, surround(not_pcm), true, DSERR_BADFORMAT},
        CreationCase{"too_small", 0x80, 3, plain(1, 8, 22050), true, DSERR_INVALIDPARAM},
        CreationCase{"smaller_than_a_frame", 0x80, 8, surround(KSDATAFORMAT_SUBTYPE_PCM), true,
                     DSERR_INVALIDPARAM},
        CreationCase{"too_large", 0x80, 0x10000000, plain(1, 16, 22050), true, DSERR_INVALIDPARAM},
        CreationCase{"three_d_in_stereo", 0x10 | 0x80, 400, plain(2, 16, 22050), true, DSERR_INVALIDPARAM}),
    [](const testing::TestParamInfo<CreationCase>& info) { return std::string(info.param.what); });

TEST_F(DirectSoundTest, ADescriptionOfAnotherSizeIsRefused)
{
    const WAVEFORMATEX format = pcm(1, 16, 22050);
    DSBUFFERDESC description = describe(0x80, 400, &format);
    // Everything else in the description is valid, so only the structure size can cause the
    // refusal.
    description.dwSize = 20;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer, nullptr);
}

TEST_F(DirectSoundTest, NewBuffersHoldSilence)
{
    IDirectSoundBuffer* buffer = make_empty(pcm(2, 16, 22050), 4000, all_2d_controls);
    ASSERT_NE(buffer, nullptr);
    void* first = nullptr;
    std::uint32_t bytes = 0;
    // The second region's pointers may be null here, because locking all 4000 bytes from offset 0
    // does not wrap.
    ASSERT_EQ(buffer->Lock(0, 4000, &first, &bytes, nullptr, nullptr, 0), DS_OK);
    ASSERT_EQ(bytes, 4000u);
    EXPECT_EQ(std::string(static_cast<const char*>(first), bytes), std::string(4000, '\0'));
    buffer->Unlock(first, bytes, nullptr, 0);
}

TEST_F(DirectSoundTest, LockWrapsIntoASecondRegion)
{
    IDirectSoundBuffer* buffer = make(std::vector<std::int16_t>(50));
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t first_bytes = 0;
    std::uint32_t second_bytes = 0;
    // The 50 samples take 100 bytes. A lock of 40 bytes at 80 gets 20 up to the end and 20 from
    // the start, which is why the two pointers lie 80 bytes apart.
    ASSERT_EQ(buffer->Lock(80, 40, &first, &first_bytes, &second, &second_bytes, 0), DS_OK);
    EXPECT_EQ(first_bytes, 20u);
    EXPECT_EQ(second_bytes, 20u);
    EXPECT_EQ(static_cast<char*>(first) - static_cast<char*>(second), 80);
    ASSERT_EQ(buffer->Lock(0, 100, &first, &first_bytes, &second, &second_bytes, 0), DS_OK);
    EXPECT_EQ(first_bytes, 100u);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(second_bytes, 0u);
    // An offset equal to the size is refused rather than wrapped to 0, as are a length beyond the
    // whole buffer and a length of zero.
    for (const auto& [offset, bytes] : {std::pair{100u, 4u}, {0u, 101u}, {0u, 0u}})
        EXPECT_EQ(buffer->Lock(offset, bytes, &first, &first_bytes, &second, &second_bytes, 0), DSERR_INVALIDPARAM)
            << offset << " " << bytes;
}

TEST_F(DirectSoundTest, CursorsMoveByTheFramesMixed)
{
    // 2000 samples in stereo make 1000 frames of 4 bytes, 4000 bytes in all.
    IDirectSoundBuffer* buffer = make(std::vector<std::int16_t>(2000), 2);
    EXPECT_EQ(cursors(buffer), std::pair(0u, 0u));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // One block ahead while playing, even before anything is mixed.
    EXPECT_EQ(cursors(buffer), std::pair(0u, 4u));
    render(100);
    EXPECT_EQ(cursors(buffer), std::pair(400u, 404u));
    render(899);
    // 999 frames put the play cursor at 3996; the write cursor, one frame ahead, reaches 4000 and
    // wraps to 0.
    EXPECT_EQ(cursors(buffer), std::pair(3996u, 0u));
    render(1);
    EXPECT_EQ(cursors(buffer), std::pair(0u, 4u));
    ASSERT_EQ(buffer->Stop(), DS_OK);
    // A stopped buffer does not advance, and its write cursor no longer leads the play cursor.
    render(10);
    EXPECT_EQ(cursors(buffer), std::pair(0u, 0u));
    // Positions are rounded down to a whole frame: 1003 becomes 1000. The buffer's size itself is
    // already out of range.
    ASSERT_EQ(buffer->SetCurrentPosition(1003), DS_OK);
    EXPECT_EQ(cursors(buffer), std::pair(1000u, 1000u));
    EXPECT_EQ(buffer->SetCurrentPosition(4000), DSERR_INVALIDPARAM);
}

class LookaheadTest : public DirectSoundTest {
protected:
    // Replaces the fixture's default lookahead of one frame.
    LookaheadTest() : DirectSoundTest(256) {}
};

TEST_F(LookaheadTest, TheWriteCursorLeadsByTheMixersLookahead)
{
    // The 20000 bytes are long enough that neither expected write cursor, 1064 or 2088, wraps.
    IDirectSoundBuffer* buffer = make(std::vector<std::int16_t>(10000), 2);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    render(10);
    EXPECT_EQ(cursors(buffer), std::pair(40u, 40u + 256 * 4));
    // At twice the rate the mixer reads twice as far ahead.
    ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
    EXPECT_EQ(cursors(buffer), std::pair(40u, 40u + 512 * 4));
}

TEST_F(DirectSoundTest, ABufferWithoutLoopingStopsAtItsEnd)
{
    IDirectSoundBuffer* buffer = make({100, 200, 300});
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(status(buffer), DSBSTATUS_PLAYING);
    // Each mono sample appears in both output channels. Three frames carry sound and the last two
    // are silent, after which the buffer reports itself stopped and rewound.
    EXPECT_EQ(render(5), (Mix{100, 100, 200, 200, 300, 300, 0, 0, 0, 0}));
    EXPECT_EQ(status(buffer), 0u);
    EXPECT_EQ(cursors(buffer), std::pair(0u, 0u));
}

TEST_F(DirectSoundTest, ALoopingBufferStartsAgain)
{
    IDirectSoundBuffer* buffer = make({1, 2, 3});
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(status(buffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Seven frames are two full passes and one frame more, so the next render starts at sample 2.
    EXPECT_EQ(render(7), (Mix{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1}));
    // Playing again without the flag finishes the pass under way.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(render(4), (Mix{2, 2, 3, 3, 0, 0, 0, 0}));
    EXPECT_EQ(status(buffer), 0u);
}

TEST_F(DirectSoundTest, DuplicatesShareMemoryButNotCursorsOrControls)
{
    IDirectSoundBuffer* original = make({10, 20, 30, 40});
    ASSERT_EQ(original->SetVolume(-10000), DS_OK);
    // Moves the original off zero so that the duplicate's own cursors can be told apart from
    // copied ones; the original must still be at 4 later on.
    ASSERT_EQ(original->SetCurrentPosition(4), DS_OK);
    IDirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(device->DuplicateSoundBuffer(original, &duplicate), DS_OK);
    buffers.push_back(duplicate);
    EXPECT_EQ(cursors(duplicate), std::pair(0u, 0u));
    EXPECT_EQ(status(duplicate), 0u);
    // Written through the original after duplicating: the duplicate hears it.
    write(original, 0, {11});
    ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
    // The duplicate took the original's silencing volume.
    EXPECT_EQ(render(1), (Mix{0, 0}));
    // The silent frame still advanced the duplicate past its first sample, so the audible part
    // begins at 20. The 11 is first heard when the duplicate plays again from the start.
    ASSERT_EQ(duplicate->SetVolume(0), DS_OK);
    EXPECT_EQ(render(3), (Mix{20, 20, 30, 30, 40, 40}));
    EXPECT_EQ(cursors(original), std::pair(4u, 4u));
    // Releasing the original leaves the duplicate's memory in place.
    ASSERT_EQ(duplicate->Play(0, 0, 0), DS_OK);
    // Must leave the list before its release, or the fixture's destructor would release it a
    // second time.
    std::erase(buffers, original);
    original->Release();
    EXPECT_EQ(render(2), (Mix{11, 11, 20, 20}));
}

TEST_F(DirectSoundTest, OnlySecondaryBuffersDuplicate)
{
    const DSBUFFERDESC description = describe(DSBCAPS_PRIMARYBUFFER, 0, nullptr);
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    buffers.push_back(primary);
    IDirectSoundBuffer* duplicate = reinterpret_cast<IDirectSoundBuffer*>(1);
    EXPECT_EQ(device->DuplicateSoundBuffer(primary, &duplicate), DSERR_INVALIDPARAM);
    EXPECT_EQ(duplicate, nullptr);
    EXPECT_EQ(device->DuplicateSoundBuffer(nullptr, &duplicate), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, ControlsNeedTheirFlags)
{
    // Created with no control flags, so volume, pan, frequency and the 3D interface are each
    // refused.
    IDirectSoundBuffer* bare = make({1, 1}, 1, 22050, 0);
    EXPECT_EQ(bare->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(bare->SetPan(100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(bare->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
    void* three_d = reinterpret_cast<void*>(1);
    EXPECT_EQ(bare->QueryInterface(IID_IDirectSound3DBuffer, &three_d), DSERR_NOINTERFACE);
    EXPECT_EQ(three_d, nullptr);
}

TEST_F(DirectSoundTest, ControlsKeepToDirectSoundsRanges)
{
    IDirectSoundBuffer* buffer = make({1, 1});
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10000), DS_OK);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(-10000), DS_OK);
    EXPECT_EQ(buffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(200001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetFrequency(200000), DS_OK);
    // This special value, 0, is accepted although it lies below the minimum rate; it asks for the
    // rate of the buffer's own format.
    EXPECT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
}

TEST_F(DirectSoundTest, TheDeviceAnswersItsCapabilities)
{
    DSCAPS caps{};
    // The caller must fill in the structure's size first; with dwSize still 0 the call is refused.
    EXPECT_EQ(device->GetCaps(&caps), DSERR_INVALIDPARAM);
    caps.dwSize = 96;
    ASSERT_EQ(device->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwMinSecondarySampleRate, DSBFREQUENCY_MIN);
    EXPECT_EQ(caps.dwMaxSecondarySampleRate, DSBFREQUENCY_MAX);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
}

TEST_F(DirectSoundTest, BuffersOutliveTheirDevice)
{
    IDirectSoundBuffer* buffer = make({5, 6});
    device->Release();
    // Puts a new device in the fixture's pointer, because the destructor releases whatever is
    // there. The old buffer must still play after its own device was released.
    ASSERT_EQ(library.DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(status(buffer), DSBSTATUS_PLAYING);
}

} // namespace
} // namespace norv::platform::dsound
