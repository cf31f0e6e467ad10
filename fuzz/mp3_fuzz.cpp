// Decodes any bytes as an MP3 stream, in windows of changing size, then once
// more after a rewind.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "norv/noise/mp3/decoder.h"
#include "norv/resource/memory_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    norv::noise::mp3::Decoder decoder(
        std::make_unique<norv::resource::MemoryResource>(std::vector<char>(data, data + size)));
    if (!decoder.is_valid()) return 0;
    decoder.estimate_length();
    std::vector<std::int16_t> window(2 * 1500);
    for (int pass = 0; pass < 2; ++pass) {
        int frames = 1;
        while (decoder.fill(window.data(), frames) == frames) frames = (frames + 577) % 1500 + 1;
        decoder.rewind();
    }
    return 0;
}
