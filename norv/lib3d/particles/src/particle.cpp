/*
 * Returns a particle to a blank, dead state so that its slot can be emitted again.
 */
#include "norv/lib3d/particles/particle.h"

namespace norv::lib3d::particles {

void Particle::reset()
{
    randoms.clear();
    alive = false;
    age = 0;
    state = ParticleState();
    start = state;
    for (EventCache& cache : caches)
        cache = EventCache();
}

} // namespace norv::lib3d::particles
