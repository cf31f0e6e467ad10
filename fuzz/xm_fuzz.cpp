// Loads any bytes as a tracker module and renders a few seconds of it in
// windows of changing size, then once more after a restart.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "norv/noise/xm/module.h"
#include "norv/resource/memory_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    norv::resource::MemoryResource stream(std::vector<char>(data, data + size));
    norv::noise::xm::Module module(stream, 22050);
    if (!module.is_loaded())
        return 0;
    std::vector<std::int16_t> window(2 * 3000);
    for (int pass = 0; pass < 2; ++pass) {
        int frames = 1;
        for (int total = 0; total < 22050 * 4 && module.render(window.data(), frames) == frames; total += frames)
            frames = (frames + 997) % 3000 + 1;
        module.restart();
    }
    return 0;
}
