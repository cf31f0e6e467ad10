#pragma once
// The WAV reader: RIFF "WAVE" files of integer PCM (8-bit unsigned, 16-, 24-
// and 32-bit signed). Every field is read little-endian and every size
// checked against the bytes the stream holds.

#include <string>

#include "norv/resource/resource.h"

namespace norv::noise {

struct WavFile {
    // The container of one sample: block align / channels, 1 to 4.
    int bytes_per_sample = 0;
    // The declared precision, 1 to 8 * bytes_per_sample.
    int bits_per_sample = 0;
    // Bytes of one sample frame.
    int block_align = 0;
    int channels = 0;
    int sample_rate = 0;
    // The data chunk, clamped to the bytes present.
    std::string data;
    // The file parsed and its samples can be converted; nothing else is.
    bool valid = false;
};

// Reads from the stream's position. Never throws for bad data: such a file
// comes back not valid.
WavFile read_wav_file(resource::Resource& stream);

} // namespace norv::noise
