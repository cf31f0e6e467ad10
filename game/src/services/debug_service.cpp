/*
 * Owns debug objects, one for each type id, and finds them by it.
 */
#include "game/debug_service.h"

#include <utility>

#include "game/report.h"

namespace game {

bool DebugService::Register(std::unique_ptr<DebugObject> object)
{
    const int id = object->GetDebugTypeId();
    if (objects_.contains(id)) {
        Report("Debug object is already registered", "src\\services\\DebugService", __LINE__);
        // The refused object is destroyed with the argument, so callers may keep a raw pointer
        // only on true.
        return false;
    }
    objects_.emplace(id, std::move(object));
    return true;
}

DebugObject* DebugService::Find(int debug_type_id) const
{
    const auto found = objects_.find(debug_type_id);
    // A miss is an ordinary answer and isn't reported.
    return found != objects_.end() ? found->second.get() : nullptr;
}

} // namespace game
