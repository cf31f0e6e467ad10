/*
 * Runs a script of hints, one current hint at a time. Load reads the hints with their scenes
 * hidden; after that CheckConditions and OnEvent drive the same steps, showing the current hint
 * while it is pending, then hiding it and moving on to the next. A single invisible button, the
 * blocker, lies over the shown hint's frame and hides the hint when clicked. The watch callbacks
 * report each of these changes. The control collection owns the blocker, so the destructor asks
 * whether it is still there before touching it.
 */
#include "quobble/tutorial/tutorial.h"

#include <cmath>
#include <optional>
#include <vector>

#include "game/controls/control_impl.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/lib3d/node/factory.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/xml_file.h"
#include "quobble/play/level.h"
#include "quobble/tutorial/tutorial_frame_atlas.h"
#include "quobble/tutorial/tutorial_frame_box.h"

namespace {

const char tutorial_where[] = "Tutorial::Load";

constexpr float fade_seconds = 0.5f;

norv::String quoted(const char* name)
{
    return norv::String("\"") + name + "\"";
}

// A present attribute that does not read throws; an absent one keeps the
// fallback.
bool read_bool(const norv::xml::parser::Node& hint, const char* name, bool fallback)
{
    const norv::String text = hint.GetAttribute(name);
    bool value = fallback;
    if (!text.empty() && !norv::converter::convert(text, &value))
        throw norv::Gluck(tutorial_where, quoted(name) + " is not a boolean: \"" + text + "\"");
    return value;
}

float read_float(const norv::xml::parser::Node& hint, const char* name, float fallback)
{
    const norv::String text = hint.GetAttribute(name);
    float value = fallback;
    if (!text.empty() && (!norv::converter::convert(text, &value) || !std::isfinite(value)))
        throw norv::Gluck(tutorial_where, quoted(name) + " is not a number: \"" + text + "\"");
    return value;
}

// Null when the hint has no such child. Without a show condition neither CheckConditions nor
// OnEvent starts the hint, and without a hide condition neither moves past it.
std::unique_ptr<TutorialCondition> read_condition(const norv::xml::parser::Node& hint, const char* name)
{
    const norv::xml::parser::Node action = hint.GetChild(name);
    return action ? MakeTutorialCondition(action) : nullptr;
}

void fade(norv::lib3d::node::Node* scene, int mode, const char* name)
{
    AnimationPlayer::Instance().Add(scene, std::make_unique<FadeAnimation>(scene, fade_seconds, mode),
                                    norv::Atom(name));
}

} // namespace

Tutorial::Tutorial(norv::lib3d::node::Node* root, game::controls::ControlCollection& controls)
    : root_(root), current_(hints_.end()), controls_(controls)
{
}

Tutorial::~Tutorial()
{
    // The screen clears its controls before its level goes.
    if (blocker_ != nullptr && controls_.Contains(blocker_))
        DisableBlocker();
    // A fade still running would reach a deleted scene.
    if (AnimationPlayer::Exists()) {
        // The hints delete their scenes after this body has run, so the pointers compared here are
        // still valid.
        AnimationPlayer::Instance().ClearTargets([this](const void* target) {
            for (const std::unique_ptr<TutorialHint>& hint : hints_) {
                if (hint->GetScene() == target)
                    return true;
            }
            return false;
        });
    }
}

const norv::Atom& Tutorial::BlockerName()
{
    static const norv::Atom name("TutorialBlocker");
    return name;
}

norv::FilesystemString Tutorial::ScriptName(const norv::String& name)
{
    return norv::FilesystemString("data/tutorials/" + name + ".tutorial", true);
}

std::unique_ptr<Tutorial> Tutorial::Load(const norv::String& name, norv::lib3d::node::Node* root,
                                         game::controls::ControlCollection& controls)
{
    const norv::FilesystemString file = ScriptName(name);
    const std::unique_ptr<norv::xml::parser::Document> document = LoadOptionalXmlFile(file, tutorial_where);
    // No script is a normal case, not an error.
    if (!document)
        return nullptr;
    const std::vector<norv::xml::parser::Node> hints = document->GetRoot().GetChildren("Hint");
    // Each hint loads a scene: a script of endless hints would exhaust memory.
    if (hints.size() > max_hints)
        throw norv::GluckBadResource(tutorial_where, norv::String::format("More than %zu hints", max_hints), file);
    auto tutorial = std::make_unique<Tutorial>(root, controls);
    for (const norv::xml::parser::Node& element : hints)
        tutorial->ReadHint(element, file);
    // Set after the last hint is in: the constructor left current_ at the end of an empty list,
    // which the checks take for a finished tutorial.
    tutorial->current_ = tutorial->hints_.begin();
    tutorial->AddBlocker();
    return tutorial;
}

