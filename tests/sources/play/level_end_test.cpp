// The sequences a level plays when it ends, from a real end (a tap that
// reaches the star goal, or spends the last mana) to the recorded result:
// the labels, the bonuses, the clean-up of the remaining chains and the
// timing, frame by frame at 1/64 s.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/scoped_variable.h"
#include "norv/core/temp_folder.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/text.h"
#include "norv/noise/recording_hardware.h"
#include "playfield_fixture.h"
#include "profile_fixture.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/game_events.h"
#include "quobble/play/level.h"
#include "quobble/play/level_end_animation.h"
#include "quobble/play/level_hud_stand_in.h"
#include "quobble/play/shape.h"
#include "quobble/tutorial/stand_alone_level_services.h"
#include "wide_text.h"

namespace {

constexpr float dt = 1.0f / 64;
// The fixture's "game/level_end.anim".
constexpr float label_length = 1.0f;


// One editor item of the Shapes layer at field point (x, y): the editor
// frame is the field itself, y down.
std::string ShapeItem(const std::string& kind, int colour, float x, float y)
{
    return "<Item Name=\"" + kind + std::to_string(colour) + "\"><Position><X>" + std::to_string(x) + "</X><Y>" +
           std::to_string(640 - y) + "</Y></Position><asset_name>a/b/c/" + kind + "/" + std::to_string(colour) +
           "</asset_name></Item>";
}

struct Placed {
    const char* kind;
    int colour;
    float x;
    float y;
};

// A still level (no gravity, no cannons) holding the shapes.
std::string LevelFile(const std::vector<Placed>& shapes, int star_goal, int energy)
{
    std::string items;
    for (const Placed& shape : shapes)
        items += ShapeItem(shape.kind, shape.colour, shape.x, shape.y);
    const auto property = [](const char* name, int value) {
        return "<Property Name=\"" + std::string(name) + "\">" + std::to_string(value) + "</Property>";
    };
    return "<Level><Layers><Layer Name=\"Boundaries\"><Items><Item Name=\"BoundariesRectangle\"><Position><X>0</X>"
           "<Y>0</Y></Position><Width>960</Width><Height>640</Height></Item></Items></Layer>"
           "<Layer Name=\"Shapes\"><Items>" +
           items + "</Items></Layer></Layers><CustomProperties>" + property("starCountGoal", star_goal) +
           property("levelEnergy", energy) + property("gravity", 0) + property("maxShapeCount", 0) +
           "</CustomProperties></Level>";
}

// What the level tells its watcher and its game screen, with the level time
// at the end of the frame it happened in (or at the tap, between frames).
class Watcher : public LevelEvents {
public:
    struct Collect {
        bool picked;
        int members;
        int points;
        int score;
        float time;
    };
    struct Bonus {
        float x;
        float y;
        int score;
        float time;
    };
    struct Result {
        bool won;
        int score;
        float time;
    };

    void OnCollect(Shape* picked, const std::vector<Shape*>& chain, int, int points, int score) override
    {
        collects.push_back({picked != nullptr, static_cast<int>(chain.size()), points, score, Now()});
    }
    void OnEnd(bool won, EndCause) override { ends.push_back({won, Level::Current()->GetScore(), Now()}); }
    void OnBonus(Shape& monster, int score) override
    {
        bonuses.push_back({monster.GetPixelPosition().x, monster.GetPixelPosition().y, score, Now()});
    }

    std::vector<Collect> collects;
    std::vector<Bonus> bonuses;
    std::vector<Result> ends;
    std::vector<Result> results;

    static float Now() { return Level::Current()->GetLevelTime(); }
};

class LevelEndTest : public playfield_testing::PlayfieldFixture {
protected:
    LevelEndTest()
    {
        Write("data/levels/levels.list", "<Levels><Level Number=\"1\" FileName=\"one\" Free=\"true\"/>"
                                         "<Level Number=\"2\" FileName=\"two\"/><Zen Number=\"1\" FileName=\"zen\" "
                                         "Free=\"true\"/><Zen Number=\"2\" FileName=\"zen\"/></Levels>");
        Write("data/achievements/achievements.xml",
              ReadFileBytes(QUOBBLE_PROFILE_FIXTURES "/data/achievements/achievements.xml"));
    }
    ~LevelEndTest() override
    {
        level_.reset();
        CurrentLevelProfile = nullptr;
        PlayerManager::Reset();
        CheatManager::Reset();
    }

