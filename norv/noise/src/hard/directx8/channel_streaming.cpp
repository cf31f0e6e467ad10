/*
 * Feeds a looping DirectSound buffer, used as a ring, from a queue of sources. play() fills the
 * whole ring when the first source arrives, and later ones wait in the queue; refill(), called
 * from Hardware::update(), overwrites the part already played, and fill() moves from one source to
 * the next within a span. fill_position_ marks where fresh data ends, and silence_ counts the
 * silent bytes written since the last decoded frame.
 */
#include "channel_streaming.h"

#include <cstring>


namespace norv::noise::hard::directx8 {

ChannelStreaming::ChannelStreaming(Hardware& hardware, const Atom& type, double seconds)
    : hardware_(&hardware), layout_(layout_for(type, dsound::mix_rate))
{
    // The frame count is cut to a whole number before the multiplication, so the ring holds whole
    // frames. Five seconds of 2-D sound at 22050 Hz make 110250 frames of 4 bytes, a ring of
    // 441000 bytes and a minimum refill of 110250.
    size_ = static_cast<std::uint32_t>(dsound::mix_rate * seconds) * static_cast<std::uint32_t>(layout_.block_align);
    minimum_refill_ = static_cast<std::uint32_t>(size_ * 0.25);
    const dsound::DSBUFFERDESC description = describe_buffer(layout_.flags, size_, layout_.format);
    if (!dsound::succeeded(hardware.get_device()->CreateSoundBuffer(&description, &buffer_, nullptr)))
        buffer_ = nullptr;
    if (buffer_ != nullptr && (layout_.flags & dsound::DSBCAPS_CTRL3D) != 0) {
        void* object = nullptr;
        if (dsound::succeeded(buffer_->QueryInterface(dsound::IID_IDirectSound3DBuffer, &object)))
            buffer_3d_ = static_cast<dsound::IDirectSound3DBuffer*>(object);
    }
    streaming_entry_ = hardware.add_streaming(this);
}

ChannelStreaming::~ChannelStreaming()
{
    if (hardware_ != nullptr)
        hardware_->remove_streaming(streaming_entry_);
    queue_.clear();
    release_buffers();
}

void ChannelStreaming::release_buffers()
{
    if (buffer_3d_ != nullptr)
        buffer_3d_->Release();
    buffer_3d_ = nullptr;
    if (buffer_ != nullptr)
        buffer_->Release();
    buffer_ = nullptr;
}

void ChannelStreaming::drop_hardware()
{
    release_buffers();
    hardware_ = nullptr;
    playing_ = false;
}

void ChannelStreaming::play(std::unique_ptr<DataSource> source)
{
    if (source == nullptr)
        return;
    queue_.push_back(std::move(source));
    // A source queued behind another needs no start, since fill() reaches it when the earlier ones
    // run out.
    if (queue_.size() != 1 || buffer_ == nullptr)
        return;
    buffer_->Stop();
    buffer_->SetCurrentPosition(0);
    buffer_->SetFrequency(static_cast<std::uint32_t>(queue_.front()->get_frequency()));
    fill_position_ = 0;
    silence_ = 0;
    playing_ = true;
    fill(0, size_);
    buffer_->Play(0, 0, dsound::DSBPLAY_LOOPING);
    refill();
}

void ChannelStreaming::stop()
{
    playing_ = false;
    if (buffer_ != nullptr)
        buffer_->Stop();
    while (!queue_.empty())
        queue_.pop_back();
}

void ChannelStreaming::fill(std::uint32_t offset, std::uint32_t bytes)
{
    void* region = nullptr;
    std::uint32_t region_bytes = 0;
    if (!dsound::succeeded(buffer_->Lock(offset, bytes, &region, &region_bytes, nullptr, nullptr, 0)))
        return;
    auto* at = static_cast<std::uint8_t*>(region);
    const auto block = static_cast<std::uint32_t>(layout_.block_align);
    int frames = static_cast<int>(region_bytes / block);
    while (frames > 0 && !queue_.empty()) {
        const int n = queue_.front()->skip(frames);
        if (n <= 0) {
            if (queue_.size() <= 1 && settings_.loop) {
                // The rest of this span is silence; the source starts again
                // at the next refill.
                queue_.front()->rewind();
                // Ending the span here also keeps a source that yields nothing from looping
                // forever.
                break;
            }
            queue_.pop_front();
            continue;
        }
        decode_window(*queue_.front(), layout_, at);
        silence_ = 0;
        frames -= n;
        at += static_cast<std::ptrdiff_t>(n) * layout_.block_align;
    }
    const std::uint32_t silent_bytes = static_cast<std::uint32_t>(frames) * block;
    std::memset(at, 0, silent_bytes);
    silence_ += silent_bytes;
    buffer_->Unlock(region, region_bytes, nullptr, 0);
}

void ChannelStreaming::refill()
{
    if (buffer_ == nullptr || !playing_)
        return;
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer_->GetCurrentPosition(&play, &write);
    if (play == write)
        return;
    std::uint32_t& fill_at = fill_position_;
    if (write > play) {
        // The stretch between the play and write cursors is already committed to the mixer, so
        // filling resumes at the write cursor.
        if (fill_at > play && fill_at < write)
            fill_at = write;
        if (fill_at >= write) {
            // The free part wraps here: fill position 400000 and play cursor 70000 in a ring of
            // 441000 give 41000 + 70000 = 111000 bytes, written as two spans because fill() cannot
            // wrap.
            if ((size_ - fill_at) + play < minimum_refill_)
                return;
            fill(fill_at, size_ - fill_at);
            fill(0, play);
            fill_at = play;
        } else {
            if (play - fill_at < minimum_refill_)
                return;
            fill(fill_at, play - fill_at);
            fill_at = play;
        }
    } else {
        if (fill_at < write || fill_at > play)
            fill_at = write;
        if (play - fill_at < minimum_refill_)
            return;
        fill(fill_at, play - fill_at);
        fill_at = play;
    }
    // A full ring of silence means that the last decoded samples have been played and overwritten.
    if (silence_ >= size_) {
        playing_ = false;
        buffer_->Stop();
    }
}

} // namespace norv::noise::hard::directx8