// Reads one "Hint" element and appends it. Faults in its attributes, conditions or scene leave as
// a bad resource naming the script and the hint, so that the level loader can recognise a broken
// script by its file.
void Tutorial::ReadHint(const norv::xml::parser::Node& element, const norv::FilesystemString& file)
{
    // The index is the hint's place in the script, from 0: a fault in the third hint is reported
    // as "Hint 2: ".
    const int index = static_cast<int>(hints_.size());
    const norv::String prefix = "Hint " + norv::String(std::to_string(index).c_str()) + ": ";
    const norv::String scene_name = element.GetAttribute("Scene");
    if (scene_name.empty())
        throw norv::GluckBadResource(tutorial_where, prefix + "no \"Scene\"", file);
    std::unique_ptr<TutorialHint> hint;
    try {
        const norv::FilesystemString scene_file(scene_name, true);
        norv::lib3d::node::Node* scene = nullptr;
        try {
            scene = norv::lib3d::node::create_from_resource(norv::Atom(), root_, scene_file);
        } catch (const norv::GluckBadResource& error) {
            // The frame atlas is the game's, not the script's.
            if (error.get_resource() == norv::FilesystemString(TutorialFrameAtlas::file_name, true))
                throw;
            norv::log_wrapped(error);
            throw norv::Gluck(tutorial_where, "scene \"" + scene_name + "\" does not load: " + error.get_what());
        }
        scene->set_visible(false);
        // From here the hint owns the scene, so a throw while the attributes are read deletes
        // both.
        hint = std::make_unique<TutorialHint>(index, scene, scene_name);
        hint->disable_on_endless_mana = read_bool(element, "DisableOnEndlessMana", false);
        hint->minimum_time = read_float(element, "MinimumTime", 0);
        hint->fast_appear = read_bool(element, "FastAppear", false);
        hint->disable_game_actions = read_bool(element, "DisableGameActions", false);
        hint->show_condition = read_condition(element, "ShowAction");
        hint->hide_condition = read_condition(element, "HideAction");
    } catch (const norv::GluckBadResource&) {
        // This error already names its file. Wrapping it below would blame the script for a broken
        // frame atlas.
        throw;
    } catch (const norv::Gluck& error) {
        throw norv::GluckBadResource(tutorial_where, prefix + error.get_what(), file);
    }
    hints_.push_back(std::move(hint));
}

void Tutorial::AddBlocker()
{
    auto blocker = std::make_unique<game::controls::Button>();
    blocker->SetName(BlockerName());
    blocker->GetImpl()->SetConsumesClick(true);
    // Taken before the move gives the button to the collection; blocker_ is only a borrowed
    // pointer. The button stays disabled until PlaceBlocker gives it a box.
    blocker_ = blocker.get();
    controls_.AddControl(std::move(blocker));
    blocker_->GetButtonImpl().SetEnabled(false);
}

// Gathers the level's facts for the conditions. Without a level they keep their defaults.
void Tutorial::CheckConditions(TurnTracker& turns)
{
    TutorialLevelFacts facts;
    if (const Level* level = turns.GetLevel()) {
        facts.finished = level->IsFinished();
        facts.has_mana = level->GetParameters().level_energy != 0;
        facts.mana = level->GetMana();
    }
    CheckConditions(turns, facts);
}

// Makes at most one step per call: it shows the pending hint, or hides the shown one and goes on
// to the next. Conditions may count the calls to Check, so how often this runs is part of the
// script's timing.
void Tutorial::CheckConditions(const TurnTracker& turns, const TutorialLevelFacts& level)
{
    if (current_ == hints_.end()) {
        SetFinished();
        return;
    }
    TutorialHint& hint = **current_;
    // The show condition is checked first: a step counts even for a hint
    // already shown.
    if (hint.show_condition != nullptr && hint.show_condition->Check(turns, level) && hint.pending) {
        ShowHint(hint, true);
        return;
    }
    // With a minimum time of 2, a hint shown at 10 returns here at 11.5 and goes on at 12. The
    // hide condition is not asked in the meantime, so a counting one does not count these calls.
    if (clock_ - hint.show_time < hint.minimum_time)
        return;
    if (hint.hide_condition == nullptr || !hint.hide_condition->Check(turns, level) || hint.pending)
        return;
    // The next hint must be current before it is shown, because ShowHint skips whichever hint is
    // current. The reference to the old one stays good, as the list holds its hints by pointer.
    Advance();
    TutorialHint* next = GetCurrent();
    // A next hint that is ready now takes over in one joined transition. One that is not stays
    // pending and is asked again on the next call.
    if (next != nullptr && next->show_condition != nullptr && next->show_condition->Check(turns, level))
        hint.ShowAndHidePrevious(*this, *next);
    else
        HideHint(hint);
}

