#pragma once
// The level's tests: the playfield stage plus what a level reaches beyond
// it, each recording into one log: a HUD, a tutorial, achievements, the
// result, the effects and a watcher. A fresh player (in a data home of the
// test's own) with a small level list, the input manager with a mouse the
// test moves in field pixels, and level files written from a few lines.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_animation_fixture.h"
#include "norv/core/scoped_variable.h"
#include "norv/input/event.h"
#include "norv/input/hard/hardware.h"
#include "norv/input/manager.h"
#include "plain_text.h"
#include "playfield_fixture.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/play/level.h"
#include "quobble/play/level_hud_stand_in.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/player_manager.h"

namespace level_testing {

using game_animation_testing::Log;
using ::text;
using game_animation_testing::text;

inline const char* text(LevelEvents::TapResult result)
{
    const char* const names[] = {"none", "ignored", "refused", "collected", "bomb"};
    return names[static_cast<int>(result)];
}

inline const char* text(LevelEvents::EndCause cause)
{
    const char* const names[] = {"goal", "idle", "mana", "monster"};
    return names[static_cast<int>(cause)];
}

// Whether every line of expected appears in log, in that order.
inline bool InOrder(const Log& log, const Log& expected)
{
    auto at = log.begin();
    for (const std::string& line : expected) {
        at = std::find(at, log.end(), line);
        if (at == log.end())
            return false;
        ++at;
    }
    return true;
}

inline std::string Joined(const Log& log)
{
    std::string all;
    for (const std::string& line : log)
        all += line + "\n";
    return all;
}

// The watcher's lines, much as the developer tool prints them.
class RecordingEvents : public LevelEvents {
public:
    explicit RecordingEvents(Log& log) : log_(log) {}

    void OnShapeAdded(Shape& shape, const norv::String& from, float speed) override
    {
        log_.push_back("shape " + text(from) + " " + text(speed) + " at " + text(shape.GetPixelPosition().x) + " " +
                       text(shape.GetPixelPosition().y));
    }
    void OnLinked(Shape&, Shape&) override { log_.push_back("link"); }
    void OnDeath(Shape&, DeathCause cause) override
    {
        const char* const causes[] = {"outside", "collected", "eaten", "struck", "replaced"};
        log_.push_back(std::string("die ") + causes[static_cast<int>(cause)]);
    }
    void OnTap(float x, float y, TapResult result, Shape*) override
    {
        log_.push_back("tap " + text(x) + " " + text(y) + " " + text(result));
    }
    void OnCollect(Shape*, const std::vector<Shape*>& chain, int starred, int points, int score) override
    {
        log_.push_back("collect " + std::to_string(chain.size()) + " " + std::to_string(starred) + " " +
                       std::to_string(points) + " " + std::to_string(score));
    }
    void OnManaChanged(float mana) override { log_.push_back("mana " + text(mana)); }
    void OnTurn(TurnTracker& turns, int combo) override
    {
        log_.push_back("turn " + std::to_string(turns.GetTurnCount() + 1) + " combo " + std::to_string(combo));
    }
    void OnEffect(int effect) override { log_.push_back("effect " + std::to_string(effect)); }
    void OnEnd(bool won, EndCause cause) override
    {
        log_.push_back(std::string("end ") + (won ? "won " : "lost ") + text(cause));
    }
    void OnResult(bool won, int score, int best, int unlocked) override
    {
        log_.push_back(std::string("result ") + (won ? "won " : "lost ") + std::to_string(score) + " " +
                       std::to_string(best) + " " + std::to_string(unlocked));
    }
    void OnFishAdded(Fish&) override { log_.push_back("fish"); }
    void OnFishGone(Fish&) override { log_.push_back("fish gone"); }
    void OnFishTapped(float x, float y, Fish&) override { log_.push_back("tap " + text(x) + " " + text(y) + " fish"); }

    void OnTransfer(Shape& old_shape, Shape&) override { log_.push_back("transfer from " + Where(&old_shape)); }
    void OnExplode(Shape& bomb, int bolts) override
    {
        log_.push_back("explode " + Where(&bomb) + " bolts " + std::to_string(bolts));
    }
    // Shapes by where they are, "-" once gone.
    void OnStrike(Shape* source, Shape* target) override
    {
        log_.push_back("strike " + Where(source) + " to " + Where(target));
    }

private:
    static std::string Where(const Shape* shape)
    {
        if (shape == nullptr)
            return "-";
        return text(shape->GetPixelPosition().x) + " " + text(shape->GetPixelPosition().y);
    }

