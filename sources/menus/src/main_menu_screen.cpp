/*
 * Runs the main menu: play and Zen, the exits to other screens, the sound settings and the way
 * into the profile windows. OnSetup wires the controls through Bind and BindSlider, which file
 * each one in bound_ under a window group; OpenWindow then enables just the group of the window
 * now open, so the controls behind it do not react. Settings flow from the current player to the
 * screen in OnActivated, and from the controls back to the player in the volume, full screen and
 * cursor handlers. FindNodes has to come before whatever shows or moves a node.
 */
#include "quobble/menus/main_menu_screen.h"

#include <string>
#include <utility>

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/controls/slider.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "norv/application/window.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/scale_animation.h"
#include "quobble/kit/sizes.h"
#include "quobble/menus/level_pages.h"
#include "quobble/menus/menu_application.h"
#include "quobble/menus/zen_mode.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* main_menu_screen_where = "MainMenuScreen::OnSetup";
constexpr float head_time = 0.1f;
constexpr float slider_press_time = 0.1f;

// Shared by all instances, so it outlives one screen: StartRun sets it, and the first OnSetup
// after that clears it in RememberFirstPages.
bool first_setup_of_run = true;

norv::lib3d::node::Node& Find(norv::lib3d::node::Node& root, const char* name)
{
    return FindNode(root, name, true, main_menu_screen_where);
}

Player& CurrentPlayer()
{
    return PlayerManager::Instance().GetCurrentPlayer();
}

} // namespace

MainMenuScreen::MainMenuScreen(MenuApplication& application)
    : MenuScreen(norv::FilesystemString("data/decorations/mainmenu.xml", true)), application_(application)
{
}

MainMenuScreen::~MainMenuScreen() = default;

void MainMenuScreen::StartRun()
{
    first_setup_of_run = true;
}

// Most controls are bound before FindNodes, which works because their handlers read the node
// pointers only when clicked. The steps after it use those pointers at once.
void MainMenuScreen::OnSetup()
{
    GameSound::Instance().PlayMusic("data/music/main_theme");
    Bind("playButton", NoWindow, true, [this] { OnPlay(false); });
    Bind("zenButton", NoWindow, true, [this] { OnPlay(true); });
    // These get no action here, just the click sound. The two rollout buttons receive a second
    // Click handler when MakeRollouts builds their RolloutControl.
    for (const char* click_only : {"otherRolloutButton", "optionsRolloutButton", "giftButton", "moregamesButton",
                                   "subscribeButton"})
        Bind(click_only, NoWindow, true, [] {});
    const std::pair<const char*, const char*> exits[] = {{"facebookButton", "Like"},
                                                         {"leaderboardButton", "Leaderboards"},
                                                         {"achievementsButton", "Achievements"},
                                                         {"storeButton", "Store"},
                                                         {"creditsButton", "Credits"}};
    // The name is copied into the handler, as the exits table is gone once OnSetup returns.
    for (const auto& [button, exit] : exits)
        Bind(button, NoWindow, true, [this, exit = norv::String(exit)] { GetScreenManager().Exit(exit); });
    Bind("fullscreenButton", NoWindow, false, [this] { OnFullScreen(); });
    Bind("cursorTypeButton", NoWindow, false, [this] { OnCursorType(); });
    Bind("profileButton", NoWindow, true, [this] {
        select_window_->set_visible(true);
        OpenWindow(SelectWindow);
        RefreshProfiles();
    });
    Bind("profileSelectClose", SelectWindow, false, [this] { OnProfileSelectClose(); });
    Bind("createProfileButton", SelectWindow, true, [this] {
        create_window_->set_visible(true);
        OpenWindow(CreateWindow);
    });
    Bind("deleteProfileButton", SelectWindow, false, [this] { OnDeleteProfile(); });
    for (int i = 0; i < PlayerManager::MaxPlayers; ++i)
        Bind(("profile" + std::to_string(i)).c_str(), SelectWindow, true, [this, i] { OnProfile(i); });
    Bind("createProfileOk", CreateWindow, false, [this] { OnCreateOk(); });
    Bind("createProfileCancel", CreateWindow, false, [this] { OnCreateCancel(); });
    Bind("dialogYes", DeleteDialog, false, [this] { OnDialogYes(); });
    Bind("dialogNo", DeleteDialog, false, [this] { OnDialogNo(); });
    Bind("soundButton", NoWindow, false, [this] { OnSoundWindow(); });
    Bind("soundOptionsOk", SoundWindow, false, [this] { OnSoundOk(); });
    Bind("soundOptionsCancel", SoundWindow, false, [this] { OnSoundCancel(); });
    FindNodes();
    BindSlider("soundSlider", sound_head_, &MainMenuScreen::SetEffectsVolume);
    BindSlider("musicSlider", music_head_, &MainMenuScreen::SetMusicVolume);
    Bind("closeButton", NoWindow, false, [this] { OnClose(); });
    // Needs bound_ to be complete: a control bound later would keep its own enabled state until
    // the next OpenWindow.
    OpenWindow(NoWindow);

    CheatManager::Instance();
    RecordBestTotal();
    ShowFullScreenFrame();
    PlaceCloseButton();
    MakeRollouts();
    StartEye();
    OnActivated();
    RememberFirstPages();
}

