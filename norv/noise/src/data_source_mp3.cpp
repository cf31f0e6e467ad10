/*
 * Decodes an MP3 stream window by window. skip() decodes the next frames into samples_ and sets
 * window_ to the count obtained; decode() then converts that window for one speaker, so skip()
 * comes first and decode() may follow once for each speaker.
 */
#include "norv/noise/data_source_mp3.h"

#include <memory>
#include <utility>

#include "norv/noise/sample_conversion.h"
#include "norv/resource/resource_manager.h"

namespace norv::noise {

DataSourceMp3::DataSourceMp3(const FilesystemString& name) {
    std::unique_ptr<resource::Resource> stream = resource::open(name + ".mp3");
    if (!stream) return;
    decoder_.emplace(std::move(stream));
    failed_ = !decoder_->is_valid();
    if (!failed_) skip(initial_drop);
}

bool DataSourceMp3::supports(int speaker) const {
    return !failed_ && (speaker == speaker::left || speaker == speaker::right);
}

int DataSourceMp3::get_frequency() const { return failed_ ? 0 : decoder_->frequency(); }

int DataSourceMp3::get_length() const { return failed_ ? 0 : decoder_->estimate_length(); }

int DataSourceMp3::skip(int n) {
    window_ = 0;
    if (failed_ || n <= 0) return 0;
    samples_.resize(std::size_t(n) * std::size_t(decoder_->channels()));
    window_ = decoder_->fill(samples_.data(), n);
    return window_;
}

void DataSourceMp3::decode(int speaker, void* destination, int stride, int bits) {
    if (failed_) return;
    const int channels = decoder_->channels();
    // samples_ holds interleaved 16-bit samples, so stereo frames lie 4 bytes apart and the right
    // speaker starts one sample in; window_ limits the conversion to what fill() delivered.
    convert_samples(samples_.data() + channel_for_speaker(speaker, channels), channels * 2, 2, 16, destination,
                    stride, bits, window_);
}

void DataSourceMp3::rewind() {
    if (!failed_) decoder_->rewind();
}

} // namespace norv::noise
