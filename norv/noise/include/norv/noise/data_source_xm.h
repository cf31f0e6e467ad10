#pragma once
// A tracker module as a data source: the module player renders each window
// at 22050 Hz, 16-bit stereo. The song has no length it can tell; at its end
// the source answers an empty window once and starts the song again at its
// restart position.

#include <cstdint>
#include <memory>
#include <vector>

#include "norv/core/filesystem_string.h"
#include "norv/noise/data_source.h"

namespace norv::noise {

namespace xm {
class Module;
}

class DataSourceXm : public DataSource {
public:
    static constexpr int rate = 22050;

    // Opens name + ".xm" and loads it; the stream is closed again at once.
    explicit DataSourceXm(const FilesystemString& name);
    ~DataSourceXm() override;

    bool is_valid() const;

    bool supports(int speaker) const override;
    int get_frequency() const override;
    int get_length() const override;
    int skip(int n) override;
    void decode(int speaker, void* destination, int stride, int bits) override;
    void rewind() override;

private:
    std::unique_ptr<xm::Module> module_;
    std::vector<std::int16_t> window_;
    int window_frames_ = 0;
};

} // namespace norv::noise
