#pragma once
// Gathers the filters' output into the caller's window of interleaved
// samples. Whatever a frame gives beyond the window waits in a store for the
// next window.

#include <cstdint>

namespace norv::noise::mp3 {

class SampleCollector {
public:
    static constexpr int store_size = 8192;

    explicit SampleCollector(int channels) : channels_(channels) {}

    // Points the collector at a new window (capacity in samples, all
    // channels counted) and copies leftover samples into it first. Answers
    // the count copied, or -1 when the leftover alone filled the window.
    int start(std::int16_t* window, int capacity);
    void write(int channel, const std::int16_t* samples, int count);

    int channels() const { return channels_; }
    // Samples written into the current window, all channels counted.
    int written() const { return written_; }
    bool full() const { return written_ >= capacity_; }

private:
    int channels_;
    std::int16_t* window_ = nullptr;
    int capacity_ = 0;
    int written_ = 0;
    int window_position_[2] = {};
    int store_position_[2] = {};
    std::int16_t store_[store_size];
    int stored_ = 0;
    int read_offset_ = 0;
};

} // namespace norv::noise::mp3
