/*
 * Swaps a sample's sound for that of a file named after its instrument and sample. A flag kept per
 * thread is up while the file is opened and decoded, because opening a module can lead back here.
 */
#include "sample_override.h"

#include "norv/core/filesystem_string.h"
#include "norv/noise/data_source.h"

namespace norv::noise::xm {

namespace {

thread_local bool loading_override = false;

class OverrideGuard {
public:
    OverrideGuard() { loading_override = true; }
    ~OverrideGuard() { loading_override = false; }
    OverrideGuard(const OverrideGuard&) = delete;
    OverrideGuard& operator=(const OverrideGuard&) = delete;
};

} // namespace

bool load_sample_override(Sample& sample)
{
    if (loading_override || sample.length <= 0)
        return false;
    const OverrideGuard guard;
    const String name(("samples/" + sample.instrument_name + "_" + sample.name).c_str());
    const auto source = create_data_source(FilesystemString(name, true));
    if (!source)
        return false;
    // One more than the length: the mixer's interpolation also reads the next sample, so the last
    // one is repeated there.
    sample.data.assign(static_cast<std::size_t>(sample.length) + 1, 0);
    const int frames = source->skip(sample.length);
    if (frames > 0)
        source->decode(speaker::mono, sample.data.data(), 2, 16);
    sample.data[static_cast<std::size_t>(sample.length)] = sample.data[static_cast<std::size_t>(sample.length) - 1];
    sample.type |= sample_type::sixteen_bit;
    return true;
}

} // namespace norv::noise::xm
