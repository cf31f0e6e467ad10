/*
 * Keeps a cache of decoded sounds in DirectSound buffers, counted by reference. Acquiring looks up
 * the hardware, type and name; a miss constructs a ChannelStaticRep, which opens the source,
 * derives layout and byte size, creates the buffer and decodes into it. Pair each acquire with one
 * release: the iterator handed out is the caller's hold on the entry, and std::map keeps it valid
 * while other entries come and go.
 */
#include "shared_sound.h"

#include <algorithm>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/noise/hard/directx8/hardware.h"

namespace norv::noise::hard::directx8 {

namespace {

SharedSounds& shared_sounds()
{
    static SharedSounds sounds;
    return sounds;
}

} // namespace

ChannelStaticRep::ChannelStaticRep(Hardware& hardware, const Atom& type, const FilesystemString& name)
    : hardware_(hardware), source_(create_data_source(name))
{
    if (source_ == nullptr)
        throw GluckBadResource("norv::noise::hard::directx8::ChannelStaticRep::ChannelStaticRep",
                               "Could not create DataSource for static channel", name);
    layout_ = layout_for(type, source_->get_frequency());
    layout_.flags |= dsound::DSBCAPS_LOCDEFER;
    // A sound larger than a buffer may be gets a size the device refuses.
    const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(source_->get_length(), 0)) *
                                static_cast<std::uint64_t>(layout_.block_align);
    // The 64-bit product cannot wrap before it is compared: 100,000 frames at 4 bytes give
    // 400,000. A negative length counts as 0.
    size_ = bytes <= dsound::DSBSIZE_MAX ? static_cast<std::uint32_t>(bytes) : 0;
    const dsound::DSBUFFERDESC description = describe_buffer(layout_.flags, size_, layout_.format);
    if (!dsound::succeeded(hardware_.get_device()->CreateSoundBuffer(&description, &buffer_, nullptr))) {
        // has_buffer() and the destructor both go by this pointer, so a failed call must leave it
        // null.
        buffer_ = nullptr;
        logs::log() << "CreateSoundBuffer() failed. sound: " << name.get_text() << "\n";
        return;
    }
    fill(name);
}

ChannelStaticRep::~ChannelStaticRep()
{
    if (buffer_ != nullptr)
        buffer_->Release();
}

void ChannelStaticRep::fill(const FilesystemString& name)
{
    void* region = nullptr;
    std::uint32_t region_bytes = 0;
    void* second = nullptr;
    std::uint32_t second_bytes = 0;
    if (!dsound::succeeded(buffer_->Lock(0, size_, &region, &region_bytes, &second, &second_bytes, 0))) {
        logs::log() << "buffer->Lock() failed. sound: " << name.get_text() << "\n";
        return;
    }
    // Locking the full size from offset 0 gives one unwrapped region, so the second one is
    // unlocked with 0 bytes.
    const int frames = static_cast<int>(region_bytes / static_cast<std::uint32_t>(layout_.block_align));
    if (!decode_whole(*source_, layout_, static_cast<std::uint8_t*>(region), frames))
        logs::log() << "SoundSource failed to decode promissed number of samples: " << name.get_text() << "\n";
    buffer_->Unlock(region, region_bytes, second, 0);
}

dsound::IDirectSoundBuffer* ChannelStaticRep::create_diplicate() const
{
    dsound::IDirectSoundBuffer* duplicate = nullptr;
    // Needs has_buffer() to be true. The duplicate shares the original's sample memory but has its
    // own reference, which the caller releases.
    if (!dsound::succeeded(hardware_.get_device()->DuplicateSoundBuffer(buffer_, &duplicate)) ||
        duplicate == nullptr)
        throw Gluck("norv::noise::hard::directx8::ChannelStaticRep::create_diplicate",
                    "DuplicateSoundBuffer() failed");
    return duplicate;
}

SharedSounds::iterator acquire_shared_sound(Hardware& hardware, const Atom& type, const FilesystemString& name)
{
    const SharedSoundKey key(&hardware, type, name.get_text());
    auto entry = shared_sounds().find(key);
    if (entry == shared_sounds().end()) {
        // Built before the map is touched, so a throwing constructor leaves no half-made entry. A
        // sound without a buffer is cached too, and is not retried while references remain.
        auto sound = std::make_unique<ChannelStaticRep>(hardware, type, name);
        entry = shared_sounds().emplace(key, SharedSound{std::move(sound), 0}).first;
    }
    ++entry->second.references;
    return entry;
}

void release_shared_sound(SharedSounds::iterator entry)
{
    if (--entry->second.references == 0)
        shared_sounds().erase(entry);
}

} // namespace norv::noise::hard::directx8
