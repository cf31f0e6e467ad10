// The collection hands the level's notifications to the achievements that
// take part in it, unlocks with the sound and the mark, and each
// achievement's code unlocks it in every loaded profile.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "norv/core/converter.h"
#include "norv/input/event.h"
#include "norv/noise/recording_hardware.h"
#include "profile_fixture.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/game_events.h"

namespace {

using level_testing::LevelFixture;
using level_testing::LevelFile;
using level_testing::StillField;
using Log = std::vector<std::string>;

Log probe_log;

// Writes each hook it hears as "NAME hook".
template <int N>
class Probe : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnLevelStart(Level&) override { Hear("start"); }
    void OnUpdate(Level&, float) override { Hear("update"); }
    void OnTurn(Level&, const TurnTracker&) override { Hear("turn"); }
    void OnLevelEnd(Level&) override { Hear("end"); }

private:
    void Hear(const char* hook) { probe_log.push_back(std::string(GetName().data(), GetName().size()) + " " + hook); }
};

// Typed characters, one event each, as the keyboard sends them.
void Type(const std::string& text)
{
    norv::WString units;
    ASSERT_TRUE(norv::converter::convert(norv::String(text.c_str()), &units));
    for (const char16_t unit : units) {
        norv::input::Manager::push_event(norv::input::Event("Keyboard", norv::WString(&unit, &unit + 1), 0));
        norv::input::Manager::dispatch_events();
    }
}

// The profile folder is the test's own before any path is made.
class AchievementDispatch : public DataHome, public LevelFixture {
protected:
    AchievementDispatch()
    {
        probe_log.clear();
        GameEvents::Get().effect_played = [this](int number) { effects_.push_back(number); };
        GameEvents::Get().achievement_unlocked = [this](const std::string& name) { unlocked_.push_back(name); };
        GameSound::Install(SoundManager::Instance());
    }
    ~AchievementDispatch() override
    {
        GameEvents::Get() = GameEvents();
        // Its channels belong to this test's sound hardware.
        SoundManager::Reset();
    }

