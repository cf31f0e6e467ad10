#pragma once
// MP3 test streams made at test time with sox and lame, references decoded by
// mpg123, and the comparison the decoder is held to.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "norv/core/temp_folder.h"
#include "norv/noise/data_source.h"
#include "norv/noise/mp3/decoder.h"
#include "norv/resource/memory_resource.h"

namespace norv::noise::mp3::testing {

inline bool tools_installed() {
    return std::system("command -v sox && command -v lame && command -v mpg123 >/dev/null 2>&1") == 0;
}

inline std::vector<char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Two seconds at about -6 dBFS RMS: a sweep on the first channel, a tone on
// the second, then noise bursts that make the encoder switch to short blocks.
inline std::vector<char> make_stream(const norv::testing_support::TempFolder& folder, int rate, int channels,
                                     const std::string& lame_arguments) {
    // lame would choose a lower rate for low bit rates unless told.
    const std::string kilohertz = rate == 22050 ? "22.05" : rate == 44100 ? "44.1" : std::to_string(rate / 1000);
    const std::string sox = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 ";
    const std::string command =
        "cd '" + folder.path() + "' && " + sox + "tones.wav synth 1.4 sine 300-5000 sine 440 gain -3 && " + sox +
        "bursts.wav synth 0.03 whitenoise gain -4 pad 0.1 0.07 repeat 2 && sox tones.wav bursts.wav in.wav && "
        "lame --quiet -t --resample " + kilohertz + " " + lame_arguments + " in.wav out.mp3";
    if (std::system(command.c_str()) != 0) return {};
    return bytes_of(folder.read("out.mp3"));
}

// What mpg123 makes of the stream: interleaved 16-bit samples.
inline std::vector<std::int16_t> reference(const norv::testing_support::TempFolder& folder,
                                           const std::vector<char>& stream) {
    folder.write("reference.mp3", std::string(stream.begin(), stream.end()));
    const std::string command = "mpg123 -q --no-gapless -s '" + (folder / "reference.mp3") + "' > '" +
                                (folder / "reference.raw") + "'";
    if (std::system(command.c_str()) != 0) return {};
    const std::string raw = folder.read("reference.raw");
    std::vector<std::int16_t> samples(raw.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = std::int16_t(std::uint8_t(raw[2 * i]) | std::uint8_t(raw[2 * i + 1]) << 8);
    }
    return samples;
}

// Everything the decoder gives, in windows of an odd size so that frames
// straddle windows.
inline std::vector<std::int16_t> decode(const std::vector<char>& stream, int* channels = nullptr) {
    Decoder decoder(std::make_unique<norv::resource::MemoryResource>(stream));
    if (channels) *channels = decoder.channels();
    std::vector<std::int16_t> samples;
    if (!decoder.is_valid()) return samples;
    constexpr int window = 1001;
    std::vector<std::int16_t> buffer(window * decoder.channels());
    for (;;) {
        const int frames = decoder.fill(buffer.data(), window);
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + frames * decoder.channels());
        if (frames < window) return samples;
    }
}

// Everything a data source gives through speakers 1 and 2 in windows of an
// odd size, interleaved as the stream's channels; for a mono stream the
// right speaker must repeat the left.
inline std::vector<std::int16_t> decode_source(DataSource& source, int channels, bool* speakers_agree = nullptr) {
    std::vector<std::int16_t> samples;
    if (speakers_agree) *speakers_agree = true;
    constexpr int window = 999;
    for (;;) {
        const int frames = source.skip(window);
        std::vector<std::int16_t> both(2 * std::size_t(frames));
        source.decode(speaker::left, both.data(), 4, 16);
        source.decode(speaker::right, both.data() + 1, 4, 16);
        for (int i = 0; i < frames; ++i) {
            samples.push_back(both[2 * std::size_t(i)]);
            if (channels == 2) samples.push_back(both[2 * std::size_t(i) + 1]);
            if (channels == 1 && speakers_agree && both[2 * std::size_t(i)] != both[2 * std::size_t(i) + 1]) {
                *speakers_agree = false;
            }
        }
        if (frames < window) return samples;
    }
}

struct Agreement {
    double within_two = 0; // share of samples within 2 LSB
    double snr = 0;        // dB
    int largest = 0;
};

inline Agreement compare(const std::int16_t* decoded, const std::int16_t* expected, std::size_t count) {
    double signal = 0;
    double noise = 0;
    std::size_t close = 0;
    Agreement agreement;
    for (std::size_t i = 0; i < count; ++i) {
        const int difference = decoded[i] - expected[i];
        signal += double(expected[i]) * expected[i];
        noise += double(difference) * difference;
        close += std::abs(difference) <= 2;
        agreement.largest = std::max(agreement.largest, std::abs(difference));
    }
    agreement.within_two = count ? double(close) / double(count) : 0;
    agreement.snr = noise > 0 ? 10 * std::log10(signal / noise) : 200;
    return agreement;
}

// Where each frame of a clean stream (no tag, no junk) starts.
inline std::vector<std::size_t> frame_offsets(const std::vector<char>& stream) {
    std::vector<std::size_t> offsets;
    std::size_t offset = 0;
    while (offset + 4 <= stream.size()) {
        const auto byte = [&](std::size_t i) { return std::uint32_t(std::uint8_t(stream[offset + i])); };
        const std::uint32_t word = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (!FrameHeader::is_usable(word)) break;
        FrameHeader header;
        header.decode(word);
        offsets.push_back(offset);
        offset += std::size_t(header.frame_length);
    }
    return offsets;
}

} // namespace norv::noise::mp3::testing
