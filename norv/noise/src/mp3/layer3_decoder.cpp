/*
 * Decodes Layer III frames to PCM. For each frame, side info is read into side_ and main data
 * joins the reservoir; each granule then goes through scale factors, Huffman decoding and
 * requantization per channel, stereo processing over both, and finally the filter banks. The
 * reservoir, overlap_ and the caller's filters carry state from frame to frame, so frames must
 * arrive in stream order. Channel count and rate row come from the first header and stay fixed.
 */
#include "norv/noise/mp3/layer3_decoder.h"

#include <algorithm>

#include "bit_reader.h"
#include "tables.h"

namespace norv::noise::mp3 {

Layer3Decoder::Layer3Decoder(const FrameHeader& first)
    : channels_(first.channels()), rate_row_(first.rate_row()) {
    // The first granule adds its output to this overlap, so it has to start as silence.
    std::fill(&overlap_[0][0][0], &overlap_[0][0][0] + 2 * 32 * 18, 0.0f);
}

void Layer3Decoder::decode_frame(const FrameHeader& header, const std::uint8_t* frame, int size,
                                 PolyphaseFilter* filters, SampleCollector& collector) {
    // A clear protection bit means a 2-byte CRC comes before the side info.
    const int side_start = header.protection_bit ? 0 : 2;
    const int main_start = side_start + header.side_info_size();
    if (main_start > size) return;
    BitReader side_bits(frame + side_start, header.side_info_size());
    read_side_info(side_bits, header);

    // Keeps the append within the bytes that the frame holds.
    const int slots = std::clamp(header.main_data_slots, 0, size - main_start);
    reservoir_.append(frame + main_start, slots);
    // Append comes first because main_data_begin counts back from this frame's own main data into
    // bytes of earlier frames. A negative start drops the frame's samples, though its bytes have
    // been appended by then.
    const int start = reservoir_.locate(side_.main_data_begin, slots);
    if (start < 0) return;

    BitReader bits(reservoir_.data(), reservoir_.size());
    bits.set_position(start * 8);
    for (int granule = 0; granule < header.granules(); ++granule) {
        for (int channel = 0; channel < channels_; ++channel) {
            const GranuleChannel& info = side_.granules[granule][channel];
            const int part_start = bits.position();
            // part2_3_length covers scale factors and Huffman data together: starting at bit 100
            // with length 500, the part ends at 600.
            const int end = part_start + info.part2_3_length;
            if (header.version == 1) {
                read_scale_factors(bits, header, granule, channel);
            } else {
                read_lsf_scale_factors(bits, header, channel);
            }
            read_huffman(bits, info, end, channel);
            // Wherever Huffman reading stopped, the next channel starts at its proper bit, so a
            // damaged part does not shift those after it.
            bits.set_position(end);
            requantize(info, channel);
        }
        // Needs the requantized lines of both channels, hence the separate loops before and after
        // it.
        if (channels_ == 2 && header.mode == FrameHeader::joint_stereo) stereo(header, granule);
        for (int channel = 0; channel < channels_; ++channel) {
            hybrid(side_.granules[granule][channel], channel);
            std::int16_t pcm[32];
            // subbands_ is shared by the channels, so its 18 slots must be synthesized before
            // hybrid() runs for the next one. They give 18 * 32 = 576 samples.
            for (int slot = 0; slot < 18; ++slot) {
                filters[channel].synthesize(subbands_[slot], pcm);
                collector.write(channel, pcm, 32);
            }
        }
    }
    // Position counts from the reservoir's start and is rounded up to a whole byte: bit 1001
    // consumes 126 bytes.
    reservoir_.consume((bits.position() + 7) / 8);
}

void Layer3Decoder::read_side_info(BitReader& bits, const FrameHeader& header) {
    if (header.version == 1) {
        side_.main_data_begin = bits.read(9);
        // Skips the private bits. In mono, 9 + 5 + 4 bits and two granules of 59 make 136 bits,
        // the 17 bytes of side_info_size().
        bits.skip(channels_ == 1 ? 5 : 3);
        for (int channel = 0; channel < channels_; ++channel) side_.scfsi[channel] = bits.read(4);
    } else {
        side_.main_data_begin = bits.read(8);
        bits.skip(channels_ == 1 ? 1 : 2);
    }
    for (int granule = 0; granule < header.granules(); ++granule) {
        for (int channel = 0; channel < channels_; ++channel) {
            read_granule_channel(bits, header, side_.granules[granule][channel]);
        }
    }
}

void Layer3Decoder::read_granule_channel(BitReader& bits, const FrameHeader& header, GranuleChannel& info) {
    const bool lsf = header.version == 0;
    const auto& long_bands = band_tables[rate_row_].long_bands;
    info.part2_3_length = bits.read(12);
    // More than 288 pairs would not fit the granule's 576 lines.
    info.big_values = std::min<int>(bits.read(9), 288);
    info.global_gain = bits.read(8);
    info.scalefac_compress = bits.read(lsf ? 9 : 4);
    info.window_switching = bits.read_bit();
    if (info.window_switching) {
        // Block type 0 here is invalid; the frame is decoded anyway and only
        // its own samples suffer.
        info.block_type = bits.read(2);
        info.mixed_block = bits.read_bit();
        info.table_select[0] = bits.read(5);
        info.table_select[1] = bits.read(5);
        info.table_select[2] = 0;
        for (int& gain : info.subblock_gain) gain = bits.read(3);
        info.region1_start = (lsf && info.block_type != 2) ? 54 : 36;
        // An empty third region: only two table numbers are sent with window switching, and no
        // region counts, so the edges are implied.
        info.region2_start = 576;
    } else {
        info.block_type = 0;
        info.mixed_block = false;
        for (int& table : info.table_select) table = bits.read(5);
        // Counts are stored one below the number of bands: 7 and 5 end the regions at band edges 8
        // and 14.
        const int region0_count = bits.read(4);
        const int region1_count = bits.read(3);
        // Counts past the last band end the region at the granule's end.
        info.region1_start = long_bands[std::min(region0_count + 1, 22)];
        info.region2_start = long_bands[std::min(region0_count + region1_count + 2, 22)];
    }
    info.preflag = lsf ? false : bits.read_bit();
    info.scalefac_scale = bits.read(1);
    info.count1_table = bits.read(1);
}

void Layer3Decoder::read_scale_factors(BitReader& bits, const FrameHeader&, int granule, int channel) {
    const GranuleChannel& info = side_.granules[granule][channel];
    ScaleFactors& factors = scale_factors_[channel];
    const int slen1 = slen_table[0][info.scalefac_compress];
    const int slen2 = slen_table[1][info.scalefac_compress];
    if (info.short_blocks()) {
        int first_short = 0;
        // A mixed block sends eight long bands for the low lines, then short bands from 3 on.
        if (info.mixed_block) {
            for (int band = 0; band < 8; ++band) factors.long_bands[band] = bits.read(slen1);
            first_short = 3;
        }
        for (int band = first_short; band < 12; ++band) {
            for (int& factor : factors.short_bands[band]) factor = bits.read(band < 6 ? slen1 : slen2);
        }
        // The last band has no transmitted factor; clearing it removes what an earlier block may
        // have left.
        for (int& factor : factors.short_bands[12]) factor = 0;
        return;
    }
    static constexpr int groups[5] = {0, 6, 11, 16, 21};
    for (int group = 0; group < 4; ++group) {
        // A set bit reuses granule 0's factors, which are still in scale_factors_: scfsi 4 keeps
        // group 1, bands 6 to 10. Clearing the factors between granules would break this.
        if (granule == 1 && (side_.scfsi[channel] & (8 >> group))) continue;
        for (int band = groups[group]; band < groups[group + 1]; ++band) {
            factors.long_bands[band] = bits.read(group < 2 ? slen1 : slen2);
        }
    }
    factors.long_bands[21] = 0;
}

void Layer3Decoder::read_lsf_scale_factors(BitReader& bits, const FrameHeader& header, int channel) {
    GranuleChannel& info = side_.granules[0][channel];
    ScaleFactors& factors = scale_factors_[channel];
    int slen[4] = {};
    int table = 0;
    int compress = info.scalefac_compress;
    const bool intensity = header.mode == FrameHeader::joint_stereo && (header.mode_extension & 1) && channel == 1;
    if (!intensity) {
        if (compress < 400) {
            // For compress 250, the lengths are 15 / 5 = 3, 15 % 5 = 0, 10 >> 2 = 2 and 250 % 4 =
            // 2.
            slen[0] = (compress >> 4) / 5;
            slen[1] = (compress >> 4) % 5;
            slen[2] = (compress % 16) >> 2;
            slen[3] = compress % 4;
        } else if (compress < 500) {
            compress -= 400;
            slen[0] = (compress >> 2) / 5;
            slen[1] = (compress >> 2) % 5;
            slen[2] = compress % 4;
            table = 1;
        } else {
            compress -= 500;
            slen[0] = compress / 3;
            slen[1] = compress % 3;
            table = 2;
            // Implied by this range rather than sent as a bit. It replaces the false set by
            // read_granule_channel() and must be in place before requantize() runs.
            info.preflag = true;
        }
    } else {
        // The low bit is not part of the length code, which leaves 0 to 255 to split.
        compress >>= 1;
        if (compress < 180) {
            slen[0] = compress / 36;
            slen[1] = (compress % 36) / 6;
            slen[2] = compress % 6;
            table = 3;
        } else if (compress < 244) {
            compress -= 180;
            slen[0] = (compress % 64) >> 4;
            slen[1] = (compress % 16) >> 2;
            slen[2] = compress % 4;
            table = 4;
        } else {
            compress -= 244;
            slen[0] = compress / 3;
            slen[1] = compress % 3;
            table = 5;
        }
    }
    const int kind = info.short_blocks() ? (info.mixed_block ? 2 : 1) : 0;
    const std::uint8_t* counts = lsf_band_counts[table][kind];
    int slot = 0;
    for (int group = 0; group < 4; ++group) {
        // Largest value the length can hold: 7 for 3 bits, 0 for none. For intensity positions,
        // the MPEG-2 standard reserves it as the illegal position.
        const int limit = (1 << slen[group]) - 1;
        for (int i = 0; i < counts[group]; ++i, ++slot) {
            const int value = bits.read(slen[group]);
            if (kind == 0 || (kind == 2 && slot < 6)) {
                factors.long_bands[slot] = value;
                factors.long_limits[slot] = limit;
            } else {
                // Three windows per band: in a pure short block slot 7 is band 2, window 1. In a
                // mixed block the first six slots are long bands, so slot 6 maps to 9, which is
                // band 3, window 0.
                const int index = kind == 1 ? slot : slot - 6 + 9;
                factors.short_bands[index / 3][index % 3] = value;
                factors.short_limits[index / 3] = limit;
            }
        }
    }
    factors.long_bands[21] = 0;
    for (int& factor : factors.short_bands[12]) factor = 0;
}

} // namespace norv::noise::mp3
