// A sound through the data-source factory: mixed by the manual mixer into a
// WAV file (22050 Hz, 16-bit stereo), written as its source decodes it, or
// played on the real device.

#include "sound_command.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/noise/data_source.h"
#include "norv/noise/hard/directx8/creator.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/manager.h"
#include "platform/direct_sound.h"

namespace quobble_tool {

namespace {

namespace dsound = norv::platform::dsound;

const char where[] = "quobble_tool::sound_command";

constexpr int window_frames = 1024;

// A source that cannot end (a module that jumps back) stops after this long.
constexpr double default_seconds = 60;

struct Options {
    std::string name;
    std::string wav;
    // Given, the output lasts this long; otherwise the sound ends on its own
    // or after the default.
    double seconds = default_seconds;
    bool seconds_given = false;
    bool source = false;
    bool play = false;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: sound NAME --wav OUT [--seconds S] [--source] | sound NAME --play [--seconds S]");
}

Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--wav" && has_value)
            options.wav = arguments[++i];
        else if (argument == "--seconds" && has_value) {
            options.seconds_given = true;
            if (!norv::converter::convert(norv::String(arguments[++i].c_str()), &options.seconds) ||
                !(options.seconds >= 0) || options.seconds > 3600)
                usage();
        } else if (argument == "--source")
            options.source = true;
        else if (argument == "--play")
            options.play = true;
        else if (options.name.empty() && argument.rfind("--", 0) != 0)
            options.name = argument;
        else
            usage();
    }
    if (options.name.empty() || options.play == !options.wav.empty() || (options.play && options.source))
        usage();
    return options;
}

// The most frames to write: the seconds at the rate.
long long frame_limit(const Options& options, int rate)
{
    return static_cast<long long>(options.seconds * rate);
}

void put(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(value >> (8 * i) & 0xFF));
}

// 16-bit PCM, written field by field.
void write_wav(const std::string& path, int rate, int channels, const std::vector<std::int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary);
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto block_align = static_cast<std::uint32_t>(2 * channels);
    out.write("RIFF", 4);
    put(out, 36 + data_bytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate) * block_align, 4);
    put(out, block_align, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, data_bytes, 4);
    for (const std::int16_t sample : samples)
        put(out, static_cast<std::uint16_t>(sample), 2);
    if (!out)
        throw norv::Gluck(where, ("cannot write " + path).c_str());
}

std::unique_ptr<norv::noise::DataSource> open_source(const std::string& name)
{
    auto source = norv::noise::create_data_source(norv::FilesystemString(name.c_str(), true));
    if (source == nullptr)
        throw norv::GluckBadResource(where, "Could not create DataSource",
                                     norv::FilesystemString(name.c_str(), true));
    return source;
}

// What the source itself decodes, from its first frame until it ends.
int write_source(const Options& options)
{
    const auto source = open_source(options.name);
    const bool mono = source->supports(norv::noise::speaker::mono) && !source->supports(norv::noise::speaker::left);
    const int channels = mono ? 1 : 2;
    const long long limit = frame_limit(options, source->get_frequency());
    std::vector<std::int16_t> samples;
    long long frames = 0;
    while (frames < limit) {
        const int asked = static_cast<int>(std::min<long long>(window_frames, limit - frames));
        const int window = source->skip(asked);
        if (window <= 0)
            break;
        std::vector<std::int16_t> decoded(static_cast<std::size_t>(window * channels));
        if (mono) {
            source->decode(norv::noise::speaker::mono, decoded.data(), 2, 16);
        } else {
            source->decode(norv::noise::speaker::left, decoded.data(), 4, 16);
            source->decode(norv::noise::speaker::right, decoded.data() + 1, 4, 16);
        }
        samples.insert(samples.end(), decoded.begin(), decoded.end());
        frames += window;
    }
    write_wav(options.wav, source->get_frequency(), channels, samples);
    return 0;
}

// The engine's sound as the game builds it, over the given device.
class SoundCreators : public virtual norv::noise::hard::HardwareManager::Creator,
                      public virtual norv::noise::Manager::Creator,
                      public virtual norv::noise::hard::null::Creator,
                      public virtual norv::noise::hard::directx8::Creator {
public:
    explicit SoundCreators(std::unique_ptr<dsound::DirectSoundLibrary> library)
        : norv::logs::Creator("quobble-tool"), norv::noise::hard::directx8::Creator(std::move(library))
    {
    }
};

void step(double seconds)
{
    norv::noise::Manager::Creator::update(seconds);
    norv::noise::hard::directx8::Creator::update(seconds);
}

// A sound of known length plays whole on a static channel, as effects do; a
// source that cannot tell its length (a tracker module) streams, as music does.
std::unique_ptr<norv::noise::Channel> start_channel(const std::string& name)
{
    const norv::FilesystemString resource(name.c_str(), true);
    auto source = norv::noise::create_data_source(resource);
    // A sound no reader opens fails as the static channel reports it.
    if (source == nullptr || source->get_length() > 0) {
        source.reset();
        auto channel = norv::noise::Manager::create_immortal_static_channel("2D", resource);
        channel->change_attribute("Loop", 0.0);
        channel->play();
        return channel;
    }
    auto rep = norv::noise::Manager::get_hardware()->create_streaming_channel(norv::Atom("2D"));
    rep->change_attribute("Loop", 0.0);
    rep->play(std::move(source));
    return std::make_unique<norv::noise::Channel>(std::move(rep));
}

// The mix of the sound on a "2D" channel until it ends.
int write_mix(const Options& options)
{
    auto* mixer = new dsound::ManualDirectSound;
    const SoundCreators creators{std::unique_ptr<dsound::DirectSoundLibrary>(mixer)};
    const auto channel = start_channel(options.name);
    const long long limit = frame_limit(options, dsound::mix_rate);
    std::vector<std::int16_t> samples;
    long long frames = 0;
    while (frames < limit && (options.seconds_given || !channel->is_finished())) {
        const int n = static_cast<int>(std::min<long long>(window_frames, limit - frames));
        std::vector<std::int16_t> mixed(static_cast<std::size_t>(2 * n));
        mixer->render(mixed.data(), n);
        step(static_cast<double>(n) / dsound::mix_rate);
        samples.insert(samples.end(), mixed.begin(), mixed.end());
        frames += n;
    }
    write_wav(options.wav, dsound::mix_rate, 2, samples);
    return 0;
}

// On the real device, as the game plays it; silent (and saying why) when no
// device can be had.
int play_aloud(const Options& options)
{
    const SoundCreators creators(dsound::make_sdl_direct_sound());
    const auto channel = start_channel(options.name);
    const auto started = std::chrono::steady_clock::now();
    const auto frame = std::chrono::milliseconds(10);
    while (!channel->is_finished()) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed.count() >= options.seconds)
            break;
        std::this_thread::sleep_for(frame);
        step(std::chrono::duration<double>(frame).count());
    }
    return 0;
}

} // namespace

int sound_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    if (options.play)
        return play_aloud(options);
    return options.source ? write_source(options) : write_mix(options);
}

} // namespace quobble_tool