    // The level of that mode's entry 1, from a file of these shapes, started
    // on the field (or another copy of the scene).
    void Play(int mode, const std::vector<Placed>& shapes, int star_goal, int energy = 0,
              norv::lib3d::node::Node* scene = nullptr)
    {
        Write(mode == LevelProfile::Zen ? "data/levels/zen.xml" : "data/levels/one.xml",
              LevelFile(shapes, star_goal, energy));
        CurrentLevelProfile = &Levels().GetLevelProfile(1, mode);
        LevelServices services;
        services.events = &watcher_;
        services.show_result = [this](int score, bool won) {
            watcher_.results.push_back({won, score, Watcher::Now()});
        };
        level_ = Level::Load(std::move(services));
        level_->Start(scene != nullptr ? scene : field());
        Realise();
        // The links form.
        Run(1);
    }

    void Run(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            level_->Update(dt);
    }
    // Frames until the result, at most a minute of them.
    void RunToResult()
    {
        for (int frame = 0; frame < 64 * 60 && watcher_.results.empty(); ++frame)
            level_->Update(dt);
        ASSERT_EQ(watcher_.results.size(), 1u);
    }

    static LevelManager& Levels() { return PlayerManager::Instance().GetCurrentPlayer().GetLevels(); }

    // The visible copies of the bonus label.
    std::vector<norv::lib3d::node::Text*> BonusLabels() const
    {
        std::vector<norv::lib3d::node::Text*> labels;
        for (norv::lib3d::node::Node* node : find("Labels")->get_children()) {
            auto* text = dynamic_cast<norv::lib3d::node::Text*>(node);
            if (text != nullptr && node->get_name() == norv::Atom("BonusLabel") && node->is_visible())
                labels.push_back(text);
        }
        return labels;
    }

    norv::testing_support::TempFolder data_;
    norv::testing_support::ScopedVariable data_home_{"XDG_DATA_HOME", data_.path()};
    Watcher watcher_;
    std::unique_ptr<Level> level_;
};

// A red starred monster and its red partner: tapping them reaches a goal of one.
const std::vector<Placed> goal_pair = {{"Starred", 0, 100, 100}, {"Normal", 0, 160, 100}};

TEST_F(LevelEndTest, AWinPaysEveryStarredMonsterLeftHalfASecondApartBeforeTheResult)
{
    std::vector<Placed> shapes = goal_pair;
    shapes.insert(shapes.end(), {{"Starred", 2, 400, 300}, {"Starred", 1, 600, 300}, {"Starred", 3, 800, 300}});
    Play(LevelProfile::Standard, shapes, 1);
    level_->Tap(100, 100);
    ASSERT_EQ(watcher_.ends.size(), 1u);
    EXPECT_TRUE(watcher_.ends[0].won);
    const float end = watcher_.ends[0].time;
    const int score = watcher_.ends[0].score;

    // The pause, then the label's animation, then the bonuses; each step
    // starts with the frame after the one its predecessor ended in.
    Run(64);
    EXPECT_FALSE(find("WinLabel")->is_visible());
    Run(1);
    EXPECT_TRUE(find("WinLabel")->is_visible());
    Run(64 + 64);
    ASSERT_EQ(watcher_.bonuses.size(), 3u);
    const float xs[] = {400, 600, 800};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(watcher_.bonuses[k].x, xs[k]);
        EXPECT_EQ(watcher_.bonuses[k].y, 300.0f);
        EXPECT_EQ(watcher_.bonuses[k].score, score + 200 * (k + 1));
        EXPECT_FLOAT_EQ(watcher_.bonuses[k].time - dt, end + 1 + label_length + 0.5f * k);
    }
    // The win label went with its animation.
    EXPECT_EQ(field()->find_node(norv::Atom("WinLabel"), true), nullptr);
    const std::vector<norv::lib3d::node::Text*> labels = BonusLabels();
    ASSERT_EQ(labels.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(text(labels[k]->get_text()), "+200");
        EXPECT_EQ(labels[k]->get_position().x, xs[k]);
        EXPECT_EQ(labels[k]->get_position().z, 1.0f);
    }
    // The newest has just started its wait; the oldest is rising.
    EXPECT_EQ(labels[2]->get_position().y, 300.0f);
    EXPECT_GT(labels[0]->get_position().y, 300.0f);
    // The scene's own label keeps its text.
    EXPECT_EQ(text(dynamic_cast<norv::lib3d::node::Text*>(find("BonusLabel"))->get_text()), "+");
    // Each label is gone 2 s after it came, the newest too.
    std::vector<std::unique_ptr<norv::TrackingPointer>> shown;
    for (norv::lib3d::node::Text* label : labels)
        shown.push_back(std::make_unique<norv::TrackingPointer>(label));
    Run(2 * 64);
    for (const auto& label : shown)
        EXPECT_EQ(label->get(), nullptr);

