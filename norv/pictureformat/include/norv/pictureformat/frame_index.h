#pragma once
// The frames of a file made of whole pictures placed back to back (a mip
// chain of BMP or PPM files), read in place: the file's bytes must outlive
// the index.

#include <cstddef>
#include <cstdint>

namespace norv::pictureformat {

class FrameIndex {
public:
    static constexpr int max_frames = 20;

    struct Frame {
        const std::uint8_t* pixels;
        int width;
        int height;
        // Bytes from one stored row to the next.
        std::size_t pitch;
    };

    int count() const { return count_; }
    bool is_full() const { return count_ == max_frames; }
    void add(const Frame& frame) { frames_[count_++] = frame; }
    // Width and height of a frame; 0 for a frame the file lacks.
    int width(int frame) const { return has(frame) ? frames_[frame].width : 0; }
    int height(int frame) const { return has(frame) ? frames_[frame].height : 0; }
    bool has(int frame) const { return frame >= 0 && frame < count_; }
    const Frame& operator[](int frame) const { return frames_[frame]; }

private:
    Frame frames_[max_frames] = {};
    int count_ = 0;
};

} // namespace norv::pictureformat
