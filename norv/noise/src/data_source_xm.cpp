/*
 * Renders an XM module to interleaved 16-bit stereo at a fixed rate. skip() renders the next
 * window and decode() converts one side of it, so a decode without a window writes nothing.
 */
#include "norv/noise/data_source_xm.h"

#include <algorithm>

#include "norv/noise/sample_conversion.h"
#include "norv/noise/xm/module.h"
#include "norv/resource/resource_manager.h"

namespace norv::noise {

DataSourceXm::DataSourceXm(const FilesystemString& name)
{
    if (const auto stream = resource::open(name + ".xm"))
        module_ = std::make_unique<xm::Module>(*stream, rate);
}

DataSourceXm::~DataSourceXm() = default;

bool DataSourceXm::is_valid() const { return module_ && module_->is_loaded(); }

bool DataSourceXm::supports(int speaker) const { return speaker == speaker::left || speaker == speaker::right; }

int DataSourceXm::get_frequency() const { return rate; }

// decode_whole() asks for at most this many frames at once, so from a module it gets nothing and
// returns false.
int DataSourceXm::get_length() const { return 0; }

int DataSourceXm::skip(int n)
{
    window_frames_ = 0;
    if (!is_valid() || n <= 0)
        return 0;
    window_.assign(2 * static_cast<std::size_t>(n), 0);
    window_frames_ = module_->render(window_.data(), n);
    // A module that has ended starts again on the next skip(), as the WAV source does.
    if (window_frames_ == 0)
        module_->restart();
    return window_frames_;
}

void DataSourceXm::decode(int speaker, void* destination, int stride, int bits)
{
    if (window_frames_ == 0)
        return;
    convert_samples(window_.data() + channel_for_speaker(speaker, 2), 4, 2, 16, destination, stride, bits,
                    window_frames_);
}

void DataSourceXm::rewind()
{
    window_frames_ = 0;
    if (is_valid())
        module_->restart();
}

} // namespace norv::noise
