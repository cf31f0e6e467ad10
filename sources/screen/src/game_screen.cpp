/*
 * Carries one level from loading to its result. OnInitialized binds the buttons, finds the nodes
 * and loads the level; Update then advances the pause and finish animations and, unless paused,
 * the level itself. When the level ends it calls ShowLevelResult through its services, and the
 * finish window takes over. The current screen and the settled flag are shared by the whole
 * program, while paused_ belongs to one screen and stands for one hold on the shared sound pause
 * count.
 */
#include "quobble/screen/game_screen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "game/service_provider.h"
#include "game/services/text_service.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/base_animation.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/level.h"
#include "quobble/play/preloader.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/finish_window.h"
#include "quobble/screen/game_level_services.h"
#include "quobble/screen/gui_controller.h"
#include "quobble/screen/mana_bar.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* game_screen_where = "GameScreen::OnInitialized";
// The textures and atlases a level shares.
constexpr int play_preload_set = 1;

GameScreen* current = nullptr;
bool pause_settled = false;

// Moves the animation on by dt; once it is over, its finish runs (and may
// start the next one) and it goes.
void Advance(std::unique_ptr<BaseAnimation>& animation, float dt)
{
    if (animation == nullptr)
        return;
    animation->Update(dt);
    if (!animation->IsFinished())
        return;
    // The slot is emptied before the finish runs. Otherwise a callback that stores a new animation
    // there would destroy the one whose callback is still running.
    const std::unique_ptr<BaseAnimation> finished = std::move(animation);
    finished->OnFinished();
}

} // namespace

GameScreen::GameScreen() = default;

GameScreen::~GameScreen()
{
    // A newer screen may already have taken the place, and its pointer must stay.
    if (current == this)
        current = nullptr;
    // Only a pause of this screen's own is given back: another one (the
    // window's) keeps the music silent.
    if (paused_)
        HoldSoundPause(false);
}

GameScreen* GameScreen::Current()
{
    return current;
}

bool GameScreen::IsPauseSettled()
{
    return pause_settled;
}

void GameScreen::SetPauseSettled(bool settled)
{
    pause_settled = settled;
}

void GameScreen::HoldSoundPause(bool hold)
{
    GameSound& sound = GameSound::Instance();
    // Holds are counted, so with two of them the first release goes from 2 to 1 and the music
    // stays held. A release without a hold stays at 0.
    sound.pause_count = hold ? sound.pause_count + 1 : std::max(sound.pause_count - 1, 0);
    sound.SetMusicEnabled(sound.music_on);
}

void GameScreen::OnInitialized()
{
    if (CurrentLevelProfile == nullptr)
        throw norv::Gluck(game_screen_where, "No level chosen");
    GameSound::Instance().PlayMainTheme();

    dialog_yes_ = BindButton("dialogYes", [this] { OnDialogYes(); });
    dialog_no_ = BindButton("dialogNo", [this] { OnDialogNo(); });
    pause_button_ = BindButton("PauseButton", [this] { SetPaused(true); });
    panel_buttons_[0] = BindButton("ReturnBTN", [this] { SetPaused(false); });
    mana_button_ = BindButton("ManaButton", [this] { OnClickBottle(); });
    panel_buttons_[1] = BindButton("ManaBTN", [this] { OnStoreButton(); });
    panel_buttons_[2] = BindButton("ExitButton", [this] { OnExitButton(); });
    panel_buttons_[3] = BindButton("RestartButton", [this] { OnRestartButton(); });
    panel_buttons_[4] = BindButton("MainMenuBTN", [this] { OnMainMenuButton(); });
    FindNodes();
    finish_window_ = std::make_unique<FinishWindow>(*GetSite());

    // The panel and the dialog start closed; SetPaused and ShowYesNoDialog turn their buttons on.
    SetPausePanelButtonsEnabled(false);
    SetDialogButtonsEnabled(false);
    preloader_ = std::make_unique<Preloader>(play_preload_set);
    LoadLevel();
    // Has to follow LoadLevel, because HasManaBar answers false while there is no level.
    if (!HasManaBar())
        mana_button_->SetEnabledFlag(false);
    // Only a screen that has its level is one the window's pause can reach.
    current = this;
}

void GameScreen::FindNodes()
{
    norv::lib3d::node::Node& root = *GetSite()->GetRootNode();
    pause_ = &FindNode(root, "Pause", true, game_screen_where);
    options_ = &FindNode(root, "Options", true, game_screen_where);
    dialog_ = &FindNode(root, "YesNoDialog", true, game_screen_where);
    dialog_text_ = &FindText(root, "DialogText", true, game_screen_where);
}

