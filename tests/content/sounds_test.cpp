// Every effect and theme of the names table, opened from the built data.pak
// through the engine's data-source factory by the name the game uses, and
// decoded to its end.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/noise/data_source.h"
#include "packed_content.h"

namespace norv::testing_support {
namespace {

struct Decoded {
    int rate = 0;
    // One vector per channel (left, right; or mono).
    std::vector<std::vector<std::int16_t>> channels;

    double seconds() const { return rate ? static_cast<double>(channels[0].size()) / rate : 0; }
};

// Decodes the source to its end, or to at most limit seconds.
Decoded decode(const std::string& base, double limit)
{
    Decoded decoded;
    const auto source = noise::create_data_source(FilesystemString(base.c_str(), true));
    if (!source)
        return decoded;
    decoded.rate = source->get_frequency();
    const std::vector<int> speakers = source->supports(noise::speaker::right)
                                          ? std::vector<int>{noise::speaker::left, noise::speaker::right}
                                          : std::vector<int>{noise::speaker::mono};
    decoded.channels.resize(speakers.size());
    const auto most = static_cast<std::size_t>(limit * decoded.rate);
    for (int frames; decoded.channels[0].size() < most && (frames = source->skip(4096)) > 0;) {
        for (std::size_t c = 0; c < speakers.size(); ++c) {
            std::vector<std::int16_t> window(static_cast<std::size_t>(frames));
            source->decode(speakers[c], window.data(), 2, 16);
            decoded.channels[c].insert(decoded.channels[c].end(), window.begin(), window.end());
        }
    }
    return decoded;
}

int peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    int most = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        most = std::max(most, std::abs(static_cast<int>(samples[i])));
    return most;
}

constexpr int audible = 1000; // about -30 dB of full scale

TEST(GeneratedContent, every_effect_is_short_audible_22050_hz)
{
    PackedContent content;
    const auto sounds = entries_of(content.table, "sound");
    ASSERT_EQ(sounds.size(), 13u);
    for (const TableEntry& sound : sounds) {
        const Decoded decoded = decode(base_name(sound.fields[0]), 10);
        ASSERT_FALSE(decoded.channels.empty()) << sound.fields[0] << " does not open";
        EXPECT_EQ(decoded.rate, 22050) << sound.fields[0];
        EXPECT_GT(decoded.seconds(), 0.02) << sound.fields[0];
        EXPECT_LT(decoded.seconds(), 3.0) << sound.fields[0];
        EXPECT_GT(peak(decoded.channels[0], 0, decoded.channels[0].size()), audible) << sound.fields[0];
    }
}

// The music player loops the theme: its last samples run into its first ones,
// which must not click.
TEST(GeneratedContent, main_theme_lasts_a_minute_and_loops_without_a_click)
{
    PackedContent content;
    const Decoded decoded = decode("data/music/main_theme", 600);
    ASSERT_FALSE(decoded.channels.empty()) << "data/music/main_theme does not open";
    EXPECT_GE(decoded.seconds(), 60.0);
    constexpr int click = 1200;
    for (const auto& channel : decoded.channels) {
        EXPECT_LT(std::abs(channel.back() - channel.front()), click);
        // and neither end is loud: the loop joins two quiet moments
        EXPECT_LT(peak(channel, 0, 64), click);
        EXPECT_LT(peak(channel, channel.size() - 64, channel.size()), click);
        // every ten seconds of it are heard
        for (std::size_t from = 0; from + 10 * decoded.rate <= channel.size(); from += 10 * decoded.rate)
            EXPECT_GT(peak(channel, from, from + 10 * decoded.rate), audible) << "silent from " << from;
    }
}

#ifdef NORV_CONTENT_MODULE_PLAYER
// The module plays its song once through to its end (the player then starts
// it again), at the mixer's rate, heard all along.
TEST(GeneratedContent, danger_theme_plays_twenty_seconds_and_more)
{
    PackedContent content;
    const Decoded decoded = decode("data/music/danger_theme", 600);
    ASSERT_FALSE(decoded.channels.empty()) << "data/music/danger_theme does not open";
    EXPECT_EQ(decoded.rate, 22050);
    EXPECT_GE(decoded.seconds(), 20.0);
    EXPECT_LT(decoded.seconds(), 600.0) << "the song never ends";
    for (const auto& channel : decoded.channels) {
        for (std::size_t from = 0; from + 5 * decoded.rate <= channel.size(); from += 5 * decoded.rate)
            EXPECT_GT(peak(channel, from, from + 5 * decoded.rate), audible) << "silent from " << from;
    }
}
#endif

} // namespace
} // namespace norv::testing_support
