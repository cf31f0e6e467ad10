#pragma once
// A "Trigger" of the flow: its trigger, made by name on first use, is told
// every entry the flow enters and fires the trigger's own exits.

#include <memory>

#include "game/flow/entry_definition.h"
#include "game/flow/selector.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace game::flow {

class Manager;

class TriggerEntry : public norv::xml::ObjectANSI, public TriggerCallback {
public:
    explicit TriggerEntry(Manager& manager) : manager_(manager) {}
    ~TriggerEntry() override;

    void OnEnterEntry(EntryDefinition& entry);
    // Enters the entry that the trigger entry's exit of that name names.
    void FireExit(const norv::String& exit_name) override;

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

private:
    Manager& manager_;
    std::unique_ptr<Trigger> trigger_;
    norv::String name_;
    Exits exits_;
};

} // namespace game::flow
