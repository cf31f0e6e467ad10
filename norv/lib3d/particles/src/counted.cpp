/*
 * Gives up one reference and deletes the object at zero, so a caller must not touch it after its
 * own release.
 */
#include "norv/lib3d/particles/counted.h"

namespace norv::lib3d::particles {

void Counted::release()
{
    if (--references_ == 0)
        delete this;
}

} // namespace norv::lib3d::particles
