// Reads any bytes as a WAV file and, when they parse, converts every channel
// of every frame as the channels' decode does, to each output depth.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "norv/noise/sample_conversion.h"
#include "norv/noise/wav_file.h"
#include "norv/resource/memory_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    norv::resource::MemoryResource stream(std::vector<char>(data, data + size));
    const norv::noise::WavFile file = norv::noise::read_wav_file(stream);
    if (!file.valid) return 0;
    const int frames = static_cast<int>(file.data.size() / static_cast<std::size_t>(file.block_align));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(frames) * 4 + 4);
    for (int channel = 0; channel < file.channels; ++channel) {
        for (const int bits : {8, 16, 24, 32}) {
            norv::noise::convert_samples(file.data.data() + channel * file.bytes_per_sample, file.block_align,
                                         file.bytes_per_sample, file.bits_per_sample, out.data(), 4, bits, frames);
        }
    }
    return 0;
}
