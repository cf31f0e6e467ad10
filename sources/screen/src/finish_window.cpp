/*
 * Runs the two windows that end a level, one for a win and one for a loss. Show picks the window,
 * fills its labels and starts it sliding in; a click on Back, Restart or Continue starts it
 * sliding out, with a Go method as the finish callback that asks the screen manager for the next
 * screen. The slide is kept in animation_ and moves only when GameScreen::Update advances it
 * through GetAnimation. The level given to Show is held by pointer and read again in GoNext, so it
 * has to live until the slide out is over.
 */
#include "quobble/screen/finish_window.h"

#include <memory>

#include "game/controls/button.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "game/service_provider.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/base_animation.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/quartic_in_easing.h"
#include "quobble/kit/quartic_out_easing.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* finish_window_where = "FinishWindow::FinishWindow";
constexpr float slide_time = 0.5f;

// Starts from where the window stands now, so a slide out begun halfway through the slide in makes
// no jump. Only x is chosen by the caller: y ends at 0 and z keeps its depth.
std::unique_ptr<MoveAnimation> Slide(norv::lib3d::node::Node* window, float x, std::unique_ptr<Easing> easing)
{
    const norv::math::Vector3<float> from = window->get_position();
    auto slide = std::make_unique<MoveAnimation>(window, slide_time, from, norv::math::Vector3<float>{x, 0, from.z});
    slide->SetEasing(std::move(easing));
    return slide;
}

void SetNumber(norv::lib3d::node::Text* label, const norv::String& text)
{
    label->set_text(text, false);
}

} // namespace

FinishWindow::FinishWindow(game::ScreenSite& site) : site_(site)
{
    BindButton("FinishButtonBack", true, &FinishWindow::OnBack);
    BindButton("FinishButtonStore", true, &FinishWindow::OnStore);
    BindButton("FinishButtonContinue", true, &FinishWindow::OnContinue);
    BindButton("GameoverButtonBack", false, &FinishWindow::OnBack);
    BindButton("GameoverButtonStore", false, &FinishWindow::OnStore);
    BindButton("GameoverButtonRestart", false, &FinishWindow::OnRestart);

    norv::lib3d::node::Node& root = *site.GetRootNode();
    won_window_ = &FindNode(root, "FinishWindow", false, finish_window_where);
    game_over_window_ = &FindNode(root, "GameoverWindow", false, finish_window_where);
    won_labels_ = {&FindText(*won_window_, "FinishTurns", false, finish_window_where),
                   &FindText(*won_window_, "FinishMaxCombo", false, finish_window_where),
                   &FindText(*won_window_, "FinishEarned", false, finish_window_where)};
    total_score_ = &FindText(*won_window_, "FinishTotalScore", false, finish_window_where);
    game_over_labels_ = {&FindText(*game_over_window_, "GameoverTurns", true, finish_window_where),
                         &FindText(*game_over_window_, "GameoverMaxCombo", true, finish_window_where),
                         &FindText(*game_over_window_, "GameoverEarned", true, finish_window_where)};
}

FinishWindow::~FinishWindow() = default;

// The window is compared when the click comes, not when the button is bound, which lets the
// constructor bind the buttons before it has looked up the windows. A click on a button of the
// window that is not up is dropped.
void FinishWindow::BindButton(const char* name, bool of_won_window, void (FinishWindow::*handler)())
{
    FindButton(site_, norv::Atom(name), finish_window_where)
        .GetButtonImpl()
        .Click.connect([this, of_won_window, handler](game::controls::Control*) {
            if (window_ != nullptr && window_ == (of_won_window ? won_window_ : game_over_window_))
                (this->*handler)();
        });
}

// The count is shown one higher, so a level ended at count 0 reads as 1 turn. GameScreen reports
// the same number to the level_ended listener.
int FinishWindow::ShownTurns(Level& level)
{
    return level.GetTurns().GetTurnCount() + 1;
}

