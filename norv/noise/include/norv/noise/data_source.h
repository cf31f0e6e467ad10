#pragma once
// A sound being decoded. Channels pull it in windows: skip() chooses the next
// window, then decode() writes that window once per speaker of the channel's
// layout, converted to the channel's bit depth. The same window may be decoded
// any number of times until the next skip(). Main thread only.

#include <memory>

#include "norv/core/filesystem_string.h"

namespace norv::noise {

// Speaker numbers of decode() and supports().
namespace speaker {
inline constexpr int mono = 0;
inline constexpr int left = 1;
inline constexpr int right = 2;
inline constexpr int front_left = 3;
inline constexpr int front_right = 4;
inline constexpr int rear_left = 5;
inline constexpr int rear_right = 6;
inline constexpr int low_frequency = 7;
inline constexpr int centre = 8;
} // namespace speaker

// Which channel of a source with that many channels feeds the speaker: the
// right-hand speakers take the second channel of a stereo source, everything
// else (and every speaker of a mono source) the first.
int channel_for_speaker(int speaker, int channels);

class DataSource {
public:
    DataSource() = default;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;
    virtual ~DataSource() = default;

    // Whether the source can feed that speaker.
    virtual bool supports(int speaker) const = 0;
    // Sample rate in Hz.
    virtual int get_frequency() const = 0;
    // Length in sample frames; 0 when the source cannot tell.
    virtual int get_length() const = 0;
    // Selects the next window of at most n frames and answers its size; 0
    // means the source has ended.
    virtual int skip(int n) = 0;
    // Writes every frame of the current window for one speaker, stride bytes
    // apart, as signed little-endian integers of that many bits (8-bit output
    // is unsigned).
    virtual void decode(int speaker, void* destination, int stride, int bits) = 0;
    // Back to the start.
    virtual void rewind() = 0;
};

// The first of name + ".wav", name + ".mp3", name + ".xm" that opens as a
// sound; null when none does. Never throws for bad data.
std::unique_ptr<DataSource> create_data_source(const FilesystemString& name);

} // namespace norv::noise
