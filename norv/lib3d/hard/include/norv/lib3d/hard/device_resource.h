#pragma once
// A device object's entry in its device's resource list, so the device can
// drop what a reset destroys. Owners notice through the object's own state
// that it holds nothing and fill it again.

#include <list>

namespace norv::lib3d::hard {

class DeviceResource {
public:
    using List = std::list<DeviceResource*>;

    // Appends this entry to the device's list.
    explicit DeviceResource(List& resources);
    // Leaves the list, unless the device detached it first.
    virtual ~DeviceResource();
    DeviceResource(const DeviceResource&) = delete;
    DeviceResource& operator=(const DeviceResource&) = delete;

    // Before a reset: drop the device object if a reset destroys its memory.
    virtual void lose() = 0;
    // Drop the device object whatever its memory.
    virtual void release() = 0;

    // For a device that goes while objects it made still live: empties the
    // list, and the entries no longer touch it when they go.
    static void detach_all(List& resources);
    // Still in its device's list: the device lives.
    bool is_attached() const { return resources_ != nullptr; }

private:
    List* resources_;
    List::iterator position_;
};

} // namespace norv::lib3d::hard
