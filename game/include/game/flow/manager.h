#pragma once
// The screen flow (root "Flow"): entries with their screens, selectors and
// named exits, and triggers. Leaving a screen by an exit name leads to the
// next entry through a queue used as a stack.

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "game/flow/entry_definition.h"
#include "game/flow/selector.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace game {
class Root;
}

namespace game::flow {

class TriggerEntry;

class Manager : public norv::xml::ObjectANSI {
public:
    using Entries = std::map<norv::String, std::unique_ptr<EntryDefinition>>;

    Manager();
    ~Manager() override;

    // The "Start" entry, entered; null (reported) when there is none.
    EntryDefinition* GetStartEntry();
    // The entry the exit leads to from current, or null (reported) when the
    // exit is unknown, its target is a command or names no entry.
    EntryDefinition* FollowExit(EntryDefinition* current, const norv::String& exit_name);
    // Queues the entry; an entry with a selector passes on to where its
    // selector's exit leads. A chain of selectors that comes back to an
    // entry it passed is reported and queues nothing.
    void EnterEntry(EntryDefinition* entry);
    // The entry at the back of the queue, taken off it; null (reported) when
    // the queue is empty.
    EntryDefinition* TakeQueuedEntry();

    // Null when no entry has the name.
    EntryDefinition* FindEntry(const norv::String& name) const;
    const Entries& GetEntries() const { return entries_; }
    const norv::String& GetCurrentName() const { return current_name_; }

    void SetRoot(Root* root) { root_ = root; }
    Root* GetRoot() const { return root_; }
    void SetSelectorFactory(const SelectorFactory& factory) { selectors_ = factory; }
    void SetTriggerFactory(const TriggerFactory& factory) { triggers_factory_ = factory; }
    const TriggerFactory& GetTriggerFactory() const { return triggers_factory_; }

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

private:
    // The entry that entry's exit leads to, with the triggers told; null
    // (reported) when it leads nowhere. A "$" target empties the queue.
    EntryDefinition* Resolve(EntryDefinition& entry, const norv::String& exit_name);
    void TellTriggers(EntryDefinition& entry);

    Entries entries_;
    std::vector<std::unique_ptr<TriggerEntry>> triggers_;
    std::deque<EntryDefinition*> queue_;
    norv::String start_name_;
    norv::String current_name_;
    SelectorFactory selectors_;
    TriggerFactory triggers_factory_;
    Root* root_ = nullptr;
};

} // namespace game::flow
