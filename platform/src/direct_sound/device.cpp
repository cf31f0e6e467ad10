/*
 * Turns creation requests into buffer objects that all share one mixer, and reports what the
 * device can do. A description is checked first, and for a secondary buffer its wave format is
 * reduced to a SoundFormat, before anything is allocated. Since each buffer holds the mixer too,
 * buffers can outlive the device, but the output closes with the device. The interface ids and the
 * GUID comparison defined here also serve the buffers' own QueryInterface.
 */
#include "device.h"

#include <cstring>

#include "primary_buffer.h"
#include "secondary_buffer.h"

namespace norv::platform::dsound {

const GUID IID_IDirectSound3DListener{0x279AFA84, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectSound3DBuffer{0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IKsPropertySet{0x31EFAC30, 0x515C, 0x11D0, {0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93}};
const GUID KSDATAFORMAT_SUBTYPE_PCM{0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace {

// PCM of 8 or 16 bits in 1, 2 or 6 channels, plainly or as the extensible
// form with the PCM subformat; false for anything else, a zeroed format too.
bool read_format(const WAVEFORMATEX& format, SoundFormat& out)
{
    if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        const auto& extensible = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format);
        // The size is tested first because SubFormat lies beyond the plain header and may only be
        // read when the caller supplied the 22 extra bytes.
        if (format.cbSize < 22 || !(extensible.SubFormat == KSDATAFORMAT_SUBTYPE_PCM))
            return false;
    } else if (format.wFormatTag != WAVE_FORMAT_PCM) {
        return false;
    }
    const int channels = format.nChannels;
    const int bits = format.wBitsPerSample;
    // The block size has to agree with the other fields, as the mixer and the cursors count in
    // blocks: 6 channels of 16 bits need 12 bytes.
    if ((channels != 1 && channels != 2 && channels != 6) || (bits != 8 && bits != 16) ||
        format.nBlockAlign != channels * bits / 8 || format.nSamplesPerSec < DSBFREQUENCY_MIN ||
        format.nSamplesPerSec > DSBFREQUENCY_MAX)
        return false;
    out = {channels, bits, format.nBlockAlign, static_cast<int>(format.nSamplesPerSec)};
    return true;
}

} // namespace

Device::Device(std::shared_ptr<Mixer> mixer, std::shared_ptr<void> output)
    : mixer_(std::move(mixer)), output_(std::move(output))
{
}

Device::~Device()
{
    {
        // A primary buffer may still hold the mixer and be played later, so the callback into the
        // output is cleared first. The lock must be released before the output closes: a mixing
        // pass needs it to finish, and the close would wait for that pass for ever.
        const std::lock_guard guard(mixer_->lock());
        mixer_->run_output = nullptr;
    }
    // Closing the output waits for a mixing pass under way.
    output_.reset();
}

HRESULT Device::QueryInterface(const GUID&, void** object)
{
    if (object != nullptr)
        *object = nullptr;
    return DSERR_NOINTERFACE;
}

HRESULT Device::SetCooperativeLevel(void*, std::uint32_t level)
{
    // The level is only range-checked; neither it nor the window is kept.
    return level >= DSSCL_NORMAL && level <= 3 ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT Device::CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, void* outer)
{
    // The result is cleared before the other checks, so a refused call leaves null behind. A new
    // buffer starts with a count of 1, which belongs to the caller.
    if (buffer == nullptr)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (description == nullptr || description->dwSize != DSBUFFERDESC_SIZE || outer != nullptr)
        return DSERR_INVALIDPARAM;
    const std::uint32_t flags = description->dwFlags;
    if ((flags & DSBCAPS_PRIMARYBUFFER) != 0) {
        if (description->dwBufferBytes != 0 || description->lpwfxFormat != nullptr)
            return DSERR_INVALIDPARAM;
        *buffer = new PrimaryBuffer(mixer_, flags);
        return DS_OK;
    }
    SoundFormat format;
    if (description->lpwfxFormat == nullptr || !read_format(*description->lpwfxFormat, format))
        return DSERR_BADFORMAT;
    const std::uint32_t bytes = description->dwBufferBytes;
    // A buffer must hold at least one whole block, or the voice would have no frame to play.
    if (bytes < DSBSIZE_MIN || bytes > DSBSIZE_MAX || bytes < static_cast<std::uint32_t>(format.block_align))
        return DSERR_INVALIDPARAM;
    // Placement works out one left and one right gain from a single point, so only mono sources
    // may have it.
    if ((flags & DSBCAPS_CTRL3D) != 0 && format.channels != 1)
        return DSERR_INVALIDPARAM;
    *buffer = new SecondaryBuffer(mixer_, format, bytes, flags);
    return DS_OK;
}

HRESULT Device::GetCaps(DSCAPS* caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DSCAPS))
        return DSERR_INVALIDPARAM;
    *caps = DSCAPS{};
    caps->dwSize = sizeof(DSCAPS);
    // Primary and secondary buffers in mono and stereo, 8 and 16 bits, any
    // rate in the range: everything mixed in software.
    constexpr std::uint32_t primary_formats = 0x000F;
    constexpr std::uint32_t continuous_rate = 0x0010;
    constexpr std::uint32_t secondary_formats = 0x0F00;
    caps->dwFlags = primary_formats | continuous_rate | secondary_formats;
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
}

HRESULT Device::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate)
{
    if (duplicate == nullptr)
        return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    // The cast yields null for a null original and for a primary buffer alike, so both are refused
    // here.
    auto* secondary = dynamic_cast<SecondaryBuffer*>(original);
    if (secondary == nullptr)
        return DSERR_INVALIDPARAM;
    *duplicate = new SecondaryBuffer(*secondary);
    return DS_OK;
}

} // namespace norv::platform::dsound
