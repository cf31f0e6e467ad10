/*
 * Connects a configured trigger with the flow manager in both directions. OnEnterEntry hands each
 * announced entry to the trigger, and FireExit takes an exit name, finds its target and has the
 * manager queue it.
 */
#include "game/flow/trigger_entry.h"

#include "game/flow/manager.h"
#include "game/report.h"
#include "norv/xml/stream_resource.h"

namespace game::flow {

namespace {

constexpr const char* trigger_entry_file = "src\\flow\\TriggerEntry";

} // namespace

TriggerEntry::~TriggerEntry() = default;

void TriggerEntry::OnEnterEntry(EntryDefinition& entry)
{
    // Created at the first entry and then reused. After a failure it stays null, so the next entry
    // tries again.
    if (trigger_ == nullptr) {
        const TriggerFactory& factory = manager_.GetTriggerFactory();
        const auto creator = factory.find(name_);
        if (creator != factory.end() && manager_.GetRoot() != nullptr)
            trigger_ = creator->second(*this, *manager_.GetRoot());
        if (trigger_ == nullptr) {
            Report("Trigger factory failed to create trigger", trigger_entry_file, __LINE__);
            return;
        }
    }
    trigger_->OnEnterEntry(entry);
}

void TriggerEntry::FireExit(const norv::String& exit_name)
{
    const ExitDefinition* exit = FindExit(exits_, exit_name);
    if (exit == nullptr) {
        Report("Cannot find named exit", trigger_entry_file, __LINE__);
        return;
    }
    // The target is looked up as written: '#' and '$' have no special meaning here, unlike in
    // Manager::Resolve.
    EntryDefinition* entry = manager_.FindEntry(exit->GetTarget());
    if (entry == nullptr) {
        Report("Cannot find named entry", trigger_entry_file, __LINE__);
        return;
    }
    // Only queues: the entry becomes current when the manager next takes it.
    manager_.EnterEntry(entry);
}

bool TriggerEntry::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value)
{
    if (name != "Name")
        return false;
    name_ = value;
    return true;
}

bool TriggerEntry::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    return name == "Exit" && ParseExit(parser, exits_);
}

} // namespace game::flow
