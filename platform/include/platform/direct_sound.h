#pragma once
// A DirectSound 8-shaped sound device of our own: a software mixer over SDL2
// audio at 22050 Hz, 16-bit stereo. Only the calls the sound engine makes
// exist, with DirectSound's units, ranges, flags and results: buffers play
// and loop with cursors that move as the mix consumes them, duplicates share
// sample memory, volume and pan attenuate in hundredths of a decibel, mono
// buffers can be placed in 3-D around a listener. Objects are reference
// counted: every pointer handed out is released by its holder.
//
// Threads: the calls may come from any one thread while the mixer runs in
// SDL's audio thread. Lock hands out the memory itself and holds no lock
// while the caller writes, so the caller keeps to the span between the
// write cursor and the play cursor, as DirectSound's contract says.

#include <cstdint>
#include <memory>

namespace norv::platform::dsound {

using HRESULT = std::int32_t;

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
inline constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);

inline bool succeeded(HRESULT result) { return result >= 0; }

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
bool operator==(const GUID& a, const GUID& b);

extern const GUID IID_IDirectSound3DListener;
extern const GUID IID_IDirectSound3DBuffer;
extern const GUID IID_IKsPropertySet;
extern const GUID KSDATAFORMAT_SUBTYPE_PCM;

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

#pragma pack(push, 1)
// 18 bytes.
struct WAVEFORMATEX {
    std::uint16_t wFormatTag;
    std::uint16_t nChannels;
    std::uint32_t nSamplesPerSec;
    std::uint32_t nAvgBytesPerSec;
    std::uint16_t nBlockAlign;
    std::uint16_t wBitsPerSample;
    std::uint16_t cbSize;
};
// 40 bytes; cbSize 22 counts what follows Format.
struct WAVEFORMATEXTENSIBLE {
    WAVEFORMATEX Format;
    std::uint16_t wValidBitsPerSample;
    std::uint32_t dwChannelMask;
    GUID SubFormat;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18 && sizeof(WAVEFORMATEXTENSIBLE) == 40);

// dwSize is 36, the size the original 32-bit layout has.
struct DSBUFFERDESC {
    std::uint32_t dwSize;
    std::uint32_t dwFlags;
    std::uint32_t dwBufferBytes;
    std::uint32_t dwReserved;
    const WAVEFORMATEX* lpwfxFormat;
    GUID guid3DAlgorithm;
};
inline constexpr std::uint32_t DSBUFFERDESC_SIZE = 36;

// dwSize is 96.
struct DSCAPS {
    std::uint32_t dwSize;
    std::uint32_t dwFlags;
    std::uint32_t dwMinSecondarySampleRate;
    std::uint32_t dwMaxSecondarySampleRate;
    std::uint32_t dwPrimaryBuffers;
    std::uint32_t dwMaxHwMixingAllBuffers;
    std::uint32_t dwMaxHwMixingStaticBuffers;
    std::uint32_t dwMaxHwMixingStreamingBuffers;
    std::uint32_t dwFreeHwMixingAllBuffers;
    std::uint32_t dwFreeHwMixingStaticBuffers;
    std::uint32_t dwFreeHwMixingStreamingBuffers;
    std::uint32_t dwMaxHw3DAllBuffers;
    std::uint32_t dwMaxHw3DStaticBuffers;
    std::uint32_t dwMaxHw3DStreamingBuffers;
    std::uint32_t dwFreeHw3DAllBuffers;
    std::uint32_t dwFreeHw3DStaticBuffers;
    std::uint32_t dwFreeHw3DStreamingBuffers;
    std::uint32_t dwTotalHwMemBytes;
    std::uint32_t dwFreeHwMemBytes;
    std::uint32_t dwMaxContigFreeHwMemBytes;
    std::uint32_t dwUnlockTransferRateHwBuffers;
    std::uint32_t dwPlayCpuOverheadSwBuffers;
    std::uint32_t dwReserved1;
    std::uint32_t dwReserved2;
};
static_assert(sizeof(DSCAPS) == 96);

inline constexpr std::uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
inline constexpr std::uint32_t DSBCAPS_CTRL3D = 0x10;
inline constexpr std::uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
inline constexpr std::uint32_t DSBCAPS_CTRLPAN = 0x40;
inline constexpr std::uint32_t DSBCAPS_CTRLVOLUME = 0x80;
inline constexpr std::uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
inline constexpr std::uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;
inline constexpr std::uint32_t DSBCAPS_LOCDEFER = 0x40000;

inline constexpr std::uint32_t DSSCL_NORMAL = 1;
inline constexpr std::uint32_t DSSCL_PRIORITY = 2;
inline constexpr std::uint32_t DSBPLAY_LOOPING = 0x1;
inline constexpr std::uint32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr std::uint32_t DSBSTATUS_LOOPING = 0x4;
inline constexpr std::uint32_t DS3D_IMMEDIATE = 0x0;
inline constexpr std::uint32_t DS3D_DEFERRED = 0x1;

