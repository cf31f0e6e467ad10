#pragma once
// A streaming channel: a looping ring buffer refilled once per frame from a
// queue of data sources, one following the other without a gap. After the
// last one a whole ring of silence ends the channel.

#include <deque>
#include <memory>

#include "buffered_channel.h"
#include "layout.h"
#include "norv/noise/hard/directx8/hardware.h"

namespace norv::noise::hard::directx8 {

class ChannelStreaming : public BufferedChannel {
public:
    // A ring of that many seconds at 22050 Hz; a ring that cannot be made
    // leaves a channel that does nothing.
    ChannelStreaming(Hardware& hardware, const Atom& type, double seconds);
    ~ChannelStreaming() override;

    // Queues the source; the first one starts the ring.
    void play(std::unique_ptr<DataSource> source) override;
    // Drops the queue.
    void stop() override;
    bool is_finished() override { return !playing_; }

    // The hardware's part: writes what has been played since the last
    // refill, in spans of at least a quarter of the ring.
    void refill();
    // Up to where the ring holds fresh data, in bytes.
    std::uint32_t get_fill_position() const { return fill_position_; }
    // The hardware goes: the buffers are released and nothing plays.
    void drop_hardware();

private:
    // Writes the span [offset, offset + bytes), which never wraps.
    void fill(std::uint32_t offset, std::uint32_t bytes);
    void release_buffers();

    Hardware* hardware_;
    Hardware::Streamings::iterator streaming_entry_;
    Layout layout_;
    std::deque<std::unique_ptr<DataSource>> queue_;
    std::uint32_t size_ = 0;
    std::uint32_t minimum_refill_ = 0;
    std::uint32_t fill_position_ = 0;
    std::uint32_t silence_ = 0;
    bool playing_ = false;
};

} // namespace norv::noise::hard::directx8