    Log& log_;
};

class RecordingAchievements : public LevelAchievements {
public:
    explicit RecordingAchievements(Log& log) : log_(log) {}

    void SetViewParent(norv::lib3d::node::Node* parent) override
    {
        log_.push_back(parent != nullptr ? "achievements view" : "achievements no view");
    }
    void OnLevelStart(Level&) override { log_.push_back("achievements start"); }
    void OnUpdate(Level&, float) override { log_.push_back("achievements update"); }
    void OnTurn(Level&, TurnTracker&) override { log_.push_back("achievements turn"); }
    void OnLevelEnd(Level&) override { log_.push_back("achievements end"); }
    void OnFrameStart() override { log_.push_back("frame start"); }
    void OnChainCollected(const std::vector<Shape*>& chain) override
    {
        log_.push_back("achievements chain " + std::to_string(chain.size()));
    }
    void OnFishFeeding(Shape&) override { log_.push_back("achievements fish feeding"); }
    void OnFishNear(Shape&) override { log_.push_back("achievements fish near"); }
    void OnCaviar() override { log_.push_back("achievements caviar"); }

private:
    Log& log_;
};

// A script whose hint the test shows or hides.
class RecordingTutorial : public LevelTutorial {
public:
    explicit RecordingTutorial(Log& log) : log_(log) {}

    void CheckConditions(TurnTracker&) override { log_.push_back("tutorial check"); }
    bool IsHintShown() const override { return hint_shown; }
    bool HintDisablesGameActions() const override { return hint_blocks; }
    void AddHintTime(float) override { log_.push_back("tutorial hint time"); }
    void HideHint() override
    {
        hint_shown = false;
        log_.push_back("tutorial hide");
    }
    void MarkFinished() override
    {
        finished = true;
        log_.push_back("tutorial finished");
    }
    bool IsFinished() const override { return finished; }
    void OnEvent(const norv::String& name) override { log_.push_back("tutorial event " + text(name)); }
    void SetPaused(bool paused) override { log_.push_back(paused ? "tutorial paused" : "tutorial resumed"); }

    bool hint_shown = false;
    bool hint_blocks = false;
    bool finished = false;

private:
    Log& log_;
};

// The stand-in HUD, noting what it is told.
class RecordingHud : public LevelHudStandIn {
public:
    RecordingHud(Level& level, const LevelParameters& parameters, Log& log)
        : LevelHudStandIn(level, parameters.star_goal, parameters.level_energy != 0), log_(log)
    {
    }

    void OnScoreChanged(int score) override
    {
        LevelHudStandIn::OnScoreChanged(score);
        log_.push_back("hud score " + std::to_string(score));
    }
    void OnManaChanged(float mana) override
    {
        log_.push_back("hud mana " + text(mana));
        LevelHudStandIn::OnManaChanged(mana);
    }
    void ShowCombo(const norv::math::Vector2<float>& at, int combo) override
    {
        log_.push_back("hud combo " + std::to_string(combo) + " at " + text(at.x) + " " + text(at.y));
    }
    void ClearLog() override { log_.push_back("hud clear log"); }
    void ShowBonusText(const norv::math::Vector2<float>& at, const norv::WString& text) override
    {
        log_.push_back("hud bonus " + std::string(text.begin(), text.end()) + " at " + level_testing::text(at.x) +
                       " " + level_testing::text(at.y));
    }

private:
    Log& log_;
};

// Every partner of a level, recording into one log.
class Partners {
public:
    LevelServices Services()
    {
        LevelServices services;
        services.make_hud = [this](Level& level, norv::lib3d::node::Node*, const LevelParameters& parameters) {
            log.push_back("hud made");
            auto made = std::make_unique<RecordingHud>(level, parameters, log);
            hud = made.get();
            return made;
        };
        services.load_tutorial = [this](Level&, const norv::String& name, norv::lib3d::node::Node*) {
            log.push_back("tutorial load " + text(name));
            if (!with_tutorial)
                return std::unique_ptr<LevelTutorial>();
            auto made = std::make_unique<RecordingTutorial>(log);
            tutorial = made.get();
            return std::unique_ptr<LevelTutorial>(std::move(made));
        };
        services.achievements = std::make_shared<RecordingAchievements>(log);
        services.show_result = [this](int score, bool won) {
            log.push_back(std::string("show result ") + std::to_string(score) + (won ? " won" : " lost"));
        };
        services.play_effect = [this](int effect) { effects.push_back(effect); };
        services.events = &events;
        return services;
    }

