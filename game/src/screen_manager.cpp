/*
 * Moves the game from screen to screen along a flow of entries. An exit changes the current entry
 * at once, but the screens are swapped in a call posted to DelayedCallService, so a screen that
 * asks to exit is not destroyed beneath its own code. The history pairs each entry left behind
 * with its kept screen, newest at the back, for Pop to return to. Only one switch may be pending,
 * and a generation number voids those posted before a new Initialize.
 */
#include "game/screen_manager.h"

#include "game/application_service.h"
#include "game/debug_service.h"
#include "game/delayed_call_service.h"
#include "game/flow/manager.h"
#include "game/report.h"
#include "game/root.h"
#include "game/screen_manager_debug.h"
#include "game/screen_reference.h"

namespace game {

namespace {

constexpr const char* file = "src\\ScreenManager";

} // namespace

ScreenManager::ScreenManager(Root& root) : root_(root) {}

ScreenManager::~ScreenManager()
{
    DeleteScreens();
}

void ScreenManager::Initialize()
{
    if (flow_ == nullptr)
        return;
    if (debug_view_ == nullptr) {
        auto view = std::make_unique<ScreenManagerDebugImpl>(*this);
        // DebugService owns the view, so only a raw pointer is kept, and only if Register took it;
        // a refused view is already destroyed.
        ScreenManagerDebugImpl* made = view.get();
        DebugService* debug = root_.GetService<DebugService>();
        if (debug == nullptr)
            Report("Debug service isn't registered in the service provider", file, __LINE__);
        else if (debug->Register(std::move(view)))
            debug_view_ = made;
    }
    // Nothing of an earlier flow stays: its entries are gone.
    DeleteScreens();
    current_entry_ = nullptr;
    switch_pending_ = false;
    // A switch posted at generation 3 finds 4 when it runs and returns without touching the new
    // flow's screens.
    ++generation_;

    flow::EntryDefinition* entry = flow_->GetStartEntry();
    if (entry == nullptr) {
        Report("Flow manager doesn't have default entry", file, __LINE__);
        return;
    }
    ScreenReference* reference = entry->GetScreenReference();
    if (reference == nullptr) {
        Report("Flow entry didn't return screen reference", file, __LINE__);
        return;
    }
    // Set before construction, so that if ConstructScreen throws, Restart still has an entry to
    // build.
    current_entry_ = entry;
    TellDebugView(*entry);
    current_screen_ = reference->ConstructScreen(root_);
}

void ScreenManager::DeleteScreens()
{
    current_screen_.reset();
    DeleteHistory();
}

void ScreenManager::DeleteHistory()
{
    while (!history_.empty()) {
        // The pair leaves the history before its screen dies, so a destructor that calls back here
        // finds no half-destroyed entry.
        std::unique_ptr<Screen> kept = std::move(history_.back().second);
        history_.pop_back();
        kept.reset();
    }
}

void ScreenManager::Exit(const norv::String& exit_name)
{
    // Keeping means the current screen goes into the history, inactive but whole, instead of being
    // destroyed.
    ExitTo(exit_name, true, [this](ScreenReference& reference) { SwitchKeeping(reference); });
}

void ScreenManager::ExitReplacing(const norv::String& exit_name, bool destroy_first)
{
    ExitTo(exit_name, false, [this, destroy_first](ScreenReference& reference) {
        SwitchReplacing(reference, destroy_first, false);
    });
}

void ScreenManager::ExitClearingHistory(const norv::String& exit_name, bool destroy_first)
{
    // Differs from ExitReplacing only in the last flag, which also destroys every kept screen.
    ExitTo(exit_name, false, [this, destroy_first](ScreenReference& reference) {
        SwitchReplacing(reference, destroy_first, true);
    });
}

void ScreenManager::Restart()
{
    if (!CanExit())
        return;
    if (current_entry_ == nullptr) {
        Report("Things went wrong at flow manager", file, __LINE__);
        return;
    }
    TellDebugView(*current_entry_);
    ScreenReference* reference = current_entry_->GetScreenReference();
    if (reference == nullptr) {
        Report("Flow entry didn't return screen reference", file, __LINE__);
        return;
    }
    // The same entry is built afresh while the old screen still lives; the history is untouched.
    PostSwitch([this, reference] { SwitchReplacing(*reference, false, false); });
}

void ScreenManager::ExitTo(const norv::String& exit_name, bool keep, std::function<void(ScreenReference&)> switch_to)
{
    if (!CanExit())
        return;
    // Going back can be asked for directly or be the target of a named exit in the flow. The
    // current entry stays until Pop runs.
    if (exit_name == "#Pop" || FlowPops(exit_name)) {
        PostSwitch([this] { Pop(); });
        return;
    }
    // FollowExit overwrites current_entry_, so the entry being left is saved first.
    flow::EntryDefinition* previous = current_entry_;
    flow::EntryDefinition* next = FollowExit(exit_name);
    if (next == nullptr)
        return;
    // The screen slot stays null until SwitchKeeping fills it. CanExit refuses further exits
    // meanwhile, so this pair is still at the back then.
    if (keep)
        history_.emplace_back(previous, nullptr);
    // Not null here, as FollowExit has checked it.
    ScreenReference* reference = next->GetScreenReference();
    PostSwitch([reference, switch_to = std::move(switch_to)] { switch_to(*reference); });
}

bool ScreenManager::FlowPops(const norv::String& exit_name) const
{
    if (current_entry_ == nullptr)
        return false;
    const flow::ExitDefinition* exit = flow::FindExit(current_entry_->GetExits(), exit_name);
    return exit != nullptr && exit->GetTarget() == "#Pop";
}

bool ScreenManager::CanExit()
{
    if (flow_ == nullptr) {
        Report("Screen manager isn't initialized yet", file, __LINE__);
        return false;
    }
    // A second exit before the first has switched would file the wrong
    // screen under the wrong entry.
    if (switch_pending_) {
        Report("A screen switch is pending; the exit is ignored", file, __LINE__);
        return false;
    }
    return true;
}

flow::EntryDefinition* ScreenManager::FollowExit(const norv::String& exit_name)
{
    flow::EntryDefinition* next = flow_->FollowExit(current_entry_, exit_name);
    if (next == nullptr) {
        Report("Things went wrong at flow manager", file, __LINE__);
        return nullptr;
    }
    if (next->GetScreenReference() == nullptr) {
        Report("Flow entry didn't return screen reference", file, __LINE__);
        return nullptr;
    }
    // Changed only after both checks, so a failed exit leaves the manager on its old entry.
    current_entry_ = next;
    TellDebugView(*next);
    return next;
}

void ScreenManager::TellDebugView(const flow::EntryDefinition& entry)
{
    if (debug_view_ != nullptr)
        debug_view_->SetCurrentEntry(entry.GetName());
}

void ScreenManager::PostSwitch(std::function<void()> call)
{
    DelayedCallService* calls = root_.GetService<DelayedCallService>();
    if (calls == nullptr)
        return;
    switch_pending_ = true;
    calls->Post([this, call = std::move(call), generation = generation_] {
        if (generation != generation_)
            return;
        // Cleared before the call, so that a switch that throws does not block later exits.
        switch_pending_ = false;
        call();
    });
}

void ScreenManager::SwitchKeeping(ScreenReference& reference)
{
    if (current_screen_ != nullptr) {
        ScreenImpl& leaving = current_screen_->GetImpl();
        leaving.SetInputEnabled(false);
        if (ScreenBackend* backend = leaving.GetBackend())
            backend->OnDeactivated();
    }
    // Fills the slot that ExitTo pushed for this switch.
    history_.back().second = std::move(current_screen_);
    current_screen_ = reference.ConstructScreen(root_);
}

void ScreenManager::SwitchReplacing(ScreenReference& reference, bool destroy_first, bool clear_history)
{
    if (destroy_first) {
        // Freeing the old screen first keeps the two from being in memory together, at the price
        // of having none if construction fails.
        current_screen_.reset();
        if (ApplicationService* application = root_.GetService<ApplicationService>()) {
            // Must precede construction, because ScreenImpl reads the loading state in its
            // constructor and holds input back until EndLoading. Tick takes calls from the back,
            // so OnInitialized, posted later, runs before EndLoading.
            application->BeginLoading();
            // Posted before the new screen posts its OnInitialized, so it
            // runs right after it in this same drain.
            root_.GetService<DelayedCallService>()->Post([application] { application->EndLoading(); });
        }
    }
    if (clear_history)
        DeleteHistory();
    // Built into a local, so without destroy_first an exception leaves the old screen in place.
    std::unique_ptr<Screen> screen = reference.ConstructScreen(root_);
    current_screen_ = std::move(screen);
}

void ScreenManager::Pop()
{
    if (history_.empty()) {
        Report("Nothing to go back to: the history is empty", file, __LINE__);
        return;
    }
    // Moved out before pop_back destroys the pair.
    auto [entry, screen] = std::move(history_.back());
    history_.pop_back();
    if (screen == nullptr) {
        Report("The history holds no screen to go back to", file, __LINE__);
        return;
    }
    current_entry_ = entry;
    if (entry != nullptr)
        TellDebugView(*entry);
    // Destroys the screen being left. The one coming back was never torn down, so it is only
    // reactivated, undoing what SwitchKeeping did.
    current_screen_ = std::move(screen);
    ScreenImpl& arriving = current_screen_->GetImpl();
    arriving.SetInputEnabled(true);
    if (ScreenBackend* backend = arriving.GetBackend())
        backend->OnActivated();
}

} // namespace game
