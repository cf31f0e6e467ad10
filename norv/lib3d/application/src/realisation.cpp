#include "norv/lib3d/application/realisation.h"

#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "norv/lib3d/material/texture_span.h"
#include "norv/lib3d/model/model_in_hardware.h"

namespace norv::lib3d {

// Each pump realises its first pending entry even when earlier ones spent
// the budget, so no kind of resource starves behind another.
int realise_pending(const std::function<double()>& elapsed, double budget)
{
    int pending = material::pump<material::SimpleRepCache>(elapsed, budget);
    pending += material::pump<material::AtlasRepCache>(elapsed, budget);
    pending += material::pump<material::ReflectionRepCache>(elapsed, budget);
    pending += material::pump<model::HardwareModelCache>(elapsed, budget);
    pending += material::pump<model::ModelCache>(elapsed, budget);
    pending += material::pump<material::FrameListCache>(elapsed, budget);
    pending += material::pump<material::FrameRepCache>(elapsed, budget);
    return pending;
}

} // namespace norv::lib3d