// The group is the window in which the control may be used; NoWindow means the bare menu. bound_
// keeps plain pointers and does not own the controls.
void MainMenuScreen::Bind(const char* name, int group, bool click_sound, std::function<void()> handler)
{
    bound_.push_back({&BindButton(name, std::move(handler), click_sound), group});
}

// Each change moves the head and applies the volume at once, without waiting for OK; OnSoundCancel
// undoes it from the saved values. The handler keeps head by reference, so it must be a member of
// the screen, not a local.
void MainMenuScreen::BindSlider(const char* name, Head& head, void (MainMenuScreen::*apply)(float))
{
    game::controls::Slider& slider = GetSlider(name, *GetSite());
    bound_.push_back({&slider, SoundWindow});
    norv::lib3d::node::Node* node = &Find(*GetSite()->GetRootNode(), name);
    const auto scale_to = [node](float x, float y) {
        GameSound::Play(GameSound::ButtonClick);
        // Starts from the present scale, so a release before the press animation ends shrinks from
        // where it got to instead of jumping.
        AnimationPlayer::Instance().Add(node,
                                        std::make_unique<ScaleAnimation>(node, slider_press_time, node->get_scale(),
                                                                         norv::math::Vector3<float>{x, y, 1.0f}),
                                        "SliderHeadScale");
    };
    slider.Press.connect([scale_to](game::controls::Control*) { scale_to(1.1f, 1.1f); });
    slider.Release.connect([scale_to](game::controls::Control*) { scale_to(1.0f, 1.0f); });
    slider.ValueChanged.connect([this, &head, apply](game::controls::Control*, float value) {
        MoveHead(head, value);
        (this->*apply)(value);
    });
}

void MainMenuScreen::FindNodes()
{
    norv::lib3d::node::Node& root = *GetSite()->GetRootNode();
    sound_head_.node = &Find(root, "SoundHead");
    music_head_.node = &Find(root, "MusicHead");
    // The start points are read before anything places the heads; after a PlaceHead this would
    // take the current volume's position for the zero end.
    sound_head_.start = sound_head_.node->get_position();
    music_head_.start = music_head_.node->get_position();
    sound_head_.end = Find(root, "SoundHeadEnd").get_position();
    music_head_.end = Find(root, "MusicHeadEnd").get_position();
    name_input_ = &FindText(root, "NameInput", true, main_menu_screen_where);
    welcome_ = &FindText(root, "Welcome", true, main_menu_screen_where);
    fullscreen_button_ = &FindSprite(root, "FullscreenButton", true, main_menu_screen_where);
    zen_button_ = &FindSprite(root, "ZenButton", true, main_menu_screen_where);
    unlock_message_ = &FindText(root, "UnlockMessage", true, main_menu_screen_where);
    close_button_ = &Find(root, "CloseButton");
    norv::lib3d::node::Node& profile_menu = Find(root, "ProfileMenu");
    select_window_ = &Find(profile_menu, "SelectWindow");
    create_window_ = &Find(profile_menu, "CreateWindow");
    dialog_ = &Find(root, "YesNoDialog");
    dialog_text_ = &FindText(*dialog_, "Text", true, main_menu_screen_where);
    sound_window_ = &Find(root, "SoundWindow");
    create_ok_ = &Find(root, "CreateProfileOk");
    name_warning_ = &Find(root, "NameWarning");
    create_profile_ = &Find(root, "CreateProfile");
    delete_profile_ = &Find(root, "DeleteProfile");
    eye_ = &FindSprite(root, "EYE", true, main_menu_screen_where);
    for (std::size_t i = 0; i < profiles_.size(); ++i) {
        profiles_[i] = &FindSprite(root, ("Profile" + std::to_string(i)).c_str(), true, main_menu_screen_where);
        // Sought under its own sprite, as each profile sprite holds a node called "Name".
        profile_names_[i] = &FindText(*profiles_[i], "Name", true, main_menu_screen_where);
    }
}

