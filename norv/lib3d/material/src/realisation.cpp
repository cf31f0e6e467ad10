#include "norv/lib3d/material/realisation.h"

#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "norv/lib3d/material/texture_span.h"

namespace norv::lib3d::material {
namespace {

template <class Cache>
int pump()
{
    auto* map = Cache::get_map();
    if (map == nullptr)
        return 0;
    int pending = 0;
    for (auto& [key, entry] : *map) {
        if (entry.rep->is_realised())
            continue;
        entry.rep->load(key);
        ++pending;
    }
    return pending;
}

} // namespace

int realise_pending()
{
    return pump<SimpleRepCache>() + pump<AtlasRepCache>() + pump<ReflectionRepCache>() + pump<FrameListCache>() +
           pump<FrameRepCache>();
}

} // namespace norv::lib3d::material
