#pragma once
// Debug views of framework objects, looked up by their debug type id. Like
// services, a second object under one id is refused, reported and deleted.

#include <map>
#include <memory>

#include "game/service.h"

namespace game {

class DebugObject {
public:
    virtual ~DebugObject() = default;
    virtual int GetDebugTypeId() const = 0;
};

class DebugService : public Service {
public:
    // False when an object with that id was there already.
    bool Register(std::unique_ptr<DebugObject> object);
    // Null when none is registered.
    DebugObject* Find(int debug_type_id) const;

private:
    std::map<int, std::unique_ptr<DebugObject>> objects_;
};

} // namespace game
