/*
 * Calls pump once for each of five caches in a fixed order, from simple pictures to frame reps,
 * and returns the sum of the five results.
 */
#include "norv/lib3d/material/realisation.h"

#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "norv/lib3d/material/texture_span.h"

namespace norv::lib3d::material {

int realise_pending()
{
    // A clock stuck at 0.0: no pump sees time pass.
    const auto unbounded = [] { return 0.0; };
    int pending = pump<SimpleRepCache>(unbounded, 1.0);
    pending += pump<AtlasRepCache>(unbounded, 1.0);
    pending += pump<ReflectionRepCache>(unbounded, 1.0);
    pending += pump<FrameListCache>(unbounded, 1.0);
    return pending + pump<FrameRepCache>(unbounded, 1.0);
}

} // namespace norv::lib3d::material
