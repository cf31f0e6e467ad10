#include "norv/noise/mp3/decoder.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace norv::noise::mp3 {

Decoder::Decoder(std::unique_ptr<norv::resource::Resource> stream) : reader_(std::move(stream)) {
    if (!reader_.read_header(header_)) return;
    channels_ = header_.channels();
    frequency_ = header_.sample_rate();
    filters_ = std::make_unique<PolyphaseFilter[]>(channels_);
    collector_.emplace(channels_);
    layer3_.emplace(header_);
}

int Decoder::estimate_length() const {
    if (!is_valid()) return 0;
    // The duration of one frame: 1152 samples at the MPEG-1 rates, which is
    // that of 576 samples at the MPEG-2 rates.
    static constexpr double milliseconds[3] = {26.12245, 24.0, 36.0};
    const int unpadded = header_.frame_length - (header_.padding ? 1 : 0);
    const int frames = reader_.stream_size() / unpadded;
    return int(frames * milliseconds[header_.sample_rate_index] / 1000.0 * frequency_);
}

int Decoder::fill(std::int16_t* window, int frames) {
    if (!is_valid() || frames <= 0) return 0;
    frames = std::min(frames, INT_MAX / channels_);
    const int copied = collector_->start(window, frames * channels_);
    if (copied < 0) return frames;
    while (!ended_ && !collector_->full()) {
        layer3_->decode_frame(header_, reader_.frame_data(), reader_.frame_size(), filters_.get(), *collector_);
        if (!reader_.read_header(header_)) ended_ = true;
    }
    return collector_->written() / channels_;
}

void Decoder::rewind() {
    if (!is_valid()) return;
    reader_.rewind();
    // The frame in hand was already decoded; start again from the first.
    ended_ = !reader_.read_header(header_);
}

} // namespace norv::noise::mp3
