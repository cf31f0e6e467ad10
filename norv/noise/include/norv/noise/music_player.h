#pragma once
// Music, one piece at a time on a "2D" streaming channel that loops. Asking
// for another piece fades the current one out over the fade time, then
// starts the new one at the set volume. Main thread only.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/noise/hard/channel_rep.h"

namespace norv::noise {

class MusicPlayer {
public:
    // Throws norv::Gluck while no sound hardware exists.
    explicit MusicPlayer(double fade_time);
    virtual ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Takes effect at the next update; the empty name fades to silence.
    void play(const FilesystemString& name);
    // Takes effect at the next update.
    void set_volume(double volume);
    double get_volume() const { return volume_; }
    // Once per frame, after the sound manager and the hardware.
    void update(double seconds);

private:
    std::unique_ptr<hard::ChannelRep> channel_;
    FilesystemString current_;
    FilesystemString requested_;
    double fade_speed_;
    double volume_ = 1.0;
    double fade_level_ = 1.0;
};

} // namespace norv::noise
