/*
 * Lets debug tools watch and steer the screen manager: it lists the flow's entries, passes exits
 * and restarts on, and signals each current entry the manager reports.
 */
#include "game/screen_manager_debug.h"

#include "game/flow/manager.h"
#include "game/screen_manager.h"

namespace game {

int ScreenManagerDebugImpl::GetDebugTypeId() const
{
    return DebugTypeId<ScreenManagerDebugImpl>();
}

std::vector<norv::String> ScreenManagerDebugImpl::GetEntryNames() const
{
    std::vector<norv::String> names;
    if (const flow::Manager* flow = manager_.GetFlowManager()) {
        for (const auto& entry : flow->GetEntries())
            names.push_back(entry.first);
    }
    return names;
}

void ScreenManagerDebugImpl::Exit(const norv::String& exit_name)
{
    // Replaces without keeping, so debug exits add nothing to the history.
    manager_.ExitReplacing(exit_name, false);
}

void ScreenManagerDebugImpl::Restart()
{
    manager_.Restart();
}

void ScreenManagerDebugImpl::SetCurrentEntry(const norv::String& name)
{
    // Stored before the signal, so slots see the new name.
    current_entry_ = name;
    entry_changed_.emit(name);
}

} // namespace game
