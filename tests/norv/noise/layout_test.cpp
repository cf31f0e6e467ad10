// How the DirectSound hardware lays sources out in its buffers.

#include "hard/directx8/layout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "norv/noise/scripted_source.h"

namespace norv::noise::hard::directx8 {
namespace {

using testing_support::ramp;
using testing_support::ScriptedSource;

// A source that promises fewer frames than it holds and gives a short first
// window, as a length estimate may.
class EstimatingSource : public ScriptedSource {
public:
    EstimatingSource() : ScriptedSource(ramp(150)) {}
    int get_length() const override { return 100; }
    int skip(int n) override { return ScriptedSource::skip(first_ ? (first_ = false, std::min(n, 10)) : n); }

private:
    bool first_ = true;
};

TEST(DecodeWhole, NeverAsksForMoreThanTheBufferHolds)
{
    EstimatingSource source;
    const Layout layout = layout_for("3D", 22050);
    // Exactly the buffer: a write past it is a sanitizer error.
    std::vector<std::uint8_t> buffer(100 * 2);
    EXPECT_TRUE(decode_whole(source, layout, buffer.data(), 100));
    std::vector<std::int16_t> frames(100);
    std::memcpy(frames.data(), buffer.data(), buffer.size());
    EXPECT_EQ(frames, ramp(100));
}

TEST(DecodeWhole, ASourceThatEndsEarlySaysSo)
{
    ScriptedSource source(ramp(30));
    const Layout layout = layout_for("2D", 22050);
    std::vector<std::uint8_t> buffer(50 * 4, 0xEE);
    EXPECT_FALSE(decode_whole(source, layout, buffer.data(), 50));
    // Both speakers of the frames the source gave; the rest as it was.
    EXPECT_EQ(buffer[4 * 29 + 2], buffer[4 * 29]);
    EXPECT_EQ(buffer[4 * 30], 0xEE);
}

TEST(Layouts, UnknownTypesDescribeNoBuffer)
{
    const Layout layout = layout_for("Quad", 22050);
    EXPECT_EQ(layout.block_align, 0);
    EXPECT_EQ(layout.format.Format.nChannels, 0);
    EXPECT_TRUE(layout.speakers.empty());
}

} // namespace
} // namespace norv::noise::hard::directx8
