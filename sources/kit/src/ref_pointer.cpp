#include "quobble/kit/ref_pointer.h"

#include <map>

namespace ref_pointer_counts {
namespace {

// Made on first use and kept until the process ends, as pointers with static
// storage may let go after other statics are gone.
std::map<const void*, int>& Counts()
{
    static auto* counts = new std::map<const void*, int>();
    return *counts;
}

} // namespace

void Acquire(const void* object)
{
    ++Counts()[object];
}

bool Release(const void* object)
{
    return --Counts()[object] <= 0;
}

} // namespace ref_pointer_counts