// The content's position at this moment becomes its closed place, and the offset node's position
// is added to it: closed at (10, 0) with an offset of (0, 50) opens at (10, 50).
void MainMenuScreen::MakeRollouts()
{
    norv::lib3d::node::Node& root = *GetSite()->GetRootNode();
    const auto make = [&](const char* button, const char* content, const char* offset) {
        const norv::math::Vector3<float> closed = Find(root, content).get_position();
        return std::make_unique<RolloutControl>(*GetSite(), norv::Atom(button), norv::Atom(content), closed,
                                                closed + Find(root, offset).get_position());
    };
    other_rollout_.reset();
    other_rollout_ = make("otherRolloutButton", "OtherRolloutContent", "OtherRolloutOffset");
    options_rollout_.reset();
    options_rollout_ = make("optionsRolloutButton", "OptionsRolloutContent", "OptionsRolloutOffset");
}

void MainMenuScreen::StartEye()
{
    eye_->set_atlas_frame(norv::FilesystemString("data/mainmenu/logo_eye.atlas", true), 0);
    auto blink = std::make_unique<KeyframeAnimation>(eye_, norv::String("/mainmenu/logo_eye.anim"));
    // A loop has no end of its own; the MenuScreen destructor clears it from the player, as eye_
    // belongs to the screen's tree.
    blink->SetLoop(true);
    AnimationPlayer::Instance().Add(eye_, std::move(blink), "EYE Animation");
}

// Remembers the page of the highest Standard level that is unlocked and has no score yet. Later
// setups in the same run leave the remembered pages alone.
void MainMenuScreen::RememberFirstPages() const
{
    if (!first_setup_of_run)
        return;
    first_setup_of_run = false;
    LevelManager& levels = CurrentPlayer().GetLevels();
    int n = 0;
    for (const LevelProfile& level : levels.GetLevelProfiles())
        n += level.mode == LevelProfile::Standard ? 1 : 0;
    // Walks down from the last level, past those locked or already scored, until no level has the
    // number n. With 30 levels, 1 to 24 scored, 25 open and the rest locked, it stops at 25, and
    // (25 - 1) / 24 gives page 1.
    while (levels.HasLevel(n, LevelProfile::Standard)) {
        const LevelProfile& level = levels.GetLevelProfile(n, LevelProfile::Standard);
        if (level.score <= 0 && !level.locked)
            break;
        --n;
    }
    // Truncating: with every level done, (0 - 1) / 24 is page 0.
    RememberedLevelPage(LevelProfile::Standard) = (n - 1) / LevelsPerPage;
    RememberedLevelPage(LevelProfile::Zen) = 0;
}

void MainMenuScreen::RecordBestTotal() const
{
    Player& player = CurrentPlayer();
    const int total = player.GetLevels().GetTotalScore(LevelProfile::Standard);
    if (total > player.GetBestStandardTotal())
        player.SetBestStandardTotal(total);
}

// Shifts the button from where it stands, so a second call on the same node would shift it again.
// A screen 1600 wide with a field of 1200 and an offset of 200 adds 200 to x; a screen wider than
// the window leaves the button in place.
void MainMenuScreen::PlaceCloseButton() const
{
    const Sizes& sizes = Sizes::Instance();
    if (sizes.GetGameScreenWidth() > static_cast<float>(application_.GetWindowWidth()))
        return;
    norv::math::Vector3<float> position = close_button_->get_position();
    position.x += sizes.GetGameScreenWidth() - sizes.GetGameFieldWidth() - sizes.GetFieldOffsetXSetting();
    close_button_->set_position(position);
}

// The rollouts hold their own animations, so they are advanced here apart from the
// AnimationPlayer, which drives the slider heads and the eye.
void MainMenuScreen::OnUpdate(double seconds)
{
    const auto dt = static_cast<float>(seconds);
    other_rollout_->Update(dt);
    options_rollout_->Update(dt);
    AnimationPlayer::Instance().Update(dt);
}

// Runs at setup and again when the profile list closes, so it must bear repeating.
// toggle_fullscreen only flips the mode, so it is called just when window and player disagree;
// without that test a second call would undo the first.
void MainMenuScreen::OnActivated()
{
    PlayerManager::Instance().ApplySoundSettings();
    const Player& player = CurrentPlayer();
    PlaceHead(sound_head_, player.GetEffectsVolume());
    PlaceHead(music_head_, player.GetMusicVolume());
    const bool zen = player.IsZenAvailable();
    zen_button_->set_frame(norv::Atom(zen ? "button_zen" : "button_zen_off"));
    unlock_message_->set_visible(!zen);
    ShowZenPrice();
    if (application_.GetWindow().is_fullscreen() != player.IsFullScreen()) {
        application_.GetWindow().toggle_fullscreen();
        ShowFullScreenFrame();
    }
    if (application_.IsSystemCursor() != player.IsSystemCursor())
        application_.SetSystemCursor(player.IsSystemCursor());
    ShowWelcome();
}

