#pragma once
// The order in which device objects were made, from 1. Drawing orders that
// would tie on equal depth compare it where addresses would differ from run
// to run; the makers' order repeats with the run.

#include <cstdint>

namespace norv::lib3d::hard {

// The next number, for a texture or vertex buffer being made; any thread.
std::uint64_t next_creation_order();

// The object's number; 0 for none.
template <class Object>
std::uint64_t creation_order_of(const Object* object)
{
    return object != nullptr ? object->get_creation_order() : 0;
}

} // namespace norv::lib3d::hard
