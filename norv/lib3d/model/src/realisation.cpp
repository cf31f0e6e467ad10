#include "norv/lib3d/model/realisation.h"

#include "norv/lib3d/model/model_in_hardware.h"

namespace norv::lib3d::model {
namespace {

// Every entry of the cache that waits is loaded and counted.
template <class Cache>
int pump()
{
    int pending = 0;
    if (auto* map = Cache::get_map()) {
        for (auto& item : *map)
            pending += item.second.rep->is_realised() ? 0 : (item.second.rep->load(item.first), 1);
    }
    return pending;
}

} // namespace

int realise_pending()
{
    return pump<HardwareModelCache>() + pump<ModelCache>();
}

} // namespace norv::lib3d::model