    static AchievementBase& Named(Player& player, const char* name)
    {
        AchievementBase* const found = AchievementCollection::Of(player).Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    std::vector<int> effects_;
    Log unlocked_;
    norv::noise::hard::HardwareManager::Creator sound_list_;
    norv::testing_support::RecordingHardware sound_;
};

TEST_F(AchievementDispatch, OnlyAchievementsTakingPartInTheLevelHearIt)
{

    Write("data/achievements/achievements.xml", R"(<Achievements>
  <Achievement Name="Night"><Description>d</Description><LevelType Value="Night"/></Achievement>
  <Achievement Name="Zen"><Description>d</Description><LevelMode Value="Zen"/></Achievement>
  <Achievement Name="NotHere"><Description>d</Description><ExcludeLevel FileName="tes"/>
    <ExcludeLevel FileName="test"/></Achievement>
</Achievements>)");
    AchievementCollection& collection = AchievementCollection::Of(CurrentPlayer());
    const AchievementDocument document;
    collection.Register<Probe<0>>("Any", document);
    collection.Register<Probe<1>>("Night", document);
    collection.Register<Probe<2>>("Zen", document);
    collection.Register<Probe<3>>("NotHere", document);
    Probe<4>& achieved = collection.Register<Probe<4>>("Achieved", document);
    achieved.SetAchieved(true);
    EXPECT_EQ(AchievementCollection::Get<Probe<2>>()->GetName(), "Zen");

    struct Case {
        int background;
        int mode;
        bool disabled;
        std::vector<const char*> hearing;
    };
    const Case cases[] = {
        {LevelParameters::DayBackground, LevelProfile::Standard, false, {"Any"}},
        {LevelParameters::NightBackground, LevelProfile::Standard, false, {"Any", "Night"}},
        {LevelParameters::DayBackground, LevelProfile::Zen, false, {"Any", "Zen"}},
        {LevelParameters::NightBackground, LevelProfile::Zen, true, {}},
    };
    LevelFile file;
    file.properties = StillField();
    for (const Case& test : cases) {
        Level& level = Load(file, 1, test.mode);
        level.GetParameters().background = test.background;
        level.GetParameters().achievements_disabled = test.disabled;
        probe_log.clear();
        collection.OnLevelStart(level);
        collection.OnUpdate(level, 0.5f);
        collection.OnTurn(level, level.GetTurns());
        collection.OnLevelEnd(level);
        Log expected;
        for (const char* hook : {"start", "update", "turn", "end"}) {
            for (const char* name : test.hearing)
                expected.push_back(std::string(name) + " " + hook);
        }
        EXPECT_EQ(probe_log, expected) << test.background << " " << test.mode << " " << test.disabled;
        for (const char* name : {"Any", "Night", "Zen", "NotHere", "Achieved"}) {
            const bool hears = std::find(test.hearing.begin(), test.hearing.end(), std::string(name)) !=
                               test.hearing.end();
            EXPECT_EQ(Named(CurrentPlayer(), name).IsActive(), hears) << name;
        }
    }

    // A rule that ends its chance in the level clears the flag: it hears
    // nothing more until the next level start, which recomputes it.
    Level& level = Load(file);
    collection.OnLevelStart(level);
    Named(CurrentPlayer(), "Any").SetActive(false);
    probe_log.clear();
    collection.OnTurn(level, level.GetTurns());
    EXPECT_EQ(probe_log, Log{});
    collection.OnLevelStart(level);
    EXPECT_EQ(probe_log, Log{"Any start"});
}

TEST_F(AchievementDispatch, AnUnlockSoundsMarksAndIsReportedForTheCurrentPlayerOnly)
{
    PlayerManager& players = PlayerManager::Instance();
    ASSERT_EQ(players.AddPlayer("Second"), 1);
    players.SetCurrentPosition(0);
    AchievementBase& current = Named(players.GetPlayer(0), "Charmed");
    AchievementBase& other = Named(players.GetPlayer(1), "Charmed");

    current.Unlock();
    other.Unlock();
    // Achieved already, it sounds and is reported again.
    current.Unlock();
    EXPECT_TRUE(current.IsAchieved());
    EXPECT_TRUE(other.IsAchieved());
    EXPECT_EQ(effects_, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(unlocked_, (Log{"Charmed", "Charmed"}));
    ASSERT_FALSE(sound_.statics.empty());
    EXPECT_EQ(sound_.statics.front().name, "data/sounds/achievement_unlock");
}

TEST_F(AchievementDispatch, ACodeUnlocksInEveryProfileInAndOutOfLevels)
{
    PlayerManager& players = PlayerManager::Instance();
    players.AddPlayer("Second");
    players.AddPlayer("Third");
    players.SetCurrentPosition(1);

    // Outside a level: the sound and the mark, in every profile.
    Type("vruzoMonsterFinger");
    for (int position = 0; position < 3; ++position)
        EXPECT_TRUE(Named(players.GetPlayer(position), "MonsterFinger").IsAchieved()) << position;
    EXPECT_EQ(effects_, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(unlocked_, Log{"MonsterFinger"});
    EXPECT_EQ(AchievementCollection::Of(players.GetCurrentPlayer()).GetStackView(), nullptr);

    // A level that disables achievements leaves them all inactive; a code
    // still unlocks, and again each time it is typed.
    LevelFile file;
    file.properties = StillField();
    file.properties.push_back({"disableAchievements", "1"});
    Write("data/achievements/achievement.scene", "<Scene><Node Name=\"Label\"/></Scene>");
    Level& level = Start(file);
    AchievementCollection& current = AchievementCollection::Of(players.GetCurrentPlayer());
    current.SetViewParent(field());
    current.OnLevelStart(level);
    AchievementBase& nerd = Named(players.GetCurrentPlayer(), "Nerd");
    EXPECT_FALSE(nerd.IsActive());
    unlocked_.clear();
    Type("vruzonerdvruzonerd");
    EXPECT_TRUE(nerd.IsAchieved());
    EXPECT_TRUE(Named(players.GetPlayer(0), "Nerd").IsAchieved());
    EXPECT_EQ(unlocked_, (Log{"Nerd", "Nerd"}));
    // A popup each time, for the current profile only.
    EXPECT_EQ(current.GetStackView()->GetCount(), 2);
    const auto& children = field()->get_children();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](const norv::lib3d::node::Node* child) {
                                return child->get_name() == norv::Atom("AchievementPopup");
                            }),
              2);
    // A wrong letter unlocks nothing.
    Type("vruzonerf");
    EXPECT_EQ(unlocked_.size(), 2u);
}

TEST_F(AchievementDispatch, ACollectionTakesItsCodesWithItWhenItGoes)
{
    PlayerManager& players = PlayerManager::Instance();
    const int own_codes = CheatManager::Instance().GetCount();
    ASSERT_EQ(own_codes, 2 + 32);
    for (int added = 1; added < PlayerManager::MaxPlayers; ++added)
        players.AddPlayer(norv::String(("Player" + std::to_string(added)).c_str()));
    EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32 * 5);
    {
        // Copies, as a level's end saves them, come and go.
        std::vector<Player> copies;
        for (const auto& player : players.GetPlayers())
            copies.emplace_back(*player);
        EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32 * 10);
        copies.emplace_back(Player(7));
        EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32 * 11);
    }
    EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32 * 5);
    // A typed code still reaches every live profile.
    Type("vruzozebra");
    for (int position = 0; position < PlayerManager::MaxPlayers; ++position)
        EXPECT_TRUE(Named(players.GetPlayer(position), "Zebra").IsAchieved()) << position;
    players.DeletePlayer(4);
    EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32 * 4);
    PlayerManager::Reset();
    EXPECT_EQ(CheatManager::Instance().GetCount(), 2);

    // A manager made after a reset holds none of an older collection's
    // codes, and that collection leaves the new one's alone.
    Player early(0);
    CheatManager::Reset();
    Player late(1);
    EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32);
    {
        Player gone(std::move(early));
    }
    EXPECT_EQ(CheatManager::Instance().GetCount(), 2 + 32);
}

} // namespace
