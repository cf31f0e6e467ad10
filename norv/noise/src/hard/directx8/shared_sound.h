#pragma once
// A sound decoded once into a DirectSound buffer, shared by every static
// channel of the same hardware, type and name; each playing channel plays a
// duplicate of the buffer. The cache of them is engine-wide. Main thread
// only.

#include <map>
#include <memory>
#include <tuple>

#include "layout.h"
#include "norv/core/filesystem_string.h"
#include "norv/noise/data_source.h"

namespace norv::noise::hard::directx8 {

class Hardware;

class ChannelStaticRep {
public:
    // Decodes the named sound into a new buffer. Throws GluckBadResource when
    // no data source opens the name; a buffer that cannot be made or filled
    // is logged and left out (or silent).
    ChannelStaticRep(Hardware& hardware, const Atom& type, const FilesystemString& name);
    ~ChannelStaticRep();
    ChannelStaticRep(const ChannelStaticRep&) = delete;
    ChannelStaticRep& operator=(const ChannelStaticRep&) = delete;

    // Null when the buffer could not be made: such a sound plays nothing.
    bool has_buffer() const { return buffer_ != nullptr; }
    // A new duplicate of the buffer; throws norv::Gluck when the device
    // makes none.
    platform::dsound::IDirectSoundBuffer* create_diplicate() const;

    const Layout& get_layout() const { return layout_; }
    std::uint32_t get_size() const { return size_; }
    int get_rate() const { return source_->get_frequency(); }

private:
    void fill(const FilesystemString& name);

    Hardware& hardware_;
    Layout layout_;
    platform::dsound::IDirectSoundBuffer* buffer_ = nullptr;
    std::uint32_t size_ = 0;
    std::unique_ptr<DataSource> source_;
};

// Hardware, type, then the name's bytes.
using SharedSoundKey = std::tuple<const Hardware*, Atom, String>;

struct SharedSound {
    std::unique_ptr<ChannelStaticRep> sound;
    int references = 0;
};

using SharedSounds = std::map<SharedSoundKey, SharedSound>;

// The entry of the key with one more reference, made (and decoded) when
// missing; a failing decode leaves no entry.
SharedSounds::iterator acquire_shared_sound(Hardware& hardware, const Atom& type, const FilesystemString& name);
// The last reference frees the sound and erases the entry.
void release_shared_sound(SharedSounds::iterator entry);

} // namespace norv::noise::hard::directx8
