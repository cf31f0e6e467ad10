#pragma once

#include <vector>

#include "norv/lib3d/hard/device_resource.h"
#include "norv/lib3d/hard/index_buffer.h"

namespace norv::lib3d::hard::recording {

// Keeps the indices in memory; it survives a device loss.
class IndexBuffer : public hard::IndexBuffer, public DeviceResource {
public:
    explicit IndexBuffer(DeviceResource::List& resources) : DeviceResource(resources) {}

    bool is_operational() const override { return valid_; }
    // False for a negative count, or a positive one without indices.
    bool update(const int* indices, int count) override;
    // False when the triangles run past the indices.
    bool draw(int start_index, int primitive_count, int lowest_vertex_index, int vertex_count) override;

    void lose() override {}
    void release() override;

    const std::vector<int>& get_indices() const { return indices_; }

private:
    std::vector<int> indices_;
    bool valid_ = false;
};

} // namespace norv::lib3d::hard::recording
