/*
 * Each resource remembers its own place in a shared list, so its destructor can remove it without
 * a search; detach_all clears the back pointers, so resources that outlive the list leave it
 * alone.
 */
#include "norv/lib3d/hard/device_resource.h"

namespace norv::lib3d::hard {

DeviceResource::DeviceResource(List& resources)
    : resources_(&resources), position_(resources.insert(resources.end(), this))
{
}

DeviceResource::~DeviceResource()
{
    if (resources_ != nullptr)
        resources_->erase(position_);
}

void DeviceResource::detach_all(List& resources)
{
    for (DeviceResource* resource : resources)
        resource->resources_ = nullptr;
    resources.clear();
}

} // namespace norv::lib3d::hard