inline constexpr std::int32_t DSBVOLUME_MIN = -10000;
inline constexpr std::int32_t DSBVOLUME_MAX = 0;
inline constexpr std::int32_t DSBPAN_LEFT = -10000;
inline constexpr std::int32_t DSBPAN_RIGHT = 10000;
inline constexpr std::uint32_t DSBFREQUENCY_ORIGINAL = 0;
inline constexpr std::uint32_t DSBFREQUENCY_MIN = 100;
inline constexpr std::uint32_t DSBFREQUENCY_MAX = 200000;
inline constexpr std::uint32_t DSBSIZE_MIN = 4;
inline constexpr std::uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

// The mix format: what the primary buffer takes and the device plays.
inline constexpr int mix_rate = 22050;
inline constexpr int mix_channels = 2;

class IUnknown {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    // The other interface of the same object, counted; DSERR_NOINTERFACE
    // with a null answer when the object has none.
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;

protected:
    ~IUnknown() = default;
};

class IDirectSoundBuffer : public IUnknown {
public:
    virtual HRESULT GetStatus(std::uint32_t* status) = 0;
    virtual HRESULT GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) = 0;
    virtual HRESULT SetCurrentPosition(std::uint32_t position) = 0;
    // Only the primary buffer takes a format: the mix format.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    virtual HRESULT SetVolume(std::int32_t volume) = 0;
    virtual HRESULT SetPan(std::int32_t pan) = 0;
    virtual HRESULT SetFrequency(std::uint32_t frequency) = 0;
    virtual HRESULT Play(std::uint32_t reserved, std::uint32_t priority, std::uint32_t flags) = 0;
    virtual HRESULT Stop() = 0;
    // Pointers into the buffer's memory: the span from offset, wrapping into
    // a second region at the end. flags must be 0.
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* first_bytes,
                         void** second, std::uint32_t* second_bytes, std::uint32_t flags) = 0;
    virtual HRESULT Unlock(void* first, std::uint32_t first_bytes, void* second, std::uint32_t second_bytes) = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

class IDirectSound3DBuffer : public IUnknown {
public:
    virtual HRESULT SetPosition(float x, float y, float z, std::uint32_t apply) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, std::uint32_t apply) = 0;
    virtual HRESULT SetMinDistance(float distance, std::uint32_t apply) = 0;
    virtual HRESULT SetMaxDistance(float distance, std::uint32_t apply) = 0;

protected:
    ~IDirectSound3DBuffer() = default;
};

class IDirectSound3DListener : public IUnknown {
public:
    virtual HRESULT SetPosition(float x, float y, float z, std::uint32_t apply) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, std::uint32_t apply) = 0;
    virtual HRESULT SetOrientation(float front_x, float front_y, float front_z, float top_x, float top_y,
                                   float top_z, std::uint32_t apply) = 0;
    // Applies every deferred setting of the listener and of every 3-D buffer.
    virtual HRESULT CommitDeferredSettings() = 0;

protected:
    ~IDirectSound3DListener() = default;
};

class IDirectSound8 : public IUnknown {
public:
    virtual HRESULT SetCooperativeLevel(void* window, std::uint32_t level) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      void* outer) = 0;
    virtual HRESULT GetCaps(DSCAPS* caps) = 0;
    // A buffer over the same sample memory with its own cursor, status and
    // controls, stopped at 0 with the original's settings.
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** duplicate) = 0;

protected:
    ~IDirectSound8() = default;
};

// The library the sound engine loads at run time.
class DirectSoundLibrary {
public:
    virtual ~DirectSoundLibrary() = default;
    // Loading the library and finding its entry point: false when sound
    // cannot start at all.
    virtual bool load() = 0;
    // The default device (a null GUID) without aggregation.
    virtual HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** direct_sound, void* outer) = 0;
};

// The real device: SDL2 audio, mixed in SDL's audio thread. Loading starts
// SDL's audio subsystem, which fails for a driver that does not exist;
// creating opens the default output, which fails without a sound device.
std::unique_ptr<DirectSoundLibrary> make_sdl_direct_sound();

// No audio device and no thread: the owner pulls the mix, so cursors move
// exactly by the frames rendered.
class ManualDirectSound : public DirectSoundLibrary {
public:
    // The write cursor runs this many output frames ahead of the play cursor
    // (at least one block) while a buffer plays.
    explicit ManualDirectSound(int lookahead_frames = 1);
    ~ManualDirectSound() override;

    bool load() override { return true; }
    HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** direct_sound, void* outer) override;

    // Mixes the next frames of the device made last (silence without one)
    // into interleaved left, right samples.
    void render(std::int16_t* out, int frames);

private:
    struct Rep;
    std::unique_ptr<Rep> rep_;
};

} // namespace norv::platform::dsound