// Takes the same steps as CheckConditions, but compares the event with the conditions' names
// instead of calling Check. Counting conditions therefore do not advance here, and the minimum
// time does not hold a hint back.
void Tutorial::OnEvent(const norv::String& name)
{
    if (current_ == hints_.end()) {
        SetFinished();
        return;
    }
    const norv::Atom event(name);
    const auto named = [&event](const std::unique_ptr<TutorialCondition>& condition) {
        return condition != nullptr && condition->GetName() == event;
    };
    TutorialHint& hint = **current_;
    if (named(hint.show_condition) && hint.pending) {
        ShowHint(hint, true);
        return;
    }
    if (!named(hint.hide_condition) || hint.pending)
        return;
    Advance();
    TutorialHint* next = GetCurrent();
    if (next != nullptr && named(next->show_condition))
        hint.ShowAndHidePrevious(*this, *next);
    else
        HideHint(hint);
}

bool Tutorial::HintDisablesGameActions() const
{
    const TutorialHint* hint = GetCurrent();
    return hint != nullptr && hint->disable_game_actions;
}

void Tutorial::HideHint()
{
    if (TutorialHint* hint = GetCurrent())
        HideHint(*hint);
}

bool Tutorial::IsSkipped(const TutorialHint& hint)
{
    return hint.disable_on_endless_mana && Level::HasEndlessMana();
}

// Pass false for animated when the caller has already arranged how the scene appears, as
// ShowAndHidePrevious does. A skipped hint is passed over without a report or a blocker, and its
// successor waits for its own show condition.
void Tutorial::ShowHint(TutorialHint& hint, bool animated)
{
    if (IsSkipped(hint)) {
        if (TutorialHint* current = GetCurrent()) {
            current->GetScene()->set_visible(false);
            Advance();
        }
        return;
    }
    if (animated)
        fade(hint.GetScene(), FadeAnimation::FadeIn, "ShowTutorialHint");
    hint.pending = false;
    hint.show_time = clock_;
    hint_shown_ = true;
    if (watch_.shown)
        watch_.shown(hint.GetIndex(), hint.GetSceneName());
    PlaceBlocker(hint);
}

// Does not advance: after a click on the box the hint stays current until its hide condition or
// event comes.
void Tutorial::HideHint(TutorialHint& hint)
{
    if (hint.GetScene()->is_visible())
        fade(hint.GetScene(), FadeAnimation::FadeOut, "HideTutorialHint");
    DisableBlocker();
    hint_shown_ = false;
    ReportHidden(hint);
}

// Reports a hint once, and only if it was shown. A click may hide it first and its hide condition
// later call HideHint again; the hidden flag stops the second report.
void Tutorial::ReportHidden(TutorialHint& hint)
{
    if (hint.pending || hint.hidden)
        return;
    hint.hidden = true;
    if (watch_.hidden)
        watch_.hidden(hint.GetIndex());
}

void Tutorial::PlaceBlocker(TutorialHint& hint)
{
    const std::optional<game::controls::SetRect> box = FindFrameBox(hint.GetScene());
    if (!box)
        return;
    blocker_->GetImpl()->SetHitTestRect(box->x, box->y, box->width, box->height);
    if (watch_.blocker)
        watch_.blocker(box->x, box->y, box->width, box->height);
    // The one button serves hint after hint. A connection left from an earlier hint would hide
    // that one too on the next click.
    if (click_connection_ >= 0)
        blocker_->GetButtonImpl().Click.disconnect(click_connection_);
    click_connection_ =
        blocker_->GetButtonImpl().Click.connect([this, &hint](game::controls::Control*) { HideHint(hint); });
    blocker_->GetButtonImpl().SetEnabled(!paused_);
}

void Tutorial::SetPaused(bool paused)
{
    paused_ = paused;
    // A connected click means a shown hint's box: it takes clicks again once
    // the game goes on.
    if (click_connection_ >= 0)
        blocker_->GetButtonImpl().SetEnabled(!paused);
}

// Also drops the click handler, which points to this tutorial and a hint. The destructor needs
// that, since the button stays in the collection. A connection of -1 means none, and SetPaused
// then leaves the button disabled.
void Tutorial::DisableBlocker()
{
    if (click_connection_ >= 0) {
        blocker_->GetButtonImpl().Click.disconnect(click_connection_);
        click_connection_ = -1;
    }
    blocker_->GetButtonImpl().SetEnabled(false);
}

// Callers make sure that current_ is not yet at the end. Moving past the last hint reports -1.
void Tutorial::Advance()
{
    ++current_;
    if (watch_.current)
        watch_.current(current_ == hints_.end() ? -1 : (*current_)->GetIndex());
}

// Reached on the first check or event after the last hint is passed, not when that hint hides.
// Later calls come here again, and the flag keeps the report single.
void Tutorial::SetFinished()
{
    if (finished_)
        return;
    finished_ = true;
    if (watch_.finished)
        watch_.finished();
}
