#pragma once
// The polyphase synthesis filter bank of one output channel: 32 subband
// samples in, 32 PCM samples out.

#include <cstdint>

namespace norv::noise::mp3 {

class PolyphaseFilter {
public:
    static constexpr float output_scale = 32768.0f;

    PolyphaseFilter();

    // Clipped to 16 bits and truncated toward zero.
    void synthesize(const float subbands[32], std::int16_t pcm[32]);

private:
    // The last 16 blocks of 64 values, newest first from offset_, written
    // twice so that a window's reads never wrap.
    float values_[2048];
    int offset_ = 0;
};

} // namespace norv::noise::mp3
