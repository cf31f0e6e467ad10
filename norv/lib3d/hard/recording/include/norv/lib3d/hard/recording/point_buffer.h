#pragma once

#include <vector>

#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/point_buffer.h"

namespace norv::lib3d::hard::recording {

// Keeps the points of the last update in memory; they go with the device.
class PointBuffer : public hard::PointBuffer, public DeviceResource {
public:
    explicit PointBuffer(DeviceResource::List& resources) : DeviceResource(resources) {}

    bool is_operational() const override { return valid_; }
    bool update(const Floats& positions, int float_count, const Floats& colours, const Floats& sizes) override;
    void draw(int, int) override {}

    void lose() override { release(); }
    void release() override;

    int get_point_count() const { return static_cast<int>(sizes_.size()); }
    // x, y, z per point.
    const std::vector<float>& get_positions() const { return positions_; }
    // r, g, b, a per point.
    const std::vector<float>& get_colours() const { return colours_; }
    const std::vector<float>& get_sizes() const { return sizes_; }

private:
    bool valid_ = false;
    std::vector<float> positions_;
    std::vector<float> colours_;
    std::vector<float> sizes_;
};

} // namespace norv::lib3d::hard::recording
