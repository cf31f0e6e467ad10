/*
 * Opens a sound by name, trying WAV, then MP3, then XM, and returns the first source that is
 * valid, or null when none is.
 */
#include "norv/noise/data_source.h"

#include "norv/noise/data_source_mp3.h"
#include "norv/noise/data_source_wav.h"
#include "norv/noise/data_source_xm.h"

namespace norv::noise {

int channel_for_speaker(int speaker, int channels)
{
    const bool right_hand =
        speaker == speaker::right || speaker == speaker::front_right || speaker == speaker::rear_right;
    // Mono data gives index 0 for both sides, so left and right read the same samples.
    return channels == 2 && right_hand ? 1 : 0;
}

std::unique_ptr<DataSource> create_data_source(const FilesystemString& name)
{
    if (auto wav = std::make_unique<DataSourceWav>(name); wav->is_valid())
        return wav;
    if (auto mp3 = std::make_unique<DataSourceMp3>(name); mp3->is_valid())
        return mp3;
    if (auto xm = std::make_unique<DataSourceXm>(name); xm->is_valid())
        return xm;
    return nullptr;
}

} // namespace norv::noise
