#pragma once
// The screen a level is played on ("GameScreen"). It owns the level and
// advances it, wires the in-level buttons, slides the pause panel in and
// out, asks before leaving, pours the mana bottle, pushes the Store, and at
// the level's end saves the player and shows the finish window. While its
// level is in progress it is the current game screen, which the application
// pauses when the window goes inactive.

#include <array>
#include <functional>
#include <memory>

#include "game/controls/button.h"
#include "game/screen_backend.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/text.h"

class BaseAnimation;
class FinishWindow;
class Level;
class ManaBar;
class Preloader;

namespace game {
class ScreenManager;
class TextService;
} // namespace game

class GameScreen : public game::ScreenBackend {
public:
    GameScreen();
    // Lowers the sound's pause count only when this screen holds a pause,
    // and clears the current screen only when it is this one.
    ~GameScreen() override;

    // The game screen whose level is in progress, or null.
    static GameScreen* Current();
    // Cleared when a pause begins, set when the pause panel is fully in.
    static bool IsPauseSettled();

    void Update(double seconds) override;
    // Back from a screen pushed over the game (the Store).
    void OnActivated() override;
    // Finds every control and node the screen needs, then loads and starts
    // CurrentLevelProfile's level. Throws norv::Gluck naming the first
    // control or node the screen file lacks, or when no level is chosen;
    // the level's and the HUD's errors pass through.
    void OnInitialized() override;

    // The screen's Button of that name, its click connected to the handler.
    // A missing or non-Button control throws norv::Gluck
    // ("GameScreen::BindButton", "Unable to find key " + name).
    game::controls::Button* BindButton(const norv::Atom& name, std::function<void()> handler);
    // Opens or closes the pause panel; the same state again changes nothing.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    // Called once by the level at its end.
    void ShowLevelResult(int score, bool won);

    void OnStoreButton();
    void OnDialogYes();
    void OnDialogNo();
    void OnExitButton();
    void OnRestartButton();
    void OnMainMenuButton();
    void OnClickBottle();

    Level* GetLevel() const { return level_.get(); }
    FinishWindow& GetFinishWindow() { return *finish_window_; }
    const norv::String& GetPendingExit() const { return pending_exit_; }

private:
    static void SetPauseSettled(bool settled);
    // A pause of the sound, held or given back; the music is silent while
    // any is held.
    static void HoldSoundPause(bool hold);
    void FindNodes();
    void LoadLevel();
    void ShowYesNoDialog(const norv::String& exit, const norv::Atom& phrase);
    void SetPausePanelButtonsEnabled(bool enabled);
    void SetDialogButtonsEnabled(bool enabled);
    void PourBottle(int points);
    // The three steps that bring the panel in or take it out.
    std::unique_ptr<BaseAnimation> MakePauseAnimation(bool pausing);
    // Play goes on unless the level has ended or its lightning holds it.
    void ResumeRunning();
    bool HasManaBar() const;
    ManaBar& GetManaBar() const;
    game::ScreenManager& GetScreenManager() const;

    std::unique_ptr<Preloader> preloader_;
    std::unique_ptr<Level> level_;
    std::unique_ptr<BaseAnimation> pause_animation_;
    norv::String pending_exit_;
    bool paused_ = false;
    std::unique_ptr<FinishWindow> finish_window_;

    // The screen's parts; the controls die before the backend.
    game::controls::Button* pause_button_ = nullptr;
    game::controls::Button* mana_button_ = nullptr;
    game::controls::Button* dialog_yes_ = nullptr;
    game::controls::Button* dialog_no_ = nullptr;
    // ReturnBTN, ManaBTN, ExitButton, RestartButton, MainMenuBTN.
    std::array<game::controls::Button*, 5> panel_buttons_{};
    norv::lib3d::node::Node* pause_ = nullptr;
    norv::lib3d::node::Node* options_ = nullptr;
    norv::lib3d::node::Node* dialog_ = nullptr;
    norv::lib3d::node::Text* dialog_text_ = nullptr;
};

// The text service's phrase in chapter and section "default".
norv::WString GetDefaultText(game::TextService& texts, const norv::Atom& phrase);
