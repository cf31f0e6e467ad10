#pragma once
// Vertex buffers of a node's own, one per graphics device, for meshes the
// node computes on the processor (morphs, skins) and draws without indices.

#include "norv/lib3d/model/model_in_hardware.h"

namespace norv::lib3d::model {

class ModelBuffers : public HardwareDependentObject<hard::Manager, ModelInHardwareObject> {
public:
    // dynamic: dropped by a device reset.
    explicit ModelBuffers(bool dynamic);
    ~ModelBuffers() override;

    void add_hardware(hard::Hardware* hardware) override;

private:
    bool dynamic_;
};

} // namespace norv::lib3d::model