    // The log's lines that start with prefix, in order.
    Log Lines(const std::string& prefix) const
    {
        Log lines;
        for (const std::string& line : log) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    Log log;
    std::vector<int> effects;
    // The tutorial scripts are made only when set.
    bool with_tutorial = false;
    RecordingHud* hud = nullptr;
    RecordingTutorial* tutorial = nullptr;
    RecordingEvents events{log};
};

// A mouse over the field: points are field pixels (y up) in a window the
// size of the field, as a level sees the pointer without an application.
class FieldMouse : public norv::input::hard::Hardware {
public:
    FieldMouse() { norv::input::hard::HardwareManager::add_hardware(this); }
    ~FieldMouse() override { norv::input::hard::HardwareManager::remove_hardware(this); }
    FieldMouse(const FieldMouse&) = delete;
    FieldMouse& operator=(const FieldMouse&) = delete;

    norv::String get_name() const override { return "Mouse"; }
    norv::Atom get_type_atom() const override { return norv::input::hard::mouse_kind; }
    double get_value(const norv::String& control) const override
    {
        return control == "Axis_X" ? x_ : control == "Axis_Y" ? y_ : 0.0;
    }
    int get_control_kind(const norv::String& control) const override
    {
        return control == "Left Button" ? 1 : control == "Axis_X" || control == "Axis_Y" ? 2 : 0;
    }

    // Queued, as the window's mouse reports it; the test dispatches.
    void Move(float x, float y)
    {
        const Sizes& sizes = Sizes::Instance();
        x_ = x / sizes.GetGameFieldWidth() * 2.0 - 1.0;
        y_ = 1.0 - y / sizes.GetGameFieldHeight() * 2.0;
        Push("Axis_X", true, false);
        Push("Axis_Y", true, false);
    }
    void Press() { Push("Left Button", true, false); }
    void Release(bool handled = false) { Push("Left Button", false, handled); }
    // A move there, a press and a release, delivered.
    void Click(float x, float y)
    {
        Move(x, y);
        Press();
        Release();
        norv::input::Manager::dispatch_events();
    }

private:
    void Push(const char* control, bool active, bool handled)
    {
        norv::input::Event event("Mouse", control, active, active ? 1.0 : 0.0);
        event.handled = handled;
        norv::input::Manager::push_event(event);
    }

    double x_ = 0;
    double y_ = 0;
};

// One editor item at a field point (x, y up) of a level whose editor frame
// is the field itself.
struct Item {
    std::string name;
    std::string asset;
    float x;
    float y;
};

// A level file: shapes at field points, cannons shooting from a small box to
// a small box, and the level-wide properties given.
struct LevelFile {
    std::vector<Item> shapes;
    // Cannon name, weight, from (x, y), to (x, y).
    struct Cannon {
        std::string name;
        float weight;
        float from_x, from_y, to_x, to_y;
    };
    std::vector<Cannon> cannons;
    std::vector<std::pair<std::string, std::string>> properties;

