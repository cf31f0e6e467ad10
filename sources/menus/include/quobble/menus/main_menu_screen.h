#pragma once
// The title menu ("MainMenuScreen"): play and Zen play, the exits to the
// other menus, the profile windows (choose, create with a typed name,
// delete), the sound window with its two sliders, the full-screen and
// cursor switches, two roll-outs, the logo's eye and the quit button.

#include <array>
#include <memory>
#include <vector>

#include "game/controls/control.h"
#include "norv/core/basic_string.h"
#include "norv/input/listener.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "norv/math/vector3.h"
#include "quobble/menus/menu_screen.h"
#include "quobble/menus/rollout_control.h"

class MenuApplication;

class MainMenuScreen : public MenuScreen, public norv::input::Listener {
public:
    // The windows; each bound control belongs to the group of one.
    enum Window { NoWindow, SelectWindow, CreateWindow, DeleteDialog, SoundWindow };
    static constexpr int MaxNameLength = 8;
    static constexpr int LevelsPerPage = 24;

    explicit MainMenuScreen(MenuApplication& application);
    ~MainMenuScreen() override;

    // Binds every control and finds every node the menu uses: a missing
    // control throws as GetButton or GetSlider, a missing node norv::Gluck
    // ("MainMenuScreen::OnSetup", "Node \"NAME\" not found").
    void OnSetup() override;
    void OnUpdate(double seconds) override;
    // The current player's sound, Zen, full-screen and cursor settings.
    void OnActivated() override;
    // Typing a profile name while the creation window is open.
    void on_event(norv::input::Event& event) override;

    // A new run of the game starts: its first main menu sets the level
    // map's remembered pages again.
    static void StartRun();

    int GetWindow() const { return window_; }
    const norv::WString& GetTypedName() const { return typed_name_; }

private:
    struct Bound {
        game::controls::Control* control;
        int group;
    };
    struct Head {
        norv::lib3d::node::Node* node = nullptr;
        norv::math::Vector3<float> start;
        norv::math::Vector3<float> end;
    };

    void Bind(const char* name, int group, bool click_sound, std::function<void()> handler);
    void BindSlider(const char* name, Head& head, void (MainMenuScreen::*apply)(float));
    void FindNodes();
    void MakeRollouts();
    void StartEye();
    void RememberFirstPages() const;
    void RecordBestTotal() const;
    void PlaceCloseButton() const;

    // Enables exactly the group of the window.
    void OpenWindow(int window);
    void RefreshProfiles() const;
    void ShowWelcome() const;
    // The Zen lock's phrase with the total that opens Zen.
    void ShowZenPrice() const;
    void ShowFullScreenFrame() const;
    void ShowTypedName() const;
    // The "CreateProfileOk" and "NameWarning" looks for the typed name.
    void CheckTypedName() const;
    bool IsTypedNameFree() const;

    void OnPlay(bool zen);
    void OnFullScreen();
    void OnCursorType();
    void OnProfile(int position);
    void OnProfileSelectClose();
    void OnDeleteProfile();
    void OnCreateOk();
    void OnCreateCancel();
    void OnDialogYes();
    void OnDialogNo();
    void OnSoundWindow();
    void OnSoundOk();
    void OnSoundCancel();
    void OnClose();
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    static void MoveHead(const Head& head, float volume);
    static void PlaceHead(const Head& head, float volume);

    MenuApplication& application_;
    std::vector<Bound> bound_;
    int window_ = NoWindow;
    std::unique_ptr<RolloutControl> other_rollout_;
    std::unique_ptr<RolloutControl> options_rollout_;
    Head sound_head_;
    Head music_head_;
    float saved_effects_volume_ = 1.0f;
    float saved_music_volume_ = 1.0f;
    norv::WString typed_name_;

    // The scene's parts; they live as long as the screen.
    norv::lib3d::node::Text* name_input_ = nullptr;
    norv::lib3d::node::Text* welcome_ = nullptr;
    norv::lib3d::node::Text* dialog_text_ = nullptr;
    norv::lib3d::node::Sprite* fullscreen_button_ = nullptr;
    norv::lib3d::node::Sprite* zen_button_ = nullptr;
    norv::lib3d::node::Text* unlock_message_ = nullptr;
    norv::lib3d::node::Node* close_button_ = nullptr;
    norv::lib3d::node::Node* select_window_ = nullptr;
    norv::lib3d::node::Node* create_window_ = nullptr;
    norv::lib3d::node::Node* dialog_ = nullptr;
    norv::lib3d::node::Node* sound_window_ = nullptr;
    norv::lib3d::node::Node* create_ok_ = nullptr;
    norv::lib3d::node::Node* name_warning_ = nullptr;
    norv::lib3d::node::Node* create_profile_ = nullptr;
    norv::lib3d::node::Node* delete_profile_ = nullptr;
    norv::lib3d::node::Sprite* eye_ = nullptr;
    std::array<norv::lib3d::node::Sprite*, 5> profiles_{};
    std::array<norv::lib3d::node::Text*, 5> profile_names_{};
};
