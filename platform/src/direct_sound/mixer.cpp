/*
 * Keeps the registered voices and the subset now playing, and sums that subset into 16-bit stereo.
 * Setting changes are turned into a left and a right gain per voice ahead of time, so a mixing
 * pass does no 3-D arithmetic itself. Voices are held as plain pointers owned by their buffers,
 * which must remove them before they die. Apart from render, which takes the lock itself, the
 * members rely on the caller holding it.
 */
#include "mixer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace norv::platform::dsound {

namespace {

constexpr int chunk_frames = 512;

float length(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vector minus(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Left-handed axes: x right, y up, z to the front.
Vector cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The inverse-distance rolloff: full gain inside the minimum distance, no
// further fall beyond the maximum. The far ear loses up to half of the
// level as the source moves to the side.
void place(const Listener& listener, const Placement& placement, float& left, float& right)
{
    const Vector offset = minus(placement.position, listener.position);
    const float distance = length(offset);
    // The floor keeps the division below away from zero, and the upper bound is raised to the
    // lower one because clamp needs ordered bounds when the maximum distance is the smaller.
    const float near = std::max(placement.min_distance, 1e-6f);
    const float heard = std::clamp(distance, near, std::max(near, placement.max_distance));
    const float gain = near / heard;
    // With the default listener this gives (1, 0, 0). A source at (4, 0, 0) with minimum distance
    // 1 and a maximum of at least 4 has gain 0.25 and side 1, so left gets 0.125 and right 0.25.
    const Vector right_hand = cross(listener.top, listener.front);
    const float scale = length(right_hand) * distance;
    // The scale is zero when the source sits on the listener or when top and front are parallel;
    // the sound is then centred instead of dividing by zero.
    const float side = scale > 0 ? std::clamp(dot(offset, right_hand) / scale, -1.0f, 1.0f) : 0.0f;
    left = gain * (1 - 0.5f * std::max(side, 0.0f));
    right = gain * (1 - 0.5f * std::max(-side, 0.0f));
}

} // namespace

float gain_of(std::int32_t attenuation)
{
    // For example, -2000 gives 0.1 and 0 gives 1.
    return attenuation <= DSBVOLUME_MIN ? 0.0f : std::pow(10.0f, static_cast<float>(attenuation) / 2000.0f);
}

Mixer::Mixer(int lookahead_frames) : lookahead_frames_(std::max(lookahead_frames, 1)) {}

void Mixer::add(Voice* voice) { voices_.push_back(voice); }

void Mixer::remove(Voice* voice)
{
    std::erase(voices_, voice);
    std::erase(playing_, voice);
}

void Mixer::start(Voice* voice)
{
    voice->playing = true;
    // A voice started twice must not be listed twice, or it would be mixed and advanced twice per
    // pass.
    if (std::find(playing_.begin(), playing_.end(), voice) == playing_.end())
        playing_.push_back(voice);
}

void Mixer::stop(Voice* voice)
{
    voice->playing = false;
    std::erase(playing_, voice);
}

void Mixer::refresh_gains(Voice& voice) const
{
    const float volume = gain_of(voice.volume);
    // Pan only weakens the opposite side: 2000 leaves right alone and multiplies left by 0.1.
    float left = volume * (voice.pan > 0 ? gain_of(-voice.pan) : 1.0f);
    float right = volume * (voice.pan < 0 ? gain_of(voice.pan) : 1.0f);
    if (voice.three_d) {
        float placed_left = 1;
        float placed_right = 1;
        place(listener_, voice.placement, placed_left, placed_right);
        left *= placed_left;
        right *= placed_right;
    }
    voice.gain_left = left;
    voice.gain_right = right;
}

std::uint32_t Mixer::lookahead_bytes(const Voice& voice) const
{
    // Converts output frames to source frames, rounding up: 1024 frames ahead for a 44100 Hz voice
    // in a 22050 Hz mix are 2048 source frames.
    const std::uint64_t ahead = (static_cast<std::uint64_t>(lookahead_frames_) * voice.step + one_frame - 1) >> 32;
    // Less than the whole buffer, or the cursors would meet.
    const std::uint64_t most = voice.frames > 1 ? voice.frames - 1 : 0;
    const std::uint64_t frames = std::min(std::max<std::uint64_t>(ahead, 1), most);
    return static_cast<std::uint32_t>(frames) * static_cast<std::uint32_t>(voice.memory->format.block_align);
}

void Mixer::set_master_volume(std::int32_t volume) { master_gain_ = gain_of(volume); }

void Mixer::set_listener(const Listener& listener)
{
    listener_ = listener;
    for (Voice* voice : voices_)
        refresh_gains(*voice);
}

void Mixer::commit_deferred()
{
    // Placements go live before the listener, since set_listener then recomputes every gain once
    // from both.
    for (Voice* voice : voices_)
        voice->placement = voice->deferred;
    set_listener(deferred_);
}

void Mixer::render(std::int16_t* out, int frames)
{
    std::array<float, 2 * chunk_frames> mix;
    const std::lock_guard guard(lock_);
    // Long requests go through the fixed array in pieces: 1200 frames become 512, 512 and 176.
    for (int done = 0; done < frames; done += chunk_frames) {
        const int n = std::min(chunk_frames, frames - done);
        std::fill_n(mix.begin(), 2 * n, 0.0f);
        for (Voice* voice : playing_)
            mix_voice(*voice, mix.data(), n);
        // Finished voices are dropped after the loop, because erasing inside it would disturb the
        // iteration over playing_.
        std::erase_if(playing_, [](const Voice* voice) { return !voice->playing; });
        write_mix(mix.data(), out + 2 * done, 2 * n, master_gain_);
    }
}

} // namespace norv::platform::dsound
