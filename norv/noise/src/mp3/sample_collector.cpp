/*
 * Interleaves per-channel samples into a caller's window and keeps what does not fit for the next
 * one. A call to start hands over the kept samples first and sets the positions that write then
 * advances for each channel.
 */
#include "norv/noise/mp3/sample_collector.h"

#include <algorithm>

namespace norv::noise::mp3 {

int SampleCollector::start(std::int16_t* window, int capacity) {
    window_ = window;
    capacity_ = capacity;
    const int copied = std::min(stored_ - read_offset_, capacity);
    std::copy(store_ + read_offset_, store_ + read_offset_ + copied, window);
    written_ = copied;
    // The window is full and samples remain: the positions stay unset, and -1 tells the caller to
    // come back with another window.
    if (read_offset_ + copied < stored_) {
        read_offset_ += copied;
        return -1;
    }
    read_offset_ = 0;
    stored_ = 0;
    for (int channel = 0; channel < channels_; ++channel) {
        window_position_[channel] = copied + channel;
        store_position_[channel] = channel;
    }
    return copied;
}

void SampleCollector::write(int channel, const std::int16_t* samples, int count) {
    int& in_window = window_position_[channel];
    int& in_store = store_position_[channel];
    // Whole blocks that fit the window need no checks per sample.
    if (in_window + (count - 1) * channels_ < capacity_) {
        for (int i = 0; i < count; ++i) window_[in_window + i * channels_] = samples[i];
        in_window += count * channels_;
        written_ += count;
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (in_window < capacity_) {
            window_[in_window] = samples[i];
            in_window += channels_;
            ++written_;
        } else if (in_store < store_size) {
            store_[in_store] = samples[i];
            in_store += channels_;
            // Marks the end of the highest slot used: with two channels, the first sample of
            // channel 1 goes to slot 1 and gives 2.
            stored_ = std::max(stored_, in_store - channels_ + 1);
        }
    }
}

} // namespace norv::noise::mp3
