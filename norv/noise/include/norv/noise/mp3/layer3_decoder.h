#pragma once
// Decodes Layer III frames: side information, the bit reservoir, scale
// factors, Huffman data, requantisation, stereo processing and the hybrid
// filter bank, handing 18 blocks of 32 subband samples per granule and
// channel to that channel's synthesis filter.

#include <cstdint>

#include "norv/noise/mp3/frame_header.h"
#include "norv/noise/mp3/polyphase_filter.h"
#include "norv/noise/mp3/reservoir.h"
#include "norv/noise/mp3/sample_collector.h"

namespace norv::noise::mp3 {

class BitReader;

struct GranuleChannel {
    int part2_3_length = 0;
    int big_values = 0; // pairs, at most 288
    int global_gain = 0;
    int scalefac_compress = 0;
    bool window_switching = false;
    int block_type = 0;
    bool mixed_block = false;
    int table_select[3] = {};
    int subblock_gain[3] = {};
    int region1_start = 0; // lines, at most 576
    int region2_start = 0;
    bool preflag = false;
    int scalefac_scale = 0;
    int count1_table = 0;

    bool short_blocks() const { return window_switching && block_type == 2; }
};

struct SideInfo {
    int main_data_begin = 0;
    int scfsi[2] = {};
    GranuleChannel granules[2][2]; // granule, channel
};

struct ScaleFactors {
    int long_bands[22] = {};
    int short_bands[13][3] = {};
    // Intensity positions that mean "no intensity" in MPEG-2 streams, by band.
    int long_limits[22] = {};
    int short_limits[13] = {};
};

class Layer3Decoder {
public:
    // Channel count and frame layout come from the stream's first header.
    explicit Layer3Decoder(const FrameHeader& first);

    // Decodes the frame whose bytes follow the header; the output goes
    // through the filters (one per channel) into the collector. A frame whose
    // main data is not in the reservoir gives no samples.
    void decode_frame(const FrameHeader& header, const std::uint8_t* frame, int size,
                      PolyphaseFilter* filters, SampleCollector& collector);

private:
    void read_side_info(BitReader& bits, const FrameHeader& header);
    void read_granule_channel(BitReader& bits, const FrameHeader& header, GranuleChannel& info);
    void read_scale_factors(BitReader& bits, const FrameHeader& header, int granule, int channel);
    void read_lsf_scale_factors(BitReader& bits, const FrameHeader& header, int channel);
    void read_huffman(BitReader& bits, const GranuleChannel& info, int end, int channel);
    void requantize(const GranuleChannel& info, int channel);
    void stereo(const FrameHeader& header, int granule);
    void intensity_stereo(const FrameHeader& header, int granule);
    void hybrid(const GranuleChannel& info, int channel);

    int channels_;
    int rate_row_;
    Reservoir reservoir_;
    SideInfo side_;
    ScaleFactors scale_factors_[2];
    int values_[2][576];
    int nonzero_[2] = {576, 576}; // lines up to the last non-zero one
    float lines_[2][576];
    float overlap_[2][32][18];
    float subbands_[18][32]; // time slot, subband
};

} // namespace norv::noise::mp3
