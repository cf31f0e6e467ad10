/*
 * Plays one looping track at a time and fades it out before the next. A call to play only records
 * the name; update compares it with the current one and does the work, so it has to be called
 * regularly with the elapsed seconds.
 */
#include "norv/noise/music_player.h"

#include <algorithm>

#include "channel_attributes.h"
#include "norv/noise/data_source.h"
#include "norv/noise/manager.h"

namespace norv::noise {

MusicPlayer::MusicPlayer(double fade_time)
    : channel_(Manager::get_hardware()->create_streaming_channel(Atom("2D"))), fade_speed_(1 / fade_time)
{
    channel_->change_attribute(attributes::loop(), 1.0);
}

MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::play(const FilesystemString& name) { requested_ = name; }

void MusicPlayer::set_volume(double volume) { volume_ = volume; }

void MusicPlayer::update(double seconds)
{
    if (requested_.get_text() == current_.get_text()) {
        // Rises only after a fade-out was called off by requesting the current track again, since
        // a new track starts at full level.
        fade_level_ = std::clamp(fade_level_ + seconds * fade_speed_, 0.0, 1.0);
        channel_->change_attribute(attributes::volume(), fade_level_ * volume_);
        return;
    }
    fade_level_ -= seconds * fade_speed_;
    channel_->change_attribute(attributes::volume(), fade_level_ * volume_);
    if (fade_level_ >= 0 && !channel_->is_finished())
        return;
    channel_->stop();
    current_ = requested_;
    if (current_.get_text().empty())
        return;
    fade_level_ = 1;
    channel_->change_attribute(attributes::volume(), volume_);
    channel_->play(create_data_source(current_));
}

} // namespace norv::noise
