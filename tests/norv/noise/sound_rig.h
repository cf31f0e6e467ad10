#pragma once
// The sound engine as the application builds it, over a manual mixer that
// the test pumps: every frame step mixes that many output frames, then runs
// the engine's frame updates with the matching time.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "norv/noise/hard/directx8/creator.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/manager.h"
#include "norv/noise/sound_content.h"
#include "platform/direct_sound.h"

namespace norv::testing_support {

class SoundCreators : public virtual noise::hard::HardwareManager::Creator,
                      public virtual noise::Manager::Creator,
                      public virtual noise::hard::null::Creator,
                      public virtual noise::hard::directx8::Creator {
public:
    explicit SoundCreators(std::unique_ptr<platform::dsound::DirectSoundLibrary> library)
        : logs::Creator(String()), noise::hard::directx8::Creator(std::move(library))
    {
    }
};

class SoundRig {
public:
    explicit SoundRig(int lookahead_frames = 1)
        : mixer_(new platform::dsound::ManualDirectSound(lookahead_frames)),
          creators_(std::unique_ptr<platform::dsound::DirectSoundLibrary>(mixer_))
    {
    }

    // Interleaved stereo output of the frames mixed, then the frame updates.
    std::vector<std::int16_t> step(int frames)
    {
        std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames));
        mixer_->render(out.data(), frames);
        const double seconds = frames / 22050.0;
        noise::Manager::Creator::update(seconds);
        noise::hard::directx8::Creator::update(seconds);
        return out;
    }

    noise::hard::directx8::Hardware& hardware() { return *noise::hard::directx8::Creator::get_hardware(); }

    // The content comes first and goes last: sounds keep their files open.
    SoundContent content;

private:
    platform::dsound::ManualDirectSound* mixer_;
    SoundCreators creators_;
};

// Root mean square of one side of interleaved stereo samples.
inline double rms(const std::vector<std::int16_t>& samples, int side, std::size_t first = 0,
                  std::size_t count = static_cast<std::size_t>(-1))
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = first; i < samples.size() / 2 && n < count; ++i, ++n)
        sum += static_cast<double>(samples[2 * i + static_cast<std::size_t>(side)]) *
               samples[2 * i + static_cast<std::size_t>(side)];
    return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

} // namespace norv::testing_support
