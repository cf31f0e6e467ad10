#pragma once
// An MP3 stream being decoded: the frame reader, the Layer III decoder, one
// synthesis filter per channel and the output collector, all made once per
// stream. Windows of interleaved 16-bit samples are filled frame by frame.

#include <cstdint>
#include <memory>
#include <optional>

#include "norv/noise/mp3/frame_header.h"
#include "norv/noise/mp3/frame_reader.h"
#include "norv/noise/mp3/layer3_decoder.h"
#include "norv/noise/mp3/polyphase_filter.h"
#include "norv/noise/mp3/sample_collector.h"
#include "norv/resource/resource.h"

namespace norv::noise::mp3 {

class Decoder {
public:
    // Searches the first frame; is_valid() tells whether one was found.
    explicit Decoder(std::unique_ptr<norv::resource::Resource> stream);

    bool is_valid() const { return layer3_.has_value(); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames in the stream, estimated from its size and the length
    // of the latest frame.
    int estimate_length() const;

    // Fills up to `frames` sample frames of interleaved samples and answers
    // how many it filled; fewer means the stream has ended.
    int fill(std::int16_t* window, int frames);
    // Back to the first frame. Filter and reservoir state and leftover
    // samples stay, so a looping stream flows on.
    void rewind();

private:
    FrameReader reader_;
    FrameHeader header_;
    int channels_ = 0;
    int frequency_ = 0;
    bool ended_ = false;
    std::optional<Layer3Decoder> layer3_;
    std::unique_ptr<PolyphaseFilter[]> filters_;
    std::optional<SampleCollector> collector_;
};

} // namespace norv::noise::mp3
