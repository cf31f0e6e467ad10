/*
 * Walks a graph of named entries, passing through those with a selector until it reaches one
 * without. GetStartEntry and FollowExit find an entry, let EnterEntry queue where it leads, and
 * return the newest queued entry. Triggers hear of an entry before it is entered and can queue
 * others through EnterEntry, so theirs lie beneath it and come up later, for example when an exit
 * enters nothing.
 */
#include "game/flow/manager.h"

#include <set>

#include "game/flow/trigger_entry.h"
#include "game/report.h"
#include "norv/xml/stream_resource.h"

namespace game::flow {

namespace {

constexpr const char* manager_file = "src\\flow\\Manager";

} // namespace

Manager::Manager() = default;

Manager::~Manager() = default;

EntryDefinition* Manager::GetStartEntry()
{
    EntryDefinition* start = FindEntry(start_name_);
    if (start == nullptr) {
        Report("Couldn't locate start entry", manager_file, __LINE__);
        return nullptr;
    }
    TellTriggers(*start);
    // Must follow TellTriggers: the start entry then lies on top of whatever the triggers queued
    // and is returned first.
    EnterEntry(start);
    return TakeQueuedEntry();
}

EntryDefinition* Manager::FollowExit(EntryDefinition* current, const norv::String& exit_name)
{
    if (current == nullptr) {
        Report("We have troubles with screen flow configuration", manager_file, __LINE__);
        return nullptr;
    }
    // When the exit leads nowhere new, an entry that is still waiting is taken instead.
    if (EntryDefinition* next = Resolve(*current, exit_name))
        EnterEntry(next);
    return TakeQueuedEntry();
}

void Manager::EnterEntry(EntryDefinition* entry)
{
    // Iterative, so that a long chain of selectors cannot exhaust the stack.
    std::set<EntryDefinition*> passed;
    while (!entry->GetSelector().empty()) {
        // Coming back to an entry could go on for ever: A to B to A stops at the second A and
        // queues nothing.
        if (!passed.insert(entry).second) {
            Report("Selector chain comes back to an entry it passed", manager_file, __LINE__);
            return;
        }
        const auto creator = selectors_.find(entry->GetSelector());
        std::unique_ptr<Selector> selector;
        // Without a root no selector is created, since SetRoot below needs one.
        if (creator != selectors_.end() && root_ != nullptr)
            selector = creator->second();
        if (selector == nullptr) {
            Report("Selector factory couldn't create needed selector", manager_file, __LINE__);
            return;
        }
        selector->SetRoot(*root_);
        const norv::String exit_name = selector->GetExit();
        // Destroyed before Resolve, so the selector is gone by the time triggers run.
        selector.reset();
        entry = Resolve(*entry, exit_name);
        if (entry == nullptr)
            return;
    }
    queue_.push_back(entry);
}

EntryDefinition* Manager::TakeQueuedEntry()
{
    if (queue_.empty()) {
        Report("Cannot advance when queue is empty", manager_file, __LINE__);
        return nullptr;
    }
    // Last in, first out: with A and then B queued, B is returned and A waits.
    EntryDefinition* entry = queue_.back();
    queue_.pop_back();
    current_name_ = entry->GetName();
    return entry;
}

EntryDefinition* Manager::FindEntry(const norv::String& name) const
{
    const auto found = entries_.find(name);
    return found != entries_.end() ? found->second.get() : nullptr;
}

EntryDefinition* Manager::Resolve(EntryDefinition& entry, const norv::String& exit_name)
{
    const ExitDefinition* exit = FindExit(entry.GetExits(), exit_name);
    if (exit == nullptr) {
        Report("Unknown exit name", manager_file, __LINE__);
        return nullptr;
    }
    norv::String target = exit->GetTarget();
    // "#Advance" and every other command enter nothing.
    if (!target.empty() && target[0] == '#')
        return nullptr;
    // A leading '$' drops all waiting entries: "$Menu" empties the queue and then looks up "Menu".
    if (!target.empty() && target[0] == '$') {
        queue_.clear();
        target = norv::String(target.begin() + 1, target.end());
    }
    EntryDefinition* next = FindEntry(target);
    if (next == nullptr) {
        Report("Cannot find named entry", manager_file, __LINE__);
        return nullptr;
    }
    // Told after a '$' has emptied the queue, so what the triggers queue now is kept.
    TellTriggers(*next);
    return next;
}

void Manager::TellTriggers(EntryDefinition& entry)
{
    for (const auto& trigger : triggers_)
        trigger->OnEnterEntry(entry);
}

bool Manager::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value)
{
    if (name != "Start")
        return false;
    start_name_ = value;
    return true;
}

bool Manager::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Entry") {
        auto entry = std::make_unique<EntryDefinition>();
        if (!parser.ParseObject(*entry))
            return false;
        const norv::String entry_name = entry->GetName();
        // The first entry of a name stays; a second one makes the element fail.
        if (!entries_.emplace(entry_name, std::move(entry)).second) {
            Report("Duplicate key", manager_file, __LINE__);
            return false;
        }
        return true;
    }
    if (name == "Trigger") {
        auto trigger = std::make_unique<TriggerEntry>(*this);
        if (!parser.ParseObject(*trigger))
            return false;
        triggers_.push_back(std::move(trigger));
        return true;
    }
    return false;
}

} // namespace game::flow
