/*
 * Drives the main menu through simulated clicks and key messages and checks what a player would
 * then see: shown nodes, texts, sprite frames, head positions, volumes and the screen entered. A
 * case starts the menu with StartMenu, changes the profile or data files around it, acts through
 * Click, Type or Enter, and reads the result back from the scene, the player manager and the
 * fixture's log. Changes made straight to a profile bypass the menu, so several tests call
 * OnActivated to have it take them up. Edited data files are followed by another StartMenu, which
 * reads them afresh.
 */
#include "quobble/menus/main_menu_screen.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "norv/core/scoped_variable.h"
#include "norv/lib3d/material/texture_handle.h"
#include "quobble/menus/level_pages.h"
#include "quobble/menus/zen_mode.h"
#include "quobble/profiles/balance.h"

namespace {

using menu_testing::Frames;
using menu_testing::MenuTest;
using menu_testing::text;

// The bound controls by window group.
const std::map<int, std::vector<std::string>> groups = {
    {MainMenuScreen::NoWindow,
     {"playButton", "zenButton", "otherRolloutButton", "optionsRolloutButton", "giftButton", "moregamesButton",
      "subscribeButton", "facebookButton", "leaderboardButton", "achievementsButton", "storeButton", "creditsButton",
      "fullscreenButton", "cursorTypeButton", "profileButton", "soundButton", "closeButton"}},
    {MainMenuScreen::SelectWindow,
     {"profileSelectClose", "createProfileButton", "deleteProfileButton", "profile0", "profile1", "profile2",
      "profile3", "profile4"}},
    {MainMenuScreen::CreateWindow, {"createProfileOk", "createProfileCancel"}},
    {MainMenuScreen::DeleteDialog, {"dialogYes", "dialogNo"}},
    {MainMenuScreen::SoundWindow, {"soundOptionsOk", "soundOptionsCancel", "soundSlider", "musicSlider"}},
};

// Adds keyboard input, data edits and control checks to the shared menu fixture. The helpers act
// on whichever menu is running, so StartMenu comes before the first of them in a test;
// TextWithoutPlaceholder starts its own.
class MainMenuTest : public MenuTest {
protected:
    // The one profile manager that the menu uses too. Adding or selecting through it skips the
    // menu's own click handling.
    static PlayerManager& Players() { return PlayerManager::Instance(); }

