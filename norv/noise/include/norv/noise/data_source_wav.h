#pragma once
// A WAV file as a data source. The file is read once and shared by every
// source of the same name while any of them lives.

#include "norv/core/filesystem_string.h"
#include "norv/noise/data_source.h"

namespace norv::noise {

struct WavFile;

class DataSourceWav : public DataSource {
public:
    // Reads name + ".wav" unless a living source already did.
    explicit DataSourceWav(const FilesystemString& name);
    ~DataSourceWav() override;

    bool is_valid() const;

    // A mono file feeds speaker 0, a stereo file speakers 1 and 2.
    bool supports(int speaker) const override;
    int get_frequency() const override;
    // Data bytes / block align.
    int get_length() const override;
    // At the end: back to the first frame, answering 0 once.
    int skip(int n) override;
    void decode(int speaker, void* destination, int stride, int bits) override;
    void rewind() override;

private:
    FilesystemString name_;
    const WavFile& file_;
    int window_start_ = 0;
    int window_ = 0;
    int position_ = 0;
};

} // namespace norv::noise
