#pragma once
// A script of hints over a running level, from "data/tutorials/" + name +
// ".tutorial". Each hint's scene shows when its show condition holds or its
// event comes, and hides on its hide condition once its minimum time has
// passed, on its event, or on a click on its box (the blocker). The level
// checks the conditions at turn ends and on the clicks a hint blocks, and
// runs the clock while a hint is shown.

#include <functional>
#include <list>
#include <memory>

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "norv/core/atom.h"
#include "norv/lib3d/node/node.h"
#include "quobble/play/level_tutorial.h"
#include "quobble/tutorial/tutorial_condition.h"
#include "quobble/tutorial/tutorial_hint.h"

// Who hears what the script does; any may stay unset.
struct TutorialWatch {
    // The hint passed its endless-mana test.
    std::function<void(int index, const norv::String& scene)> shown;
    // The blocker's new rectangle, right after a shown hint with a box.
    std::function<void(float x, float y, float width, float height)> blocker;
    std::function<void(int index)> hidden;
    // The current hint's index, or -1 past the last one.
    std::function<void(int index)> current;
    std::function<void()> finished;
};

class Tutorial : public LevelTutorial {
public:
    // Without hints or blocker; Load gives both.
    Tutorial(norv::lib3d::node::Node* root, game::controls::ControlCollection& controls);
    // Disconnects and disables the blocker, which stays in the controls, and
    // deletes the hints with their scenes and their animations.
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // The hints a script holds at most.
    static constexpr std::size_t max_hints = 1000;

    // Null when the script does not exist. A script that does not read, one
    // of more than max_hints hints, a hint without "Scene" or a scene that
    // does not load throws
    // norv::GluckBadResource naming the script; a scene that fails on the
    // frame atlas passes the atlas's error on. The blocker joins the controls
    // once every hint has loaded.
    static std::unique_ptr<Tutorial> Load(const norv::String& name, norv::lib3d::node::Node* root,
                                          game::controls::ControlCollection& controls);
    // "data/tutorials/" + name + ".tutorial".
    static norv::FilesystemString ScriptName(const norv::String& name);

    // The level's facts come from the tracker's level (none: all zero).
    void CheckConditions(TurnTracker& turns) override;
    void CheckConditions(const TurnTracker& turns, const TutorialLevelFacts& level);
    void OnEvent(const norv::String& name) override;
    bool IsHintShown() const override { return hint_shown_; }
    bool HintDisablesGameActions() const override;
    void AddHintTime(float dt) override { clock_ += dt; }
    // The current hint, when there is one.
    void HideHint() override;
    void MarkFinished() override { SetFinished(); }
    void SetPaused(bool paused) override;
    bool IsFinished() const override { return finished_; }

    void ShowHint(TutorialHint& hint, bool animated);
    void HideHint(TutorialHint& hint);

    void SetWatch(TutorialWatch watch) { watch_ = std::move(watch); }
    const std::list<std::unique_ptr<TutorialHint>>& GetHints() const { return hints_; }
    // Null past the last hint.
    TutorialHint* GetCurrent() const { return current_ == hints_.end() ? nullptr : current_->get(); }
    game::controls::Button& GetBlocker() const { return *blocker_; }
    float GetClock() const { return clock_; }
    void SetClock(float clock) { clock_ = clock; }

    // The blocker's name among the screen's controls.
    static const norv::Atom& BlockerName();

private:
    using Hints = std::list<std::unique_ptr<TutorialHint>>;

    void ReadHint(const norv::xml::parser::Node& element, const norv::FilesystemString& file);
    void AddBlocker();
    // The current position moves on by one.
    void Advance();
    void SetFinished();
    // The hint is skipped when it would show: endless mana.
    static bool IsSkipped(const TutorialHint& hint);
    // Over the hint's box, with a click that hides it; without a box the
    // blocker stays off.
    void PlaceBlocker(TutorialHint& hint);
    void DisableBlocker();
    // Tells the watch once per hint, and only of a hint that was shown.
    void ReportHidden(TutorialHint& hint);

    friend class TutorialHint;

    norv::lib3d::node::Node* root_;
    Hints hints_;
    Hints::iterator current_;
    game::controls::ControlCollection& controls_;
    game::controls::Button* blocker_ = nullptr;
    // -1 when none.
    int click_connection_ = -1;
    bool finished_ = false;
    bool hint_shown_ = false;
    bool paused_ = false;
    float clock_ = 0;
    TutorialWatch watch_;
};
