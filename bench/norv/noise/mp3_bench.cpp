// Decoding a 44.1 kHz 128 kbit/s joint-stereo stream to 16-bit samples: our
// decoder against libmpg123 on the same bytes, one core each.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include "norv/noise/mp3/decoder.h"
#include "norv/resource/memory_resource.h"

namespace {

// Ten seconds of tones and noise bursts, made once with sox and lame.
const std::vector<char>& stream() {
    // The initialiser runs on the first call only; later calls return the same vector, so both
    // decoders read identical bytes.
    static const std::vector<char> bytes = [] {
        // mkdtemp overwrites the six X characters in place, so from here on the string holds the
        // real folder name.
        std::string folder = "/tmp/norv-mp3-bench-XXXXXX";
        if (!mkdtemp(folder.data())) throw std::runtime_error("cannot make a temporary folder");
        // The tones last 8 s. Each burst takes 0.3 + 0.05 + 0.15 = 0.5 s and repeat 3 adds three
        // more copies, giving 2 s, so the joined file is 10 s long. The && chain makes a failure
        // of any step show in the exit status.
        const std::string command =
            "cd " + folder + " && sox -n -r 44100 -c 2 -b 16 tones.wav synth 8 sine 100-8000 sine 440 gain -3 && "
            "sox -n -r 44100 -c 2 -b 16 bursts.wav synth 0.05 pinknoise gain -4 pad 0.3 0.15 repeat 3 && "
            "sox tones.wav bursts.wav in.wav && lame --quiet -t -b 128 -m j in.wav out.mp3";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("sox or lame failed");
        std::ifstream in(folder + "/out.mp3", std::ios::binary);
        std::vector<char> result{std::istreambuf_iterator<char>(in), {}};
        std::system(("rm -r " + folder).c_str());
        return result;
    }();
    return bytes;
}

// Decodes the whole stream with a fresh decoder each iteration, so construction is timed too. A
// fill shorter than 4096 frames ends the loop; if the length were an exact multiple of 4096, one
// further, empty fill would end it.
void Mp3DecoderOwn(benchmark::State& state) {
    std::vector<std::int16_t> window(4096 * 2);
    std::int64_t samples = 0;
    for (auto _ : state) {
        norv::noise::mp3::Decoder decoder(std::make_unique<norv::resource::MemoryResource>(stream()));
        int frames = 0;
        do {
            frames = decoder.fill(window.data(), 4096);
            // Counts values of both channels, so a full window adds 8192, the unit the libmpg123
            // side also uses.
            samples += frames * 2;
        } while (frames == 4096);
        benchmark::DoNotOptimize(window.data());
    }
    state.SetItemsProcessed(samples);
}
BENCHMARK(Mp3DecoderOwn)->Unit(benchmark::kMillisecond);

void Mp3DecoderLibmpg123(benchmark::State& state) {
    mpg123_init();
    // 4096 stereo frames of 4 bytes each, the same window as the other decoder gets.
    std::vector<unsigned char> output(4096 * 4);
    std::int64_t samples = 0;
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // Clearing the accepted formats and then allowing one pins the output to 44.1 kHz 16-bit
        // stereo, which the division by two below relies on.
        mpg123_format_none(handle);
        mpg123_format(handle, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        mpg123_open_feed(handle);
        mpg123_feed(handle, reinterpret_cast<const unsigned char*>(stream().data()), stream().size());
        for (;;) {
            std::size_t done = 0;
            const int result = mpg123_read(handle, output.data(), output.size(), &done);
            // Added before the result is tested, because the read that reports the end of the
            // input may still have delivered bytes.
            samples += std::int64_t(done / 2);
            // MPG123_NEW_FORMAT only announces the output format, so reading goes on. With the
            // whole stream fed at once, MPG123_NEED_MORE means it is used up and ends the loop.
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        }
        benchmark::DoNotOptimize(output.data());
        mpg123_delete(handle);
    }
    state.SetItemsProcessed(samples);
}
BENCHMARK(Mp3DecoderLibmpg123)->Unit(benchmark::kMillisecond);

} // namespace
