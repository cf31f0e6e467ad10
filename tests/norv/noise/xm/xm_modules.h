#pragma once
// The generated test modules (make_modules.py, run into a folder of each
// test's own), loading them, rendering them, and what the reference players
// make of them.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "norv/core/temp_folder.h"
#include "norv/noise/xm/module.h"
#include "norv/resource/memory_resource.h"

namespace norv::noise::xm::testing {

class GeneratedModules {
public:
    GeneratedModules()
    {
        const std::string command = std::string("python3 '") + NORV_XM_GENERATOR + "' '" + folder_.path() + "'";
        generated_ = std::system(command.c_str()) == 0;
    }

    bool generated() const { return generated_; }
    std::string path(const std::string& name) const { return folder_ / (name + ".xm"); }
    std::string bytes(const std::string& name) const { return folder_.read(name + ".xm"); }
    const testing_support::TempFolder& folder() const { return folder_; }

private:
    testing_support::TempFolder folder_;
    bool generated_ = false;
};

inline std::unique_ptr<Module> load(const std::string& bytes, int rate = 22050)
{
    resource::MemoryResource stream(std::vector<char>(bytes.begin(), bytes.end()));
    return std::make_unique<Module>(stream, rate);
}

// Interleaved stereo; stops early when the song ends.
inline std::vector<std::int16_t> render(Module& module, int frames)
{
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 0);
    out.resize(2 * static_cast<std::size_t>(module.render(out.data(), frames)));
    return out;
}

// Frames until the song first ends.
inline long song_frames(Module& module)
{
    std::vector<std::int16_t> window(2 * 4096);
    long total = 0;
    for (int frames = 4096; frames == 4096 && total < 22050L * 600; total += frames) {
        std::fill(window.begin(), window.end(), 0);
        frames = module.render(window.data(), 4096);
    }
    return total;
}

// The left channel's frequency from its rising zero crossings.
inline double frequency(const std::vector<std::int16_t>& stereo, int rate)
{
    int first = -1;
    int last = -1;
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        if (stereo[i - 2] < 0 && stereo[i] >= 0) {
            const int frame = static_cast<int>(i / 2);
            if (first < 0)
                first = frame;
            else
                ++crossings;
            last = frame;
        }
    }
    return crossings > 0 ? crossings * double(rate) / (last - first) : 0;
}

// What a command prints, or nothing when it fails.
inline std::string output_of(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        if (pclose(pipe) != 0)
            text.clear();
    }
    return text;
}

// The value after "key" up to the end of its line in openmpt123's --info.
inline std::string info_field(const std::string& info, const std::string& key)
{
    const auto at = info.find(key);
    if (at == std::string::npos)
        return {};
    const auto start = info.find_first_not_of('.', at + key.size());
    return info.substr(start + 2, info.find('\n', start) - start - 2);
}

} // namespace norv::noise::xm::testing
