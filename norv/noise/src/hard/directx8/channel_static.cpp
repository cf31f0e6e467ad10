/*
 * Plays one voice of a shared sound, either through a duplicate buffer or by counting a byte
 * cursor silently. play() gives a 2-D or surround voice its buffer at once, while a 3-D voice
 * joins the hardware's voices and gets or loses its buffer in Hardware::update(). cursor_ carries
 * the position across: release() saves the buffer's position there, step() advances it and
 * acquire() starts from it.
 */
#include "channel_static.h"

#include <algorithm>
#include <cmath>


namespace norv::noise::hard::directx8 {

namespace {

// Below this a minimum distance would divide the priority by zero.
constexpr double smallest_distance = 1e-6;

} // namespace

// Members are initialised in declaration order, so when acquire_shared_sound() throws, the channel
// has not yet been added to the hardware's list.
ChannelStatic::ChannelStatic(Hardware& hardware, const Atom& type, const FilesystemString& name)
    : hardware_(&hardware),
      three_d_(type == Atom("3D")),
      entry_(acquire_shared_sound(hardware, type, name)),
      static_entry_(hardware.add_static(this))
{
}

ChannelStatic::~ChannelStatic()
{
    if (!holds_sound_)
        return;
    stop();
    hardware_->remove_static(static_entry_);
    release_shared_sound(entry_);
}

void ChannelStatic::drop_hardware()
{
    // stop() must run while holds_sound_ is still set, or it would return early. static_entry_
    // stays in the list, which Hardware's destructor is walking at this moment.
    stop();
    release_shared_sound(entry_);
    holds_sound_ = false;
}

void ChannelStatic::on_loop_cleared()
{
    std::uint32_t status = 0;
    buffer_->GetStatus(&status);
    // Without this test a stopped buffer would be started again.
    if ((status & dsound::DSBSTATUS_LOOPING) != 0)
        buffer_->Play(0, 0, 0);
}

void ChannelStatic::play(std::unique_ptr<DataSource>)
{
    if (is_silent())
        return;
    stop();
    cursor_ = 0;
    finished_ = false;
    if (three_d_)
        voice_entry_ = hardware_->add_voice(this);
    else
        acquire();
}

void ChannelStatic::stop()
{
    if (!holds_sound_)
        return;
    if (voice_entry_) {
        hardware_->remove_voice(*voice_entry_);
        voice_entry_.reset();
    }
    if (buffer_ != nullptr)
        release();
    finished_ = true;
    // Comes after release(), which writes the buffer's position into cursor_.
    cursor_ = 0;
}

bool ChannelStatic::is_finished()
{
    if (is_silent())
        return true;
    // Hardware::update() steps only 3-D voices, so the others notice here that their buffer has
    // stopped and give it back.
    if (!three_d_)
        step(0, math::Vector3<float>{});
    return finished_;
}

void ChannelStatic::step(double seconds, const math::Vector3<float>& listener)
{
    if (!holds_sound_)
        return;
    const double near = std::max(settings_.min_distance, smallest_distance);
    const double distance =
        std::min(std::max(static_cast<double>(settings_.position.distance(listener)), near),
                 std::max(settings_.max_distance, near));
    // With a minimum distance of 2 and a maximum of 10, distance 6 gives 2^-3 = 0.125; at 2 or
    // nearer the priority is 0.5, its highest value.
    priority_ = std::pow(2.0, -(distance / near));
    if (buffer_ == nullptr) {
        if (finished_)
            return;
        const ChannelStaticRep& sound = shared();
        // The nudge keeps a whole frame's time, summed in floating point,
        // from counting as one frame less.
        const auto frames = static_cast<std::uint64_t>(std::max(0.0, sound.get_rate() * seconds + 1e-6));
        // At 22050 Hz and 2 bytes a frame, 0.1 s moves 4410 bytes; in a looping sound of 10000
        // bytes, a cursor at 8000 reaches 12410 and wraps to 2410.
        const std::uint64_t moved =
            cursor_ + frames * static_cast<std::uint64_t>(sound.get_layout().block_align);
        if (moved < sound.get_size())
            cursor_ = static_cast<std::uint32_t>(moved);
        else if (settings_.loop)
            cursor_ = static_cast<std::uint32_t>(moved % sound.get_size());
        else
            finished_ = true;
        return;
    }
    std::uint32_t status = 0;
    buffer_->GetStatus(&status);
    if ((status & dsound::DSBSTATUS_PLAYING) == 0) {
        release();
        finished_ = true;
    }
}

std::uint32_t ChannelStatic::get_play_position() const
{
    std::uint32_t position = cursor_;
    if (buffer_ != nullptr)
        buffer_->GetCurrentPosition(&position, nullptr);
    return position;
}

void ChannelStatic::acquire()
{
    if (is_silent())
        return;
    buffer_ = shared().create_diplicate();
    if (three_d_) {
        void* object = nullptr;
        if (dsound::succeeded(buffer_->QueryInterface(dsound::IID_IDirectSound3DBuffer, &object))) {
            buffer_3d_ = static_cast<dsound::IDirectSound3DBuffer*>(object);
            const math::Vector3<float>& p = settings_.position;
            const math::Vector3<float>& v = settings_.speed;
            buffer_3d_->SetPosition(p.x, p.y, p.z, dsound::DS3D_DEFERRED);
            buffer_3d_->SetVelocity(v.x, v.y, v.z, dsound::DS3D_DEFERRED);
            buffer_3d_->SetMinDistance(static_cast<float>(settings_.min_distance), dsound::DS3D_DEFERRED);
            buffer_3d_->SetMaxDistance(static_cast<float>(settings_.max_distance), dsound::DS3D_DEFERRED);
        }
    }
    buffer_->SetVolume(attenuation_of(settings_.volume));
    buffer_->SetPan(pan_of(settings_.pan));
    buffer_->SetCurrentPosition(cursor_);
    buffer_->Play(0, 0, settings_.loop ? dsound::DSBPLAY_LOOPING : 0);
}

void ChannelStatic::release()
{
    buffer_->GetCurrentPosition(&cursor_, nullptr);
    if (buffer_3d_ != nullptr)
        buffer_3d_->Release();
    buffer_3d_ = nullptr;
    buffer_->Release();
    buffer_ = nullptr;
}

} // namespace norv::noise::hard::directx8
