#pragma once
// What games add to a flow: selectors, which pick an exit for an entry as it
// is entered, and triggers, which are told every entry the flow enters and
// may fire exits of their own. Both are made by name through factories that
// the game fills in its game definition (GameDefinition::GetSelectorFactory,
// GetTriggerFactory).

#include <functional>
#include <map>
#include <memory>

#include "norv/core/basic_string.h"

namespace game {
class Root;
}

namespace game::flow {

class EntryDefinition;

class Selector {
public:
    virtual ~Selector() = default;
    virtual void SetRoot(Root& root) = 0;
    virtual norv::String GetExit() = 0;
};

// The trigger entry that owns a trigger; the trigger fires its exits here.
class TriggerCallback {
public:
    virtual void FireExit(const norv::String& exit_name) = 0;

protected:
    ~TriggerCallback() = default;
};

class Trigger {
public:
    virtual ~Trigger() = default;
    virtual void OnEnterEntry(EntryDefinition& entry) = 0;
};

using SelectorCreator = std::function<std::unique_ptr<Selector>()>;
using SelectorFactory = std::map<norv::String, SelectorCreator>;
using TriggerCreator = std::function<std::unique_ptr<Trigger>(TriggerCallback& callback, Root& root)>;
using TriggerFactory = std::map<norv::String, TriggerCreator>;

} // namespace game::flow
