/*
 * Serves a WAV file from memory, its data acquired by name on construction and released by the
 * same name on destruction. skip() moves a window over the frames, and decode() converts that
 * window for one speaker, so its result depends on the last skip().
 */
#include "norv/noise/data_source_wav.h"

#include <algorithm>

#include "norv/noise/sample_conversion.h"
#include "norv/noise/wav_file.h"
#include "wav_cache.h"

namespace norv::noise {

DataSourceWav::DataSourceWav(const FilesystemString& name) : name_(name), file_(acquire_wav_file(name)) {}

DataSourceWav::~DataSourceWav() { release_wav_file(name_); }

bool DataSourceWav::is_valid() const { return file_.valid; }

bool DataSourceWav::supports(int speaker) const
{
    if (!file_.valid)
        return false;
    if (file_.channels == 1)
        return speaker == speaker::mono;
    return file_.channels == 2 && (speaker == speaker::left || speaker == speaker::right);
}

int DataSourceWav::get_frequency() const { return file_.sample_rate; }

int DataSourceWav::get_length() const
{
    return file_.valid ? static_cast<int>(file_.data.size() / static_cast<std::size_t>(file_.block_align)) : 0;
}

int DataSourceWav::skip(int n)
{
    window_start_ = position_;
    const int length = get_length();
    // At the end the position returns to 0, so the call after the one that reports 0 starts over.
    // With 100 frames, three calls of skip(80) give 80, 20 and 0, and a fourth gives 80.
    if (position_ >= length) {
        position_ = 0;
        window_ = 0;
        return 0;
    }
    window_ = std::clamp(n, 0, length - position_);
    position_ += window_;
    return window_;
}

void DataSourceWav::decode(int speaker, void* destination, int stride, int bits)
{
    if (!file_.valid)
        return;
    // For 16-bit stereo, a window at frame 10 and the right speaker give 10 * 4 + 1 * 2, byte 42.
    const std::size_t offset = static_cast<std::size_t>(window_start_) * static_cast<std::size_t>(file_.block_align) +
                               static_cast<std::size_t>(channel_for_speaker(speaker, file_.channels) *
                                                        file_.bytes_per_sample);
    convert_samples(file_.data.data() + offset, file_.block_align, file_.bytes_per_sample, file_.bits_per_sample,
                    destination, stride, bits, window_);
}

void DataSourceWav::rewind()
{
    window_start_ = 0;
    window_ = 0;
    position_ = 0;
}

} // namespace norv::noise
