#pragma once
// The screen manager's debug view: the current entry's name, every entry of
// the flow, and exits and restarts by hand.

#include <vector>

#include "game/debug_service.h"
#include "game/signal.h"
#include "norv/core/basic_string.h"

namespace game {

class ScreenManager;

class ScreenManagerDebugImpl : public DebugObject {
public:
    explicit ScreenManagerDebugImpl(ScreenManager& manager) : manager_(manager) {}

    int GetDebugTypeId() const override;
    // Emitted with each entry name the manager reports.
    Signal<void(const norv::String&)>& GetEntryChanged() { return entry_changed_; }
    const norv::String& GetCurrentEntryName() const { return current_entry_; }
    // In name order; empty without a flow.
    std::vector<norv::String> GetEntryNames() const;
    void Exit(const norv::String& exit_name);
    void Restart();

    void SetCurrentEntry(const norv::String& name);

private:
    ScreenManager& manager_;
    norv::String current_entry_;
    Signal<void(const norv::String&)> entry_changed_;
};

} // namespace game
