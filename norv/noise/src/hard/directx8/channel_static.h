#pragma once
// One static channel: a voice of a shared sound. "2D" and "Surround" voices
// take a duplicate buffer when they play; "3D" voices are virtual, and the
// hardware hands buffers to the nearest twelve each frame while the others
// count their play position silently.

#include <optional>

#include "buffered_channel.h"
#include "norv/noise/hard/directx8/hardware.h"
#include "shared_sound.h"

namespace norv::noise::hard::directx8 {

class ChannelStatic : public BufferedChannel {
public:
    // Throws what decoding the shared sound throws.
    ChannelStatic(Hardware& hardware, const Atom& type, const FilesystemString& name);
    ~ChannelStatic() override;

    void play(std::unique_ptr<DataSource> source) override;
    void stop() override;
    bool is_finished() override;

    // The hardware's part. The frame step: priority, and the silent cursor
    // of a voice without a buffer; a voice whose buffer stopped gives it back
    // and is finished.
    void step(double seconds, const math::Vector3<float>& listener);
    bool holds_buffer() const { return buffer_ != nullptr; }
    bool is_voice_finished() const { return finished_; }
    double get_priority() const { return priority_; }
    // Where the voice plays, in bytes: its buffer's play cursor while it
    // holds one, else its silent cursor.
    std::uint32_t get_play_position() const;
    void acquire();
    void release();
    // The hardware dropped the finished voice from its playing voices.
    void leave_voices() { voice_entry_.reset(); }
    // The hardware goes: the voice stops and keeps nothing of it.
    void drop_hardware();

private:
    // Playing on without the looping flag ends the sound at the end of the
    // buffer, so a looping channel deleted while it plays ends.
    void on_loop_cleared() override;
    const ChannelStaticRep& shared() const { return *entry_->second.sound; }
    // A voice that plays nothing: no hardware, or a sound without a buffer.
    bool is_silent() const { return !holds_sound_ || !shared().has_buffer(); }

    Hardware* hardware_;
    const bool three_d_;
    SharedSounds::iterator entry_;
    Hardware::Statics::iterator static_entry_;
    // Set while the 3-D voice is among the hardware's playing voices.
    std::optional<Hardware::Statics::iterator> voice_entry_;
    bool holds_sound_ = true;
    std::uint32_t cursor_ = 0;
    double priority_ = 0.0;
    bool finished_ = true;
};

} // namespace norv::noise::hard::directx8