void GameScreen::LoadLevel()
{
    level_ = Level::Load(GameLevelServices(*this));
    level_->Start(GetSite()->GetRootNode());
    const LevelProfile& profile = *level_->GetProfile();
    // Told only after Start, and skipped when no listener is set.
    if (const auto& started = GameEvents::Get().level_started)
        started(profile.number, profile.mode, std::string(profile.file_name.begin(), profile.file_name.end()));
}

game::controls::Button* GameScreen::BindButton(const norv::Atom& name, std::function<void()> handler)
{
    game::controls::Button& button = FindButton(*GetSite(), name, "GameScreen::BindButton");
    button.GetButtonImpl().Click.connect([handler = std::move(handler)](game::controls::Control*) { handler(); });
    return &button;
}

// The panel's animation moves on while paused, or it could not slide in. Unpausing clears paused_
// at once, so the level is updated again during the slide out, but it is set running only by
// ResumeRunning when that slide ends.
void GameScreen::Update(double seconds)
{
    const auto dt = static_cast<float>(seconds);
    Advance(pause_animation_, dt);
    Advance(finish_window_->GetAnimation(), dt);
    if (!paused_)
        level_->Update(dt);
}

// Points may have changed while another screen was up, so the bar reads them again. A level
// stopped by OnStoreButton is set going here, unless the pause panel is still open.
void GameScreen::OnActivated()
{
    if (HasManaBar())
        GetManaBar().RefreshPoints();
    if (!level_->IsFinished()) {
        LevelTutorial* tutorial = level_->GetTutorial();
        if (tutorial != nullptr && tutorial->IsHintShown())
            tutorial->HideHint();
        if (!paused_)
            ResumeRunning();
    }
    // Endless mana fills the bar; adding a whole bar stops at exactly full.
    if (Level::HasEndlessMana() && level_->GetMana() != Level::FullMana)
        level_->AddMana(Level::FullMana);
}

// Shared by the end of a pause and the return to the screen; a finished level is kept stopped in
// both cases.
void GameScreen::ResumeRunning()
{
    // A running lightning starts the level again itself when it ends.
    if (!level_->IsLightningRunning())
        level_->SetRunning(!level_->IsFinished());
}

bool GameScreen::HasManaBar() const
{
    return level_ != nullptr && level_->GetHud() != nullptr && level_->GetHud()->HasManaBar();
}

ManaBar& GameScreen::GetManaBar() const
{
    // The game's services give every level of the screen this HUD.
    return static_cast<GUIController&>(*level_->GetHud()).GetManaBar();
}

game::ScreenManager& GameScreen::GetScreenManager() const
{
    return *GetSite()->GetServiceProvider().GetService<game::ScreenManager>();
}

void GameScreen::OnStoreButton()
{
    GameSound::Play(GameSound::ButtonClick);
    level_->SetRunning(false);
    GetScreenManager().Exit("Store");
}

void GameScreen::OnClickBottle()
{
    if (level_->IsFinished())
        return;
    const int points = PlayerManager::Instance().GetCurrentPlayer().GetPoints();
    if (points == 0) {
        OnStoreButton();
        return;
    }
    // The tutorial hears of the click even when the bar is too full for anything to be poured.
    if (LevelTutorial* tutorial = level_->GetTutorial())
        tutorial->OnEvent("OnClickBottle");
    // A bar that lacks 5 or less is left alone, so that points are not spent on a sliver: out of
    // 100, a level at 94 gets a pour and one at 95 does not.
    if (!level_->HasMana() || level_->GetMana() < Level::FullMana - 5)
        PourBottle(points);
}

void GameScreen::PourBottle(int points)
{
    // Up to 15 at a time, and never past a full bar.
    const int mana = static_cast<int>(level_->GetMana());
    // With 40 points, a bar at 50 gets 15 and a bar at 92 gets 8. The amount is at most the points
    // the player has, which Pour relies on when it subtracts it.
    const int amount = points < 15 ? points : mana <= 85 ? 15 : 100 - mana;
    GetManaBar().Pour(amount);
}

void GameScreen::ShowLevelResult(int score, bool won)
{
    if (const auto& ended = GameEvents::Get().level_ended)
        ended(won, score, FinishWindow::ShownTurns(*level_), level_->GetTurns().GetBestCombo());
    // The level is over, so a pause from the window must no longer find this screen.
    if (current == this)
        current = nullptr;
    PlayerManager::Instance().SaveSettings();
    pause_button_->SetEnabledFlag(false);
    mana_button_->SetEnabledFlag(false);
    // The level may have ended with the mana bar's danger theme playing.
    GameSound::Instance().PlayMainTheme();
    if (won)
        finish_window_->ShowWon(score, *level_);
    else
        finish_window_->ShowGameOver(score, *level_);
}

// Both the first and the second key of the lookup are "default"; only the phrase varies.
norv::WString GetDefaultText(game::TextService& texts, const norv::Atom& phrase)
{
    static const norv::Atom chapter("default");
    return texts.GetText(chapter, chapter, phrase);
}
