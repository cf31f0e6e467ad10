#pragma once
// Brings up the Direct3D 9 devices: loads the runtime, logs every adapter's
// capabilities, makes one device per adapter and registers it with the
// hardware manager; takes them down again last first. Needs the log and the
// hardware manager's creator, which the application builds beside it.

#include <memory>
#include <vector>

#include "norv/lib3d/hard/manager.h"
#include "platform/d3d9.h"

namespace norv::lib3d::hard::directx8 {

class Hardware;

class Creator {
public:
    // The OpenGL runtime of this machine.
    Creator();
    // The runtime a module gives; null: no runtime library at all.
    explicit Creator(std::unique_ptr<platform::d3d9::RuntimeModule> module);
    ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;

    // In adapter order; empty while no creator lives.
    static const std::vector<Hardware*>& get_hardwares();
};

} // namespace norv::lib3d::hard::directx8