    std::string Xml() const
    {
        const Sizes& sizes = Sizes::Instance();
        const float height = sizes.GetGameFieldHeight();
        const auto item = [height](const std::string& name, const std::string& asset, float x, float y, float w,
                                   float h, const std::string& extra) {
            return "<Item Name=\"" + name + "\"><Position><X>" + text(x) + "</X><Y>" + text(height - y) +
                   "</Y></Position><Width>" + text(w) + "</Width><Height>" + text(h) + "</Height><asset_name>" +
                   asset + "</asset_name>" + extra + "</Item>";
        };
        std::string xml = "<Level><Layers><Layer Name=\"Boundaries\"><Items>" +
                          item("BoundariesRectangle", "frame", 0, height, sizes.GetGameFieldWidth(), height, "") +
                          "</Items></Layer><Layer Name=\"Shapes\"><Items>";
        for (const Item& shape : shapes)
            xml += item(shape.name, shape.asset, shape.x, shape.y, 10, 10, "");
        xml += "</Items></Layer><Layer Name=\"Cannons\"><Items>" +
               item("DefaultDestination", "target", 470, 330, 20, 20, "");
        for (std::size_t index = 0; index < cannons.size(); ++index) {
            const Cannon& cannon = cannons[index];
            // A name without "Cannon" in it, or it would be one.
            const std::string target = "Aim" + std::to_string(index);
            xml += item(cannon.name, "cannon", cannon.from_x, cannon.from_y, 0, 0,
                        "<CustomProperties><Property Name=\"weight\">" + text(cannon.weight) +
                            "</Property><Property Name=\"destination\">" + target +
                            "</Property></CustomProperties>");
            xml += item(target, "target", cannon.to_x, cannon.to_y, 0, 0, "");
        }
        xml += "</Items></Layer></Layers><CustomProperties>";
        for (const auto& [name, value] : properties)
            xml += "<Property Name=\"" + name + "\">" + value + "</Property>";
        return xml + "</CustomProperties></Level>";
    }
};

// A plain monster of the colour at a field point.
inline Item Monster(float x, float y, int colour = 0, const char* name = "Monster")
{
    return {name, "data/monsters/m/Normal/" + std::to_string(colour), x, y};
}

inline Item Starred(float x, float y, int colour = 0)
{
    return {"Starred", "data/monsters/m/Starred/" + std::to_string(colour), x, y};
}

class LevelFixture : public playfield_testing::PlayfieldFixture {
protected:
    explicit LevelFixture(const char* folder = QUOBBLE_PLAYFIELD) : PlayfieldFixture(folder)
    {
        Write("data/levels/levels.list", R"(<Levels>
  <Level Number="1" FileName="test" Free="true"/>
  <Level Number="2" FileName="test"/>
  <Zen Number="1" FileName="test" Free="true"/>
</Levels>)");
        Write("data/achievements/achievements.xml", "<Achievements/>");
        PlayerManager::Reset();
        CheatManager::Reset();
        Balance::Reset();
    }
    ~LevelFixture() override
    {
        level_.reset();
        CurrentLevelProfile = nullptr;
        CheatManager::Reset();
        PlayerManager::Reset();
        Balance::Reset();
    }

    static Player& CurrentPlayer() { return PlayerManager::Instance().GetCurrentPlayer(); }

    // Writes the level file and loads it as level number of mode, the
    // current player's entry being the chosen one.
    Level& Load(const LevelFile& file, int number = 1, int mode = LevelProfile::Standard)
    {
        // One level at a time, as the game screen has them.
        level_.reset();
        Write("data/levels/test.xml", file.Xml());
        CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(number, mode);
        level_ = Level::Load(partners_.Services());
        return *level_;
    }
    // On the fixture's field unless another scene is given.
    Level& Start(const LevelFile& file, int number = 1, int mode = LevelProfile::Standard,
                 norv::lib3d::node::Node* scene = nullptr)
    {
        Load(file, number, mode);
        level_->Start(scene != nullptr ? scene : field());
        return *level_;
    }
    // Another copy of the game scene: an ended level's sequence takes the
    // labels of its own with it.
    norv::lib3d::node::Node* NewField()
    {
        return norv::lib3d::node::create_from_resource(norv::Atom("field"), &root(),
                                                       norv::FilesystemString("data/game/field.scene", true));
    }
    // Input first, then the level's frame, as the game screen runs them.
    void Frame(float dt = 1.0f / 64, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            norv::input::Manager::dispatch_events();
            level_->Update(dt);
        }
    }
    Shape* ShapeAt(int index) const
    {
        auto shape = level_->GetShapes().begin();
        std::advance(shape, index);
        return *shape;
    }
    Log& log() { return partners_.log; }

    norv::testing_support::TempFolder data_home_folder_;
    norv::testing_support::ScopedVariable data_home_{"XDG_DATA_HOME", data_home_folder_.path()};
    norv::input::Manager::Creator input_;
    FieldMouse mouse_;
    Partners partners_;
    std::unique_ptr<Level> level_;
};

// Properties of a still field: no gravity, no spawning, energy as given.
inline std::vector<std::pair<std::string, std::string>> StillField(int energy = 100)
{
    return {{"maxShapeCount", "0"}, {"gravity", "0"}, {"levelEnergy", std::to_string(energy)}};
}

} // namespace level_testing
