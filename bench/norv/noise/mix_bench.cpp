// The mixer under the sound engine: 32 "2D" voices playing and looping at
// once, each at its own volume and pan, mixed into 22050 Hz stereo. The
// "realtime" counter is seconds of sound mixed per second of one core.

#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/direct_sound.h"

namespace {

namespace dsound = norv::platform::dsound;

constexpr int voices = 32;
constexpr int block = 1024;

class Mix {
public:
    // Voices over four shared sounds of one second, at the rate given.
    explicit Mix(int rate)
    {
        library_.DirectSoundCreate8(nullptr, &device_, nullptr);
        const auto align = static_cast<std::uint16_t>(4);
        const dsound::WAVEFORMATEX format{dsound::WAVE_FORMAT_PCM, 2, static_cast<std::uint32_t>(rate),
                                          static_cast<std::uint32_t>(rate) * align, align, 16, 0};
        const std::uint32_t bytes = static_cast<std::uint32_t>(rate) * align;
        const dsound::DSBUFFERDESC description{dsound::DSBUFFERDESC_SIZE, 0x180E0, bytes, 0, &format, {}};
        std::vector<dsound::IDirectSoundBuffer*> sounds(4);
        for (std::size_t s = 0; s < sounds.size(); ++s) {
            device_->CreateSoundBuffer(&description, &sounds[s], nullptr);
            void* memory = nullptr;
            std::uint32_t size = 0;
            sounds[s]->Lock(0, bytes, &memory, &size, nullptr, nullptr, 0);
            auto* samples = static_cast<std::int16_t*>(memory);
            for (std::uint32_t i = 0; i < size / 2; ++i)
                samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.01 * static_cast<double>(i * (s + 1))));
            sounds[s]->Unlock(memory, size, nullptr, 0);
        }
        for (int v = 0; v < voices; ++v) {
            dsound::IDirectSoundBuffer* voice = nullptr;
            device_->DuplicateSoundBuffer(sounds[static_cast<std::size_t>(v) % sounds.size()], &voice);
            voice->SetVolume(-100 * (v % 20));
            voice->SetPan(-8000 + 500 * v);
            voice->SetCurrentPosition(static_cast<std::uint32_t>(v) * 400);
            voice->Play(0, 0, dsound::DSBPLAY_LOOPING);
            voices_.push_back(voice);
        }
        for (dsound::IDirectSoundBuffer* sound : sounds)
            sound->Release();
    }
    ~Mix()
    {
        for (dsound::IDirectSoundBuffer* voice : voices_)
            voice->Release();
        device_->Release();
    }

    void run(benchmark::State& state)
    {
        std::vector<std::int16_t> out(2 * block);
        for (auto _ : state) {
            library_.render(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
        state.counters["realtime"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * block / dsound::mix_rate,
                               benchmark::Counter::kIsRate);
    }

private:
    dsound::ManualDirectSound library_;
    dsound::IDirectSound8* device_ = nullptr;
    std::vector<dsound::IDirectSoundBuffer*> voices_;
};

// Sounds at the mix rate: each frame is read as it is.
void BM_Mix32VoicesAtTheMixRate(benchmark::State& state) { Mix(22050).run(state); }
BENCHMARK(BM_Mix32VoicesAtTheMixRate);

// Sounds at twice the mix rate, started on whole frames as the game plays
// them: the interpolation falls on source frames, so every other frame is
// read as it is.
void BM_Mix32VoicesResampled(benchmark::State& state) { Mix(44100).run(state); }
BENCHMARK(BM_Mix32VoicesResampled);

// Sounds at a rate that is no whole multiple of the mix rate: each frame is
// interpolated at its own fraction.
void BM_Mix32VoicesResampledUnevenly(benchmark::State& state) { Mix(32000).run(state); }
BENCHMARK(BM_Mix32VoicesResampledUnevenly);

} // namespace