// Adds nothing to the total itself: the result has to be in the player's levels before this is
// called.
void FinishWindow::ShowWon(int score, Level& level)
{
    Show(true, score, level);
    // The player's total in the level's mode, this result included.
    const LevelManager& levels = PlayerManager::Instance().GetCurrentPlayer().GetLevels();
    SetNumber(total_score_, FormatNumber(levels.GetTotalScore(level.GetProfile()->mode)));
}

void FinishWindow::ShowGameOver(int score, Level& level)
{
    Show(false, score, level);
}

void FinishWindow::Show(bool won, int score, Level& level)
{
    won_ = won;
    level_ = &level;
    // From here on the buttons of this window pass the check in BindButton.
    window_ = won ? won_window_ : game_over_window_;
    window_->set_visible(true);
    animation_ = Slide(window_, 0, std::make_unique<QuarticOutEasing>());

    const Labels& labels = won ? won_labels_ : game_over_labels_;
    SetNumber(labels.turns, norv::String::format("%d", ShownTurns(level)));
    SetNumber(labels.max_combo, norv::String::format("%d", level.GetTurns().GetBestCombo()));
    SetNumber(labels.earned, FormatNumber(score));
}

// Leaves at once, without a slide, so the window stays in place and its buttons stay live.
void FinishWindow::OnStore()
{
    GameSound::Play(GameSound::ButtonClick);
    GetScreenManager().Exit("Store");
}

void FinishWindow::OnBack()
{
    GameSound::Play(GameSound::ButtonClick);
    SlideOut(false, &FinishWindow::GoBack);
}

void FinishWindow::OnRestart()
{
    GameSound::Play(GameSound::ButtonClick);
    SlideOut(false, &FinishWindow::GoRestart);
}

void FinishWindow::OnContinue()
{
    GameSound::Play(GameSound::ButtonClick);
    SlideOut(true, &FinishWindow::GoNext);
}

// Replaces whatever slide is under way, so after two quick clicks the step of the second one is
// waiting. The window leaves by one screen width, to the right for Continue and to the left
// otherwise.
void FinishWindow::SlideOut(bool to_the_right, void (FinishWindow::*step)())
{
    const float width = Sizes::Instance().GetGameScreenWidth();
    animation_ = Slide(window_, to_the_right ? width : -width, std::make_unique<QuarticInEasing>());
    animation_->SetFinishCallback([this, step](BaseAnimation*) { (this->*step)(); });
}

// Returns true when it has asked for the "GameComplete" exit, and the caller must then ask for no
// other. The flag is set on the player first, so this happens once per player.
bool FinishWindow::TryGameComplete()
{
    Player& player = PlayerManager::Instance().GetCurrentPlayer();
    if (player.IsGameCompleteShown() || !player.GetLevels().IsStandardModeComplete())
        return false;
    player.SetGameCompleteShown(true);
    GetScreenManager().ExitReplacing("GameComplete", false);
    return true;
}

void FinishWindow::GoBack()
{
    // After a loss the player goes straight to the menu, even if the standard mode is complete.
    if (won_ && TryGameComplete())
        return;
    GetScreenManager().ExitReplacing("Menu", false);
}

void FinishWindow::GoRestart()
{
    GetScreenManager().ExitReplacing("Restart", false);
}

void FinishWindow::GoNext()
{
    LevelProfile* next =
        PlayerManager::Instance().GetCurrentPlayer().GetLevels().GetNextLevelProfile(*level_->GetProfile());
    if (TryGameComplete())
        return;
    if (next == nullptr) {
        GetScreenManager().ExitReplacing("Menu", false);
        return;
    }
    // Has to be set before the exit: "Restart" also replays a lost level, and the current profile
    // is what makes it the next level here. On the two earlier returns the profile stays as it
    // was.
    CurrentLevelProfile = next;
    GetScreenManager().ExitReplacing("Restart", false);
}

game::ScreenManager& FinishWindow::GetScreenManager() const
{
    return *site_.GetServiceProvider().GetService<game::ScreenManager>();
}
