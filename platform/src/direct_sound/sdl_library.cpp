// The real device: SDL2 audio. SDL converts our 22050 Hz 16-bit stereo to
// whatever the hardware takes, and calls the mixer from its audio thread.

#include <SDL.h>

#include "device.h"

namespace norv::platform::dsound {

namespace {

// Used both as SDL's buffer size and as the mixer's lookahead, so the write cursor runs one
// callback ahead: about 46 ms at 22050 Hz.
constexpr Uint16 device_frames = 1024;

// Owns one open SDL device. Copying is disabled because a second owner would close the same id
// again.
class SdlOutput {
public:
    explicit SdlOutput(SDL_AudioDeviceID id) : id_(id) {}
    ~SdlOutput() { SDL_CloseAudioDevice(id_); }
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // SDL's argument means pause, hence the inversion.
    void run(bool running) { SDL_PauseAudioDevice(id_, running ? 0 : 1); }

private:
    SDL_AudioDeviceID id_;
};

void mix_into(void* mixer, Uint8* stream, int bytes)
{
    // A stereo frame takes 4 bytes, so 4096 bytes are 1024 frames.
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<std::int16_t*>(stream), bytes / (2 * mix_channels));
}

class SdlDirectSound : public DirectSoundLibrary {
public:
    ~SdlDirectSound() override
    {
        if (!loaded_)
            return;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL is shut down completely only when no other subsystem is still in use.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }

    bool load() override
    {
        // Repeated calls initialise the subsystem once, matching the single quit in the
        // destructor; after a failure the next call tries again.
        if (!loaded_)
            loaded_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        return loaded_;
    }

    HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** direct_sound, void* outer) override
    {
        if (direct_sound == nullptr || device != nullptr || outer != nullptr)
            return DSERR_INVALIDPARAM;
        *direct_sound = nullptr;
        if (!loaded_)
            return DSERR_NODRIVER;
        // The mixer lives at least as long as the SDL device that calls it.
        auto mixer = std::make_shared<Mixer>(device_frames);
        SDL_AudioSpec want{};
        want.freq = mix_rate;
        want.format = AUDIO_S16SYS;
        want.channels = mix_channels;
        want.samples = device_frames;
        want.callback = mix_into;
        want.userdata = mixer.get();
        SDL_AudioSpec have{};
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0)
            return DSERR_NODRIVER;
        auto output = std::make_shared<SdlOutput>(id);
        // The callback holds a plain pointer: shared ownership would keep the SDL device open as
        // long as any buffer held the mixer. It can be set without the lock because SDL opens
        // devices paused, so no callback runs yet.
        mixer->run_output = [output = output.get()](bool running) { output->run(running); };
        *direct_sound = new Device(mixer, std::shared_ptr<void>(output, output.get()));
        return DS_OK;
    }

private:
    bool loaded_ = false;
};

} // namespace

std::unique_ptr<DirectSoundLibrary> make_sdl_direct_sound() { return std::make_unique<SdlDirectSound>(); }

} // namespace norv::platform::dsound
