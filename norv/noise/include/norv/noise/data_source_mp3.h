#pragma once
// An MP3 file as a data source. The first 1105 sample frames of every stream
// are dropped: the decoder's delay and the encoder's padding.

#include <cstdint>
#include <optional>
#include <vector>

#include "norv/core/filesystem_string.h"
#include "norv/noise/data_source.h"
#include "norv/noise/mp3/decoder.h"

namespace norv::noise {

class DataSourceMp3 : public DataSource {
public:
    static constexpr int initial_drop = 1105;

    // Opens name + ".mp3" and finds its first frame.
    explicit DataSourceMp3(const FilesystemString& name);

    bool is_valid() const { return !failed_; }

    // Speakers 1 and 2; a mono stream feeds both the same.
    bool supports(int speaker) const override;
    int get_frequency() const override;
    // An estimate from the file size and the latest frame's length.
    int get_length() const override;
    // A window shorter than n means the stream has run out; 0 that it has ended.
    int skip(int n) override;
    void decode(int speaker, void* destination, int stride, int bits) override;
    // Back to the first frame; the initial frames are not dropped again.
    void rewind() override;

private:
    std::optional<mp3::Decoder> decoder_;
    bool failed_ = true;
    std::vector<std::int16_t> samples_;
    int window_ = 0;
};

} // namespace norv::noise
