#pragma once
// A data source over samples the test gives: mono 16-bit, the same samples
// for every speaker, ending and starting again as a WAV source does. Its
// deletion is counted.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "norv/noise/data_source.h"

namespace norv::testing_support {

class ScriptedSource : public noise::DataSource {
public:
    ScriptedSource(std::vector<std::int16_t> samples, int* deleted = nullptr, int rate = 22050)
        : samples_(std::move(samples)), deleted_(deleted), rate_(rate)
    {
    }
    ~ScriptedSource() override
    {
        if (deleted_ != nullptr)
            ++*deleted_;
    }

    bool supports(int) const override { return true; }
    int get_frequency() const override { return rate_; }
    int get_length() const override { return static_cast<int>(samples_.size()); }
    int skip(int n) override
    {
        const int held = static_cast<int>(samples_.size());
        start_ = position_;
        if (position_ >= held) {
            position_ = 0;
            window_ = 0;
            return 0;
        }
        window_ = std::min(n, held - position_);
        position_ += window_;
        return window_;
    }
    void decode(int, void* destination, int stride, int) override
    {
        auto* at = static_cast<std::uint8_t*>(destination);
        for (int i = 0; i < window_; ++i)
            std::memcpy(at + static_cast<std::ptrdiff_t>(i) * stride, &samples_[static_cast<std::size_t>(start_ + i)], 2);
    }
    void rewind() override { position_ = start_ = window_ = 0; }

private:
    std::vector<std::int16_t> samples_;
    int* deleted_;
    int rate_;
    int start_ = 0;
    int window_ = 0;
    int position_ = 0;
};

// Samples first, first + 1, ... kept away from 0 so silence stands out.
inline std::vector<std::int16_t> ramp(int count, int first = 1)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((first + i) % 30000 + 1);
    return samples;
}

} // namespace norv::testing_support