    // Sends one message and then steps the game once, so the effect can be checked as soon as the
    // call returns.
    void Key(unsigned message, std::uintptr_t key)
    {
        game_->handle_message(message, key, 0);
        game_->Step();
    }
    // Sends the characters one message at a time but steps just once at the end, so a whole word
    // arrives within a single step.
    void Type(const std::u16string& characters)
    {
        for (const char16_t c : characters)
            game_->handle_message(norv::platform::wm_char, c, 0);
        game_->Step();
    }
    // A new run of the menu after the phrase's value lost its "%s"; answers
    // the text the node then shows.
    std::string TextWithoutPlaceholder(const char* node, const std::string& value)
    {
        // The phrase has to occur in strings.xml, because replacing at a failed find throws
        // std::out_of_range. The edited file stays in place afterwards, which is why both callers
        // do this as their last check.
        std::string strings = app_.read("data/strings.xml");
        strings.replace(strings.find(value), value.size(), "Plain words");
        Write("data/strings.xml", strings);
        StartMenu();
        return Text(node);
    }
    // Sends key down without key up. The test of Enter's second event sends the pair by hand
    // instead.
    void Enter() { Key(norv::platform::wm_keydown, 13); }
    void BackSpace() { Key(norv::platform::wm_keydown, 8); }
    // The creation window, from the main menu.
    void OpenCreate()
    {
        // The creation window is reached through the profile list, so this takes two clicks. The
        // helper returns void because a fatal gtest assertion can only be used in a void function.
        Click("profileButton");
        Click("createProfileButton");
        ASSERT_EQ(Menu().GetWindow(), MainMenuScreen::CreateWindow);
    }
    // Each bound control enabled exactly when its group's window is open.
    void ExpectGroupEnabled(int window) const
    {
        // Goes through the other groups as well, so a control left enabled behind an open window
        // fails just like one wrongly disabled. With SelectWindow, for instance, profile0 must be
        // enabled and playButton disabled.
        for (const auto& [group, names] : groups) {
            for (const std::string& name : names) {
                EXPECT_EQ(Current().GetControls().FindControl(norv::Atom(name.c_str()))->IsEnabled(), group == window)
                    << name << " with window " << window;
            }
        }
    }
    // The frame a sprite of the menu atlas shows: its left edge in the atlas
    // of four frames side by side.
    int Frame(const char* sprite) const
    {
        // The left edges are 0, 0.25, 0.5 and 0.75. Times 4 they give the frame number, and the
        // added half guards the cast against rounding down: 0.7499 gives 3.4996 and so 3.
        auto& shown = static_cast<norv::lib3d::node::Sprite&>(Node(sprite));
        return static_cast<int>(shown.get_texture()->map_u(0.0f) * 4 + 0.5f);
    }
    float X(const char* name) const { return Node(name).get_position().x; }
    // A press and release on the slider's track at x.
    void SlideTo(const char* slider, float x)
    {
        // Takes the middle height of the control's bounds, so the click lands on the track and x
        // alone decides the value.
        const game::controls::HitRect& bounds = Current().GetControls().FindControl(norv::Atom(slider))->GetImpl()->GetBounds();
        ClickAt(x, (bounds.top + bounds.bottom) / 2);
    }
};

TEST_F(MainMenuTest, TypedNamesTakeEightLettersOrDigitsAndBackSpaceRemovesOne)
{
    StartMenu();
    OpenCreate();
    // One step of typing, with the name that must stand after it.
    struct Case {
        const char* what;
        std::u16string typed;
        bool backspace;
        const char* name;
    };
    // The steps build on one another and their order matters. "abc!" leaves "abc", the non-ASCII
    // letter, space and dash add nothing, "12345" fills the name to eight characters, "Z" is
    // dropped as a ninth, and back space then leaves "abc1234".
    const Case cases[] = {
        {"letters and a mark", u"abc!", false, "abc"},
        {"not ASCII", u"\u00e9 -", false, "abc"},
        {"digits up to eight", u"12345", false, "abc12345"},
        {"a ninth", u"Z", false, "abc12345"},
        {"back space", u"", true, "abc1234"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        if (each.backspace)
            BackSpace();
        else
            Type(each.typed);
        EXPECT_EQ(text(Menu().GetTypedName()), each.name);
        EXPECT_EQ(Text("NameInput"), each.name);
        // None of these names belongs to a profile, so the button to accept stays and the warning
        // stays away at every step.
        EXPECT_TRUE(Shown("CreateProfileOk"));
        EXPECT_FALSE(Shown("NameWarning"));
    }
}

TEST_F(MainMenuTest, AnExistingNameIsRefusedAndEnterThenAddsNothing)
{
    StartMenu();
    OpenCreate();
    // The profile the menu starts with already has this name.
    Type(u"Player");
    EXPECT_TRUE(Shown("NameWarning"));
    EXPECT_FALSE(Shown("CreateProfileOk"));
    // The key must respect the refusal as the button does: the count stays at 1 and the window
    // stays open.
    Enter();
    EXPECT_EQ(Players().GetCount(), 1);
    EXPECT_EQ(Menu().GetWindow(), MainMenuScreen::CreateWindow);
    // A hidden button that is hit adds nothing either.
    Click("createProfileOk");
    EXPECT_EQ(Players().GetCount(), 1);
}

TEST_F(MainMenuTest, EnterAddsTheTypedProfileAndMakesItCurrentAndItsSecondEventFindsTheWindowClosed)
{
    StartMenu();
    OpenCreate();
    Type(u"abc");
    // Both messages go in before the step, as a real key press may deliver them. The first adds
    // the profile and closes the window; a second one acted on as well would disturb the count of
    // 2 or the window expected below.
    game_->handle_message(norv::platform::wm_keydown, 13, 0);
    game_->handle_message(norv::platform::wm_keyup, 13, 0);
    game_->Step();
    EXPECT_EQ(Players().GetCount(), 2);
    // The new profile goes behind the existing one at position 0 and is selected without a click
    // on the list.
    EXPECT_EQ(Players().GetCurrentPosition(), 1);
    EXPECT_EQ(text(Players().GetCurrentPlayer().GetName()), "abc");
    EXPECT_EQ(Menu().GetWindow(), MainMenuScreen::SelectWindow);
    EXPECT_FALSE(Shown("CreateWindow"));
    // The field is emptied, so the next creation does not begin with the old name.
    EXPECT_EQ(Text("NameInput"), "");
    EXPECT_EQ(text(static_cast<norv::lib3d::node::Text&>(*Node("Profile1").find_node(norv::Atom("Name"), true))
                       .get_text()),
              "abc");
}

TEST_F(MainMenuTest, EachWindowEnablesExactlyItsGroupAndClosingEnablesTheMenu)
{
    StartMenu();
    // A second profile is needed for the delete step below, since with one profile that button
    // opens no dialog.
    Players().AddPlayer("second");
    // Its window stays the field's.
    ThePlayer().SetFullScreen(false);
    ExpectGroupEnabled(MainMenuScreen::NoWindow);
    // A click, the window it must leave open, and a node that must then be visible.
    struct Step {
        const char* click;
        int window;
        const char* shown;
    };
    // A single walk through the windows: each click relies on the window the step before it left
    // open. Leaving the creation window or the dialog leads back to the list, not to the main
    // menu.
    const Step steps[] = {
        {"profileButton", MainMenuScreen::SelectWindow, "SelectWindow"},
        {"createProfileButton", MainMenuScreen::CreateWindow, "CreateWindow"},
        {"createProfileCancel", MainMenuScreen::SelectWindow, "SelectWindow"},
        {"deleteProfileButton", MainMenuScreen::DeleteDialog, "YesNoDialog"},
        {"dialogNo", MainMenuScreen::SelectWindow, "SelectWindow"},
        {"profileSelectClose", MainMenuScreen::NoWindow, "PlayButton"},
        {"soundButton", MainMenuScreen::SoundWindow, "SoundWindow"},
        {"soundOptionsOk", MainMenuScreen::NoWindow, "PlayButton"},
    };
    for (const Step& each : steps) {
        SCOPED_TRACE(each.click);
        Click(each.click);
        EXPECT_EQ(Menu().GetWindow(), each.window);
        EXPECT_TRUE(Shown(each.shown));
        // The group follows the window and not the number of profiles: with two profiles the list
        // must still enable profile2 to profile4.
        ExpectGroupEnabled(each.window);
    }
    // The walk ends in the main menu, where no window may be left showing.
    for (const char* closed : {"SelectWindow", "CreateWindow", "YesNoDialog", "SoundWindow"})
        EXPECT_FALSE(Shown(closed)) << closed;
}

TEST_F(MainMenuTest, TheListShowsCreateBelowFiveProfilesAndDeleteAboveOne)
{
    StartMenu();
    // With one profile there is room to create another but nothing that may be deleted.
    Click("profileButton");
    EXPECT_TRUE(Shown("CreateProfile"));
    EXPECT_FALSE(Shown("DeleteProfile"));
    // With one profile the button opens no dialog.
    Click("deleteProfileButton");
    EXPECT_EQ(Menu().GetWindow(), MainMenuScreen::SelectWindow);
    EXPECT_FALSE(Shown("YesNoDialog"));
    // Four more make five, the count at which creating is no longer offered. They go straight into
    // the manager, so the click on a list entry comes before the checks of the buttons.
    for (const char* name : {"b", "c", "d", "e"})
        Players().AddPlayer(name);
    Click("profile0");
    EXPECT_FALSE(Shown("CreateProfile"));
    EXPECT_TRUE(Shown("DeleteProfile"));
    EXPECT_EQ(Players().GetCurrentPosition(), 0);
}

TEST_F(MainMenuTest, TheDeleteDialogNamesTheCurrentProfileAndYesDeletesIt)
{
    StartMenu();
    // The added profile becomes the current one, which is why the dialog names "abc" without a
    // choice in the list.
    Players().AddPlayer("abc");
    Click("profileButton");
    Click("deleteProfileButton");
    EXPECT_EQ(Text("Text"), "Delete abc for good?");
    Click("dialogYes");
    // Back at one profile, the remaining one is current and the delete button is hidden again.
    EXPECT_EQ(Players().GetCount(), 1);
    EXPECT_EQ(text(Players().GetCurrentPlayer().GetName()), "Player");
    EXPECT_EQ(Menu().GetWindow(), MainMenuScreen::SelectWindow);
    EXPECT_FALSE(Shown("DeleteProfile"));
}

TEST_F(MainMenuTest, ChoosingAProfileAndClosingAppliesItsSoundScreenAndCursor)
{
    StartMenu();
    Players().AddPlayer("abc");
    Player& abc = Players().GetPlayer(1);
    // The two volumes differ so that mixing up music and effects would show.
    abc.SetMusicVolume(0.25f);
    abc.SetEffectsVolume(0.5f);
    abc.SetSystemCursor(true);
    abc.SetFullScreen(false);
    // Adding made "abc" current, so the first profile is selected again to make the click on
    // profile1 a real change.
    Players().SetCurrentPosition(0);
    Click("profileButton");
    Click("profile1");
    EXPECT_EQ(Players().GetCurrentPosition(), 1);
    // Nothing applies before the window closes.
    EXPECT_FALSE(game_->IsSystemCursor());
    Click("profileSelectClose");
    EXPECT_FLOAT_EQ(Sound().music_volume, 0.25f);
    EXPECT_FLOAT_EQ(Sound().effects_volume, 0.5f);
    EXPECT_TRUE(game_->IsSystemCursor());
    EXPECT_FALSE(game_->get_window().is_fullscreen());
    // A head's place is 330 plus the volume times the track length of 300: 480 for effects at 0.5
    // and 405 for music at 0.25.
    EXPECT_FLOAT_EQ(X("SoundHead"), 330 + 0.5f * 300);
    EXPECT_FLOAT_EQ(X("MusicHead"), 330 + 0.25f * 300);
    EXPECT_EQ(Text("Welcome"), "Welcome, abc!");
}

TEST_F(MainMenuTest, TheSlidersMoveTheirHeadsAndVolumesAndCancelPutsThemBack)
{
    StartMenu();
    // These are the values Cancel must bring back. They are set before the window opens, and
    // OnActivated puts the heads at 480 and 630.
    ThePlayer().SetEffectsVolume(0.5f);
    ThePlayer().SetMusicVolume(1.0f);
    Menu().OnActivated();
    Click("soundButton");
    struct Case {
        const char* slider;
        const char* head;
    };
    for (const Case& each : {Case{"soundSlider", "SoundHead"}, Case{"musicSlider", "MusicHead"}}) {
        SCOPED_TRACE(each.slider);
        const float from = X(each.head);
        // The target is x = 420, which the track turns into (420 - 330) / 300 = 0.3.
        SlideTo(each.slider, 330 + 0.3f * 300);
        // Right after the click the head has left its old place but not yet reached the new one,
        // so it glides and does not jump. A tenth of a second later it must have arrived.
        EXPECT_NE(X(each.head), from);
        EXPECT_NE(X(each.head), 420.0f);
        RunFor(0.1);
        EXPECT_FLOAT_EQ(X(each.head), 420.0f);
    }
    EXPECT_FLOAT_EQ(Sound().effects_volume, 0.3f);
    EXPECT_FLOAT_EQ(ThePlayer().GetEffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Sound().music_volume, 0.3f);
    EXPECT_FLOAT_EQ(ThePlayer().GetMusicVolume(), 0.3f);
    Click("soundOptionsCancel");
    EXPECT_EQ(Menu().GetWindow(), MainMenuScreen::NoWindow);
    // Heads, sound and profile all have to return: 330 + 0.5 * 300 = 480 and 330 + 1.0 * 300 =
    // 630.
    EXPECT_FLOAT_EQ(X("SoundHead"), 480.0f);
    EXPECT_FLOAT_EQ(X("MusicHead"), 630.0f);
    EXPECT_FLOAT_EQ(Sound().effects_volume, 0.5f);
    EXPECT_FLOAT_EQ(ThePlayer().GetEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Sound().music_volume, 1.0f);
    EXPECT_FLOAT_EQ(ThePlayer().GetMusicVolume(), 1.0f);
}

TEST_F(MainMenuTest, TheButtonsLeadToTheirExits)
{
    // The Zen flag before and after; only the two play buttons set it.
    struct Case {
        const char* button;
        bool zen_unlocked;
        const char* entry;
        std::size_t history;
        bool flag_before;
        bool flag_after;
    };
    // The play buttons start with the opposite of the flag they should set, so that setting it is
    // visible. Locked Zen stays in the menu with the flag still false. The exits that keep the
    // menu to return to leave one history entry, while the map leaves none.
    const Case cases[] = {
        {"playButton", true, "Map", 0, true, false},
        {"zenButton", false, "Menu", 0, false, false},
        {"zenButton", true, "Map", 0, false, true},
        {"storeButton", false, "Store", 1, true, true},
        {"creditsButton", false, "Credits", 1, true, true},
        {"facebookButton", false, "Like", 1, true, true},
        {"leaderboardButton", false, "Boards", 1, true, true},
        {"achievementsButton", false, "Achievements", 1, true, true},
        {"giftButton", false, "Menu", 0, true, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        StartMenu();
        ThePlayer().SetZenUnlocked(each.zen_unlocked);
        ZenModeSelected() = each.flag_before;
        // The gift button sits in a rollout, which is opened and given a quarter second to move
        // before the click.
        if (std::string(each.button) == "giftButton") {
            Click("otherRolloutButton");
            RunFor(0.25);
        }
        // Cleared after the rollout's click, so that the count below holds just the sound of the
        // button under test.
        log.clear();
        Click(each.button);
        Run(2);
        EXPECT_EQ(Entry(), each.entry);
        EXPECT_EQ(Manager().GetHistory().size(), each.history);
        EXPECT_EQ(ZenModeSelected(), each.flag_after);
        // Exactly one click sound is due, even from the locked Zen button that leads nowhere.
        EXPECT_EQ(Count("effect 0"), 1);
    }
}

TEST_F(MainMenuTest, TheZenButtonShowsWhetherZenIsOpenByPurchaseOrByTheBestTotal)
{
    struct Case {
        bool unlocked;
        int best;
        int frame;
        bool message;
    };
    // Either way of opening is enough: the purchase with a best total of 0, or a total of 500000
    // without it. At 499999, one short, the lock stays. Frame 3 is the locked look and frame 2 the
    // open one.
    const Case cases[] = {{false, 0, 3, true}, {true, 0, 2, false}, {false, 499999, 3, true}, {false, 500000, 2, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.best);
        StartMenu();
        ThePlayer().SetZenUnlocked(each.unlocked);
        ThePlayer().SetBestStandardTotal(each.best);
        Menu().OnActivated();
        Run(1);
        EXPECT_EQ(Frame("ZenButton"), each.frame);
        EXPECT_EQ(Shown("UnlockMessage"), each.message);
    }
}

TEST_F(MainMenuTest, TheZenLockNamesThePriceTheBalanceGives)
{
    struct Case {
        const char* balance;
        int best;
        const char* lock;
    };
    // The null case writes no balance file and has to come first, as the later cases leave theirs
    // in place. 749999 lies above 500,000 but one below the price given, so a lock there proves
    // that the new price decides. The last case checks two thousands separators.
    const Case cases[] = {{nullptr, 0, "Reach 500,000 to open Zen"},
                          {"750000", 749999, "Reach 750,000 to open Zen"},
                          {"1234567", 0, "Reach 1,234,567 to open Zen"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.lock);
        if (each.balance != nullptr)
            Write("data/balance.xml",
                  std::string("<Balance><Property Name=\"ZenPrice\" Value=\"") + each.balance + "\"/></Balance>");
        // Drops the balance already held, so that the file just written counts for this case.
        Balance::Reset();
        StartMenu();
        ThePlayer().SetBestStandardTotal(each.best);
        Menu().OnActivated();
        EXPECT_TRUE(Shown("UnlockMessage"));
        EXPECT_EQ(Text("UnlockMessage"), each.lock);
    }
    // Without a placeholder the node keeps its own text.
    EXPECT_EQ(TextWithoutPlaceholder("UnlockMessage", "Reach %s to open Zen"), "Locked");
}

TEST_F(MainMenuTest, TheFullScreenAndCursorSwitchesShowAndKeepTheirState)
{
    StartMenu();
    ThePlayer().SetFullScreen(false);
    ThePlayer().SetSystemCursor(false);
    Menu().OnActivated();
    Run(1);
    ASSERT_FALSE(game_->get_window().is_fullscreen());
    // Frame 1 stands for a window and frame 0 for full screen.
    EXPECT_EQ(Frame("FullscreenButton"), 1);
    // Two rounds switch both settings on and off again, starting from the off state set above.
    // Window, sprite, game and profile must agree after each round.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        log.clear();
        Click("cursorTypeButton");
        Click("fullscreenButton");
        EXPECT_EQ(game_->get_window().is_fullscreen(), on);
        EXPECT_EQ(Frame("FullscreenButton"), on ? 0 : 1);
        EXPECT_EQ(ThePlayer().IsFullScreen(), on);
        EXPECT_EQ(game_->IsSystemCursor(), on);
        EXPECT_EQ(ThePlayer().IsSystemCursor(), on);
        // Neither plays the click.
        EXPECT_EQ(Count("effect 0"), 0);
        KeepFieldWindow();
    }
}

TEST_F(MainMenuTest, TheCloseButtonStopsTheGameOnlyWhenTheQuestionIsAnsweredYes)
{
    for (const char* answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        // Supplies the answer to the closing question, so it must be in place before the click. It
        // lasts for one round, and the next round sets its own.
        const norv::testing_support::ScopedVariable box("NORV_MESSAGEBOX", answer);
        StartMenu();
        Click("closeButton");
        EXPECT_EQ(game_->IsRunning(), std::string(answer) == "no");
    }
}

TEST_F(MainMenuTest, TheWelcomeReplacesTheFirstPlaceholderByTheNameAsText)
{
    struct Case {
        const char* name;
        const char* welcome;
    };
    // The last two names contain placeholders themselves. They must come out unchanged, which
    // fails if the finished text is formatted again or if more than the first "%s" is replaced.
    const Case cases[] = {{"Player", "Welcome, Player!"}, {"a%s%n", "Welcome, a%s%n!"}, {"%s%s", "Welcome, %s%s!"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        StartMenu();
        ThePlayer().SetName(each.name);
        Menu().OnActivated();
        EXPECT_EQ(Text("Welcome"), each.welcome);
    }
    // Without a placeholder the node keeps its own text.
    EXPECT_EQ(TextWithoutPlaceholder("Welcome", "Welcome, %s!"), "Welcome");
}

TEST_F(MainMenuTest, TheFirstMenuOfARunRemembersTheMapsPageOfTheFirstOpenUnscoredLevel)
{
    struct Case {
        const char* what;
        int done;
        int page;
    };
    // The page changes between levels 24 and 25. With 23 done the next is level 24 on page 0, with
    // 24 done it is level 25 on page 1. When all are done no level is left to look for, and the
    // page is 0.
    const Case cases[] = {{"1-23 done, 24 open", 23, 0}, {"1-24 done, 25 open", 24, 1}, {"1-25 done, 26 open", 25, 1},
                          {"all done", 30, 0},           {"none done", 0, 0}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        StartMenu();
        LevelManager& levels = ThePlayer().GetLevels();
        for (int n = 1; n <= each.done; ++n)
            levels.RecordScore(levels.GetLevelProfile(n), 100);
        // No page has the number -7, so a value that the menu failed to set cannot pass for page
        // 0.
        RememberedLevelPage(LevelProfile::Standard) = -7;
        RememberedLevelPage(LevelProfile::Zen) = -7;
        // StartMenu has already shown a menu, so a new run is declared before the restart to make
        // the next menu count as the first. The scores are recorded before that, because the page
        // is worked out from them.
        MainMenuScreen::StartRun();
        Manager().Restart();
        Run(2);
        EXPECT_EQ(RememberedLevelPage(LevelProfile::Standard), each.page);
        EXPECT_EQ(RememberedLevelPage(LevelProfile::Zen), 0);
        // Only the first main menu of the run sets them.
        RememberedLevelPage(LevelProfile::Standard) = 5;
        Manager().Restart();
        Run(2);
        EXPECT_EQ(RememberedLevelPage(LevelProfile::Standard), 5);
    }
}

TEST_F(MainMenuTest, TheCloseButtonMovesByTheWideLayoutsMarginOnlyInTheWideDefinition)
{
    StartMenu();
    EXPECT_FLOAT_EQ(X("CloseButton"), 920.0f);
    std::string game = app_.read("data/quobble.game");
    // The 11 is the length of Width="960" with its quotes. The file is rewritten before StartMenu,
    // which reads the definition again.
    game.replace(game.find("Width=\"960\""), 11, "Width=\"1136\"");
    Write("data/quobble.game", game);
    StartMenu();
    // The wide layout is 176 units wider. Less the margin of 88, the button moves 88 to the right,
    // from 920 to 1008.
    EXPECT_FLOAT_EQ(X("CloseButton"), 920.0f + 1136 - 960 - 88);
}

TEST_F(MainMenuTest, AScreenFileLackingAControlOrNodeStopsTheSetupNamingIt)
{
    // A file, the name to change in it, and the function and message the failure must report.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* where;
        const char* what;
    };
    // Renaming keeps the file well formed and makes just one lookup fail. Controls from the screen
    // file are reported by the getter that looked them up, nodes from the scene file by OnSetup.
    const Case cases[] = {
        {"data/menu/main.screen", "Button Name=\"giftButton\"", "Button Name=\"gift\"", "MenuScreen::GetButton",
         "Unable to find key giftButton"},
        {"data/menu/main.screen", "Slider Name=\"musicSlider\"", "Slider Name=\"music\"", "MenuScreen::GetSlider",
         "Unable to find key musicSlider"},
        {"data/menu/main.scene", "Name=\"NameInput\"", "Name=\"Input\"", "MainMenuScreen::OnSetup",
         "Node \"NameInput\" not found"},
        {"data/menu/main.scene", "Name=\"MusicHeadEnd\"", "Name=\"End\"", "MainMenuScreen::OnSetup",
         "Node \"MusicHeadEnd\" not found"},
        {"data/menu/main.scene", "Name=\"Welcome\"", "Name=\"Hello\"", "MainMenuScreen::OnSetup",
         "Node \"Welcome\" not found"},
        {"data/menu/main.scene", "Name=\"OptionsRolloutOffset\"", "Name=\"Offset\"", "MainMenuScreen::OnSetup",
         "Node \"OptionsRolloutOffset\" not found"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string original = app_.read(each.file);
        std::string edited = original;
        edited.replace(edited.find(each.from), std::string(each.from).size(), each.to);
        Write(each.file, edited);
        try {
            // Setup runs within StartMenu, so the failure must come from this call. Getting past
            // it is a test failure.
            StartMenu();
            ADD_FAILURE() << "no norv::Gluck";
        } catch (const norv::Gluck& failure) {
            EXPECT_EQ(text(failure.get_where()), each.where);
            EXPECT_EQ(text(failure.get_what()), each.what);
        }
        // Puts the file back so that the next case has a single name missing; otherwise an earlier
        // one could be reported in its place.
        Write(each.file, original);
    }
}

} // namespace
