// The game screen's pause panel and its confirmation dialog.

#include <memory>

#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "game/service_provider.h"
#include "game/services/text_service.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sine_in_easing.h"
#include "quobble/kit/sine_out_easing.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/screen/game_screen.h"

namespace {

constexpr float overlay_fade_time = 0.05f;
constexpr float panel_fade_time = 0.01f;
constexpr float panel_slide_time = 0.25f;
// Where the panel waits, left of the screen, at scale 1.
constexpr float panel_out_x = -600.0f;

} // namespace

// A call that changes nothing returns early. This keeps the sound count balanced, as each hold
// taken here is matched by one release, either on unpausing or in the destructor.
void GameScreen::SetPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    GameSound::Play(GameSound::ButtonClick);
    pause_button_->SetEnabledFlag(!paused);
    if (HasManaBar())
        mana_button_->SetEnabledFlag(!paused);
    SetPausePanelButtonsEnabled(paused);
    if (LevelTutorial* tutorial = level_->GetTutorial())
        tutorial->SetPaused(paused);
    // Pausing stops the level at once. Unpausing does not start it here: that waits for the panel
    // to be gone.
    if (paused) {
        level_->SetRunning(false);
        SetPauseSettled(false);
    }
    // Replacing the animation also drops its finish callback. Pausing again while the panel slides
    // out therefore cancels the pending ResumeRunning, and closing the panel early keeps the pause
    // from being marked as settled.
    pause_animation_ = MakePauseAnimation(paused);

    HoldSoundPause(paused);
    if (const auto& changed = GameEvents::Get().pause_changed)
        changed(paused);
}

// The two directions mirror each other: overlay, panel, slide on the way in, and slide, panel,
// overlay on the way out. Either way takes 0.05 + 0.01 + 0.25 = 0.31 seconds.
std::unique_ptr<BaseAnimation> GameScreen::MakePauseAnimation(bool pausing)
{
    const int fade = pausing ? FadeAnimation::FadeIn : FadeAnimation::FadeOut;
    auto overlay = std::make_unique<FadeAnimation>(pause_, overlay_fade_time, fade, true);
    auto panel = std::make_unique<FadeAnimation>(options_, panel_fade_time, fade);
    norv::math::Vector3<float> to = options_->get_position();
    // The waiting place grows with the screen scale: at scale 1.5 it is -900. The slide starts
    // from the present position, so a panel caught halfway turns back from there.
    to.x = pausing ? 0.0f : panel_out_x * Sizes::Instance().GetScale();
    auto slide = std::make_unique<MoveAnimation>(options_, panel_slide_time, options_->get_position(), to);
    std::unique_ptr<SequenceAnimation> sequence;
    if (pausing) {
        slide->SetEasing(std::make_unique<SineOutEasing>());
        sequence = std::make_unique<SequenceAnimation>(std::move(overlay), std::move(panel), std::move(slide));
        sequence->SetFinishCallback([](BaseAnimation*) { SetPauseSettled(true); });
    } else {
        slide->SetEasing(std::make_unique<SineInEasing>());
        sequence = std::make_unique<SequenceAnimation>(std::move(slide), std::move(panel), std::move(overlay));
        sequence->SetFinishCallback([this](BaseAnimation*) { ResumeRunning(); });
    }
    return sequence;
}

void GameScreen::SetPausePanelButtonsEnabled(bool enabled)
{
    for (game::controls::Button* button : panel_buttons_)
        button->SetEnabledFlag(enabled);
}

void GameScreen::SetDialogButtonsEnabled(bool enabled)
{
    dialog_yes_->SetEnabledFlag(enabled);
    dialog_no_->SetEnabledFlag(enabled);
}

// Keeps the name of the exit until Yes is clicked. The panel's buttons are off meanwhile, so a
// second question cannot be opened over the first.
void GameScreen::ShowYesNoDialog(const norv::String& exit, const norv::Atom& phrase)
{
    pending_exit_ = exit;
    SetPausePanelButtonsEnabled(false);
    game::TextService& texts = *GetSite()->GetServiceProvider().GetService<game::TextService>();
    dialog_text_->change_attribute(norv::Atom("Text"), GetDefaultText(texts, phrase));
    dialog_->set_visible(true);
    SetDialogButtonsEnabled(true);
}

void GameScreen::OnExitButton()
{
    GameSound::Play(GameSound::ButtonClick);
    ShowYesNoDialog("Menu", "level_quit");
}

void GameScreen::OnRestartButton()
{
    GameSound::Play(GameSound::ButtonClick);
    ShowYesNoDialog("Restart", "level_restart");
}

void GameScreen::OnMainMenuButton()
{
    GameSound::Play(GameSound::ButtonClick);
    ShowYesNoDialog("MainMenu", "level_quit");
}

// The screen leaves while still paused; its destructor then gives back the hold on the sound.
void GameScreen::OnDialogYes()
{
    GetScreenManager().ExitReplacing(pending_exit_, false);
}

// Returns to the panel with the game still paused. The pending exit may stay, since the next
// dialog overwrites it before Yes can read it.
void GameScreen::OnDialogNo()
{
    dialog_->set_visible(false);
    SetPausePanelButtonsEnabled(true);
    SetDialogButtonsEnabled(false);
}
