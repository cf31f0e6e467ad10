#include "quobble/menus/menu_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/controls/slider.h"
#include "menu_fixture.h"
#include "quobble/kit/scale_animation.h"
#include "quobble/play/decorations.h"

namespace {

using menu_testing::MenuTest;
using menu_testing::text;

// A menu of the base alone: it counts its updates, and its setup starts an
// animation on its own button in the game's animation player.
class ProbeMenu : public MenuScreen {
public:
    ProbeMenu() : MenuScreen(norv::FilesystemString("data/decorations/mainmenu.xml", true)) {}

    void OnSetup() override
    {
        button_node = GetSite()->GetRootNode()->find_node(norv::Atom("ProbeButton"), true);
        AnimationPlayer::Instance().Add(
            button_node, std::make_unique<ScaleAnimation>(button_node, 60.0f, norv::math::Vector3<float>{1, 1, 1},
                                                          norv::math::Vector3<float>{2, 2, 1}),
            "Probe");
        ++setups;
    }
    void OnUpdate(double) override { ++updates; }

    norv::lib3d::node::Node* button_node = nullptr;
    int setups = 0;
    int updates = 0;
};

class MenuScreenTest : public MenuTest {
protected:
    // The game at the main menu, with the probe backend known to it.
    void StartWithProbe()
    {
        StartMenu();
        game_->GetRoot()->GetBackendFactory().RegisterBackendCreator("ProbeMenu",
                                                                     [] { return std::make_unique<ProbeMenu>(); });
    }
    // The probe screen of that exit ("Probe" or "Bare"), built and set up.
    ProbeMenu& Enter(const char* exit)
    {
        Manager().Exit(exit);
        Run(2);
        return Backend<ProbeMenu>();
    }
};

TEST_F(MenuScreenTest, DecorationsGoUnderTheRootsDirectChildDecorationsRootOrElseUnderTheRoot)
{
    struct Case {
        const char* exit;
        const char* parent;
    };
    // The bare screen's "DecorationsRoot" lies below "Holder": not a direct child.
    const Case cases[] = {{"Probe", "DecorationsRoot"}, {"Bare", "BareRoot"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.exit);
        StartWithProbe();
        ProbeMenu& probe = Enter(each.exit);
        EXPECT_EQ(probe.setups, 1);
        ASSERT_NE(probe.GetDecorations(), nullptr);
        const auto& placed = probe.GetDecorations()->GetPlaced();
        // The background, the clouds, a tree and the sun.
        ASSERT_EQ(placed.size(), 1 + probe.GetDecorations()->GetCloudCount() + 2);
        for (const auto& each_placed : placed) {
            const auto* sprite = static_cast<const norv::lib3d::node::Node*>(each_placed->sprite.get());
            EXPECT_EQ(text(sprite->get_parent()->get_name().get_name()), each.parent);
        }
        const int updates = probe.updates;
        Run(3);
        EXPECT_EQ(probe.updates, updates + 3);
    }
}

TEST_F(MenuScreenTest, GetButtonAndGetSliderFailForAMissingControlOrOneOfAnotherKind)
{
    StartWithProbe();
    ProbeMenu& probe = Enter("Probe");
    game::ScreenSite& site = *probe.GetSite();
    EXPECT_EQ(&MenuScreen::GetButton("probeButton", site), site.GetControls().FindControl("probeButton"));
    EXPECT_EQ(&MenuScreen::GetSlider("probeSlider", site), site.GetControls().FindControl("probeSlider"));
    struct Case {
        bool slider;
        const char* name;
        const char* where;
    };
    const Case cases[] = {{false, "giftButton", "MenuScreen::GetButton"},
                          {false, "probeSlider", "MenuScreen::GetButton"},
                          {true, "soundSlider", "MenuScreen::GetSlider"},
                          {true, "probeButton", "MenuScreen::GetSlider"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        try {
            if (each.slider)
                MenuScreen::GetSlider(norv::Atom(each.name), site);
            else
                MenuScreen::GetButton(norv::Atom(each.name), site);
            ADD_FAILURE() << "no norv::Gluck";
        } catch (const norv::Gluck& failure) {
            EXPECT_EQ(text(failure.get_where()), each.where);
            EXPECT_EQ(text(failure.get_what()), std::string("Unable to find key ") + each.name);
        }
    }
}

TEST_F(MenuScreenTest, TheLenientBindingBindsOnlyAButtonAndTheClickSoundComesFirst)
{
    StartWithProbe();
    ProbeMenu& probe = Enter("Probe");
    int clicks = 0;
    EXPECT_EQ(probe.BindButtonLeniently("missingButton", [&] { ++clicks; }, true), nullptr);
    EXPECT_EQ(probe.BindButtonLeniently("probeSlider", [&] { ++clicks; }, true), nullptr);
    ASSERT_NE(probe.BindButtonLeniently("probeButton", [&] { log.push_back("clicked"); ++clicks; }, true),
              nullptr);
    log.clear();
    Click("probeButton");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"effect 0", "clicked"}));
    probe.BindButton("probeButton", [&] { log.push_back("silent"); }, false);
    log.clear();
    Click("probeButton");
    EXPECT_EQ(log, (std::vector<std::string>{"effect 0", "clicked", "silent"}));
}

// A menu pushed over a level whose end is running (as the store is) takes
// only its own animations when it goes: the level's end goes on.
TEST_F(MenuScreenTest, AMenuThatGoesRemovesOnlyTheAnimationsOfItsOwnScene)
{
    StartWithProbe();
    // From the main menu to the map, which leads to the game.
    Manager().Exit("Game");
    Run(2);
    Play(1);
    ClickAt(300, 300);
    const Level* level = &TheLevel();
    ASSERT_NE(AnimationPlayer::Instance().Find(level, "FinishAnimation"), nullptr);
    ProbeMenu& probe = Enter("Store");
    const void* probe_node = probe.button_node;
    ASSERT_NE(AnimationPlayer::Instance().Find(probe_node, "Probe"), nullptr);
    Manager().Exit("#Pop");
    Run(1);
    ASSERT_NE(dynamic_cast<GameScreen*>(Current().GetBackend()), nullptr);
    EXPECT_EQ(AnimationPlayer::Instance().Find(probe_node, "Probe"), nullptr);
    EXPECT_NE(AnimationPlayer::Instance().Find(level, "FinishAnimation"), nullptr);
    EXPECT_TRUE(RunUntil([this] {
        return std::any_of(log.begin(), log.end(), [](const std::string& line) { return line.starts_with("end won"); });
    })) << "the level's end did not finish";
}

} // namespace
