#pragma once
// Owns the current screen and switches screens along the screen flow. An
// exit name leads through the flow to the next entry; on the next drain of
// delayed calls the entry's screen is built and the old screen is either
// kept in the history (Exit, for a later "#Pop") or destroyed.
//
// An exit whose flow target is exactly "#Pop" goes back like "#Pop" itself,
// whether it is named to Exit, ExitReplacing or ExitClearingHistory.
//
// One switch at a time: an exit asked for while a switch or "#Pop" waits for
// its delayed call is ignored and reported. An exit that leads nowhere, or
// to an entry without a screen, changes neither the entry nor the history.

#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "game/screen.h"
#include "game/service.h"
#include "norv/core/basic_string.h"

namespace game {

class Root;
class ScreenManagerDebugImpl;
class ScreenReference;

namespace flow {
class EntryDefinition;
class Manager;
} // namespace flow

class ScreenManager : public Service {
public:
    using History = std::deque<std::pair<flow::EntryDefinition*, std::unique_ptr<Screen>>>;

    explicit ScreenManager(Root& root);
    ~ScreenManager() override;

    // Keeps the current screen in the history.
    virtual void Exit(const norv::String& exit_name);
    // Destroys the current screen once the new one is built, or, with
    // destroy_first, before building it in a loading phase.
    virtual void ExitReplacing(const norv::String& exit_name, bool destroy_first);
    // As ExitReplacing, and every screen in the history goes too.
    virtual void ExitClearingHistory(const norv::String& exit_name, bool destroy_first);
    // Builds the current entry's screen again, replacing it.
    virtual void Restart();

    void SetFlowManager(flow::Manager* flow) { flow_ = flow; }
    // Builds the flow's start screen at once; screens of an earlier flow go.
    void Initialize();
    // The current screen and the kept ones, the most recent first.
    void DeleteScreens();

    flow::Manager* GetFlowManager() const { return flow_; }
    Screen* GetCurrentScreen() const { return current_screen_.get(); }
    flow::EntryDefinition* GetCurrentEntry() const { return current_entry_; }
    const History& GetHistory() const { return history_; }
    ScreenManagerDebugImpl* GetDebugView() const { return debug_view_; }

private:
    // Follows the exit and posts the switch to its entry's screen; keep
    // files the current entry in the history first.
    void ExitTo(const norv::String& exit_name, bool keep, std::function<void(ScreenReference&)> switch_to);
    // True when the current entry's exit of that name leads to exactly
    // "#Pop".
    bool FlowPops(const norv::String& exit_name) const;
    // Checks shared by every exit; false when the exit is to be ignored.
    bool CanExit();
    // The entry the exit leads to when it has a screen; null (reported)
    // otherwise.
    flow::EntryDefinition* FollowExit(const norv::String& exit_name);
    void TellDebugView(const flow::EntryDefinition& entry);
    // The kept screens, the most recent first.
    void DeleteHistory();
    // Runs the call on the next drain, unless the flow was replaced meanwhile.
    void PostSwitch(std::function<void()> call);

    void SwitchKeeping(ScreenReference& reference);
    void SwitchReplacing(ScreenReference& reference, bool destroy_first, bool clear_history);
    void Pop();

    Root& root_;
    flow::Manager* flow_ = nullptr;
    std::unique_ptr<Screen> current_screen_;
    flow::EntryDefinition* current_entry_ = nullptr;
    History history_;
    ScreenManagerDebugImpl* debug_view_ = nullptr;
    bool switch_pending_ = false;
    // Counts flows; a switch posted for an earlier one does nothing.
    int generation_ = 0;
};

} // namespace game