// Buttons are switched through their ButtonImpl, other controls, such as the sliders, by their
// flag. Showing or hiding the window's node is left to the callers.
void MainMenuScreen::OpenWindow(int window)
{
    window_ = window;
    for (const Bound& bound : bound_) {
        const bool enabled = bound.group == window;
        if (auto* button = game::controls::control_cast<game::controls::Button>(bound.control))
            button->GetButtonImpl().SetEnabled(enabled);
        else
            bound.control->SetEnabledFlag(enabled);
    }
}

void MainMenuScreen::ShowFullScreenFrame() const
{
    const bool on = application_.GetWindow().is_fullscreen();
    fullscreen_button_->set_frame(norv::Atom(on ? "button_fullscreen_on" : "button_fullscreen_off"));
}

// The Zen button stays enabled while locked, with only its frame changed, so the lock is enforced
// here. The mode is stored before the exit is requested, ready for what follows.
void MainMenuScreen::OnPlay(bool zen)
{
    if (zen && !CurrentPlayer().IsZenAvailable())
        return;
    ZenModeSelected() = zen;
    GetScreenManager().ExitReplacing("Game", false);
}

void MainMenuScreen::OnFullScreen()
{
    application_.GetWindow().toggle_fullscreen();
    ShowFullScreenFrame();
    // Read back from the window, so the player stores the mode it really ended up in.
    CurrentPlayer().SetFullScreen(application_.GetWindow().is_fullscreen());
}

void MainMenuScreen::OnCursorType()
{
    application_.SetSystemCursor(!application_.IsSystemCursor());
    CurrentPlayer().SetSystemCursor(application_.IsSystemCursor());
}

// Takes the volumes before a slider can move, as the sliders write straight into the player and
// would overwrite what OnSoundCancel has to restore.
void MainMenuScreen::OnSoundWindow()
{
    const Player& player = CurrentPlayer();
    saved_music_volume_ = player.GetMusicVolume();
    saved_effects_volume_ = player.GetEffectsVolume();
    sound_window_->set_visible(true);
    OpenWindow(SoundWindow);
}

// There is nothing to store: the sliders have already written each change to the player.
void MainMenuScreen::OnSoundOk()
{
    sound_window_->set_visible(false);
    OpenWindow(NoWindow);
}

// Closes the window as OnSoundOk does, then puts back both the heads and the volumes.
void MainMenuScreen::OnSoundCancel()
{
    OnSoundOk();
    PlaceHead(sound_head_, saved_effects_volume_);
    PlaceHead(music_head_, saved_music_volume_);
    SetEffectsVolume(saved_effects_volume_);
    SetMusicVolume(saved_music_volume_);
}

void MainMenuScreen::SetEffectsVolume(float volume)
{
    GameSound::Instance().effects_volume = volume;
    CurrentPlayer().SetEffectsVolume(volume);
}

void MainMenuScreen::SetMusicVolume(float volume)
{
    GameSound& sound = GameSound::Instance();
    sound.music_volume = volume;
    // Heard only while the music is on and nothing pauses it.
    sound.SetMusicEnabled(sound.music_on);
    CurrentPlayer().SetMusicVolume(volume);
}

// Volume 0 is the start point and 1 the end: between x 100 and x 300, a volume of 0.25 leads to
// 150. The head's y and z stay.
void MainMenuScreen::MoveHead(const Head& head, float volume)
{
    norv::math::Vector3<float> to = head.node->get_position();
    to.x = head.start.x + (head.end.x - head.start.x) * volume;
    AnimationPlayer::Instance().Add(
        head.node, std::make_unique<MoveAnimation>(head.node, head_time, head.node->get_position(), to),
        "SliderHeadMove");
}

// Reaches the same x as MoveHead but at once, for volumes that come from stored values and not
// from the slider.
void MainMenuScreen::PlaceHead(const Head& head, float volume)
{
    // A move still running would carry the head elsewhere.
    AnimationPlayer::Instance().Remove("SliderHeadMove", head.node);
    norv::math::Vector3<float> at = head.node->get_position();
    at.x = head.start.x + (head.end.x - head.start.x) * volume;
    head.node->set_position(at);
}

void MainMenuScreen::OnClose()
{
    if (application_.ConfirmQuit())
        application_.StopRunning();
}