    RunToResult();
    EXPECT_TRUE(watcher_.results[0].won);
    EXPECT_EQ(watcher_.results[0].score, level_->GetScore());
    // The monsters paid for are then collected alone, one chain each.
    EXPECT_EQ(level_->GetScore(), score + 600 + 3 * 25);
}

// Ten shapes left: ten steps of 0.07 s (five frames each), topmost chain
// first; steps that find nothing left run out their time. Starred members
// count as plain ones now.
TEST_F(LevelEndTest, AWinCollectsTheChainsLeftTopmostFirstForTheirSizeAlone)
{
    std::vector<Placed> shapes = goal_pair;
    shapes.insert(shapes.end(), {{"Normal", 2, 300, 500},
                                 {"Normal", 2, 360, 500},
                                 {"Normal", 2, 420, 500},
                                 {"Starred", 1, 600, 400},
                                 {"Normal", 1, 660, 400},
                                 {"Normal", 3, 800, 550},
                                 {"Normal", 2, 150, 300},
                                 {"Normal", 4, 850, 250},
                                 {"Normal", 0, 500, 200},
                                 {"Normal", 1, 700, 150}});
    Play(LevelProfile::Standard, shapes, 1);
    level_->Tap(100, 100);
    ASSERT_EQ(watcher_.collects.size(), 1u);
    RunToResult();

    const struct {
        int members;
        int points;
    } expected[] = {{1, 25}, {3, 75}, {2, 50}, {1, 25}, {1, 25}, {1, 25}, {1, 25}};
    ASSERT_EQ(watcher_.collects.size(), 1 + std::size(expected));
    const float first = watcher_.collects[1].time;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Watcher::Collect& collect = watcher_.collects[1 + i];
        EXPECT_FALSE(collect.picked);
        EXPECT_EQ(collect.members, expected[i].members);
        EXPECT_EQ(collect.points, expected[i].points);
        EXPECT_FLOAT_EQ(collect.time - first, 5 * dt * static_cast<float>(i));
    }
    // One bonus step for the starred yellow, after which the pause.
    ASSERT_EQ(watcher_.bonuses.size(), 1u);
    EXPECT_FLOAT_EQ(first - watcher_.bonuses[0].time, 0.5f + 1);
    EXPECT_FLOAT_EQ(watcher_.results[0].time - (first - dt), 10 * 5 * dt);
    EXPECT_EQ(watcher_.results[0].score, watcher_.collects.back().score);
    EXPECT_TRUE(level_->GetShapes().empty());
}

