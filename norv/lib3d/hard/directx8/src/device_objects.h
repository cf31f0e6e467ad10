#pragma once
// The small objects the device keeps while it is operational, and the
// format helpers its parts share.

#include <array>
#include <cstdint>
#include <memory>

#include "norv/core/basic_string.h"
#include "platform/d3d9.h"

namespace norv::lib3d::hard::directx8 {

namespace d3d = platform::d3d9;

// The two 2 x 2 targets that keep the program at most one frame ahead of
// the device, and the back buffer and depth surface saved when it was made.
class FrameWait {
public:
    FrameWait(d3d::Device& device, d3d::Format render_target_format);
    // Gives the device its back buffer and depth surface back.
    ~FrameWait();
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;

    // Draws into one target and waits on the other; nothing without targets.
    void run();
    const std::shared_ptr<d3d::Surface>& get_back_buffer() const { return back_buffer_; }
    const std::shared_ptr<d3d::Surface>& get_depth() const { return depth_; }

private:
    d3d::Device& device_;
    std::array<std::shared_ptr<d3d::Surface>, 2> targets_;
    std::shared_ptr<d3d::Surface> back_buffer_;
    std::shared_ptr<d3d::Surface> depth_;
    bool toggle_ = false;
};

// 1 x 1 textures standing in for missing ones.
struct DefaultTextures {
    // Any texture may be null: it could not be made.
    DefaultTextures(d3d::Device& device, d3d::Format normal_format);

    std::shared_ptr<d3d::Texture> black;
    std::shared_ptr<d3d::Texture> normal;
    std::shared_ptr<d3d::Texture> white;
};

// "D3DFMT_A8R8G8B8" and the like; empty for a format the logs do not name.
String format_name(d3d::Format format);
// Writes one pixel of the format from 8-bit channels; false for a format
// that is not a colour format.
bool write_texel(d3d::Format format, std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                 std::uint8_t* out);

} // namespace norv::lib3d::hard::directx8