// Mana 1 in the red zone: the tap's cost ends the level between frames.
TEST_F(LevelEndTest, ALossReportsOneSecondAfterTheLabelsAnimationWhichFollowsOneSecond)
{
    Play(LevelProfile::Standard, {{"Normal", 0, 100, 100}, {"Normal", 0, 160, 100}}, 0, 1);
    level_->Tap(100, 100);
    ASSERT_EQ(watcher_.ends.size(), 1u);
    EXPECT_FALSE(watcher_.ends[0].won);
    Run(64);
    EXPECT_FALSE(find("LoseLabel")->is_visible());
    Run(1);
    EXPECT_TRUE(find("LoseLabel")->is_visible());
    RunToResult();
    EXPECT_FALSE(watcher_.results[0].won);
    EXPECT_EQ(watcher_.results[0].score, 50);
    EXPECT_FLOAT_EQ(watcher_.results[0].time, watcher_.ends[0].time + 1 + label_length + 1);
    EXPECT_EQ(field()->find_node(norv::Atom("LoseLabel"), true), nullptr);
}

// Standard levels record a win only, and a first win unlocks the next one;
// Zen levels record the score either way.
TEST_F(LevelEndTest, TheResultIsRecordedForAWinOrInZen)
{
    const struct {
        int mode;
        bool win;
        int recorded;
        bool next_unlocked;
    } cases[] = {
        {LevelProfile::Standard, false, 0, false},
        {LevelProfile::Standard, true, 250, true},
        {LevelProfile::Zen, false, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.win ? " won" : " lost"));
        PlayerManager::Reset();
        watcher_ = Watcher();
        // A scene of its own: the end sequence deletes its label.
        const std::unique_ptr<norv::lib3d::node::Node> scene(norv::lib3d::node::create_from_resource(
            norv::Atom("scene"), &root(), norv::FilesystemString("data/game/field.scene", true)));
        if (c.win)
            Play(c.mode, goal_pair, 1, 0, scene.get());
        else
            Play(c.mode, {{"Normal", 0, 100, 100}, {"Normal", 0, 160, 100}}, 0, 1, scene.get());
        level_->Tap(100, 100);
        RunToResult();
        EXPECT_EQ(watcher_.results[0].won, c.win);
        EXPECT_EQ(Levels().GetLevelProfile(1, c.mode).score, c.recorded);
        EXPECT_EQ(!Levels().GetLevelProfile(2, c.mode).locked, c.next_unlocked);
        level_.reset();
    }
}

// The stand-alone services: the stand-in HUD, no tutorial, inactive achievements,
// a result shown nowhere and the effects through the game sound.
class GameServicesTest : public LevelEndTest {
protected:
    GameServicesTest()
    {
        GameEvents::Get().effect_played = [this](int number) { effects.push_back(number); };
        GameSound::Install(SoundManager::Instance());
    }
    ~GameServicesTest() override
    {
        level_.reset();
        SoundManager::Reset();
        GameEvents::Get() = GameEvents();
    }

    norv::noise::hard::HardwareManager::Creator sound_devices_;
    norv::testing_support::RecordingHardware sound_;
    std::vector<int> effects;
};

TEST_F(GameServicesTest, ALevelPlaysToItsEndOnTheGameServices)
{
    Write("data/levels/one.xml", LevelFile({{"Normal", 0, 100, 100}, {"Normal", 0, 160, 100}}, 2, 1));
    CurrentLevelProfile = &Levels().GetLevelProfile(1, LevelProfile::Standard);
    level_ = Level::Load(StandAloneLevelServices());
    level_->Start(field());
    EXPECT_EQ(level_->GetTutorial(), nullptr);
    auto* hud = dynamic_cast<LevelHudStandIn*>(level_->GetHud());
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsMonstersBarEnabled());
    EXPECT_TRUE(hud->HasManaBar());
    Run(1);
    level_->Tap(100, 100);
    EXPECT_TRUE(level_->IsLost());
    EXPECT_EQ(effects, (std::vector<int>{GameSound::LevelLost, GameSound::GroupRemoved}));
    const norv::Atom sequence("GameoverAnimation");
    EXPECT_NE(player().Find(level_.get(), sequence), nullptr);
    Run(3 * 64);
    EXPECT_EQ(player().Find(level_.get(), sequence), nullptr);
}

} // namespace
