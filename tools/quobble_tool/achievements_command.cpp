// The current player's achievements as the game loads them: each one's
// index, name and mark, or the unlocks an events file plays through a
// stand-in level.

#include "achievements_command.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "achievement_events.h"
#include "background_reading.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "norv/lib3d/application/node_types.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/achievements/player_achievements.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/shape.h"
#include "quobble/play/underwater_level.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/tutorial/stand_alone_level_services.h"

namespace quobble_tool {

namespace {

const char where[] = "quobble_tool::achievements_command";

// Never returns, so the command goes on past its argument check only with a valid pair of
// arguments.
[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: achievements [--events FILE]");
}

std::string text(const norv::String& value)
{
    return {value.begin(), value.end()};
}

void list(const AchievementCollection& achievements)
{
    // Prints the index from the achievement's own description rather than the loop's position.
    for (int i = 0; i < achievements.GetCount(); ++i) {
        const AchievementBase& achievement = *achievements.GetAt(i);
        std::printf("achievement %d %s %d\n", achievement.GetDescription().index, text(achievement.GetName()).c_str(),
                    achievement.IsAchieved() ? 1 : 0);
    }
}

// The level's achievements without popups: the stand-in level has no scene
// to show them in.
class NoPopups : public PlayerAchievements {
public:
    // Drops the node it is given and hands the base class a null parent, whatever scene the level
    // offers.
    void SetViewParent(norv::lib3d::node::Node*) override { PlayerAchievements::SetViewParent(nullptr); }
};

// The layers and labels a level asks its scene for, and nothing else.
class StandInScene {
public:
    StandInScene()
    {
        // The level looks these nodes up by name, so the spelling has to match what it asks for.
        for (const char* name :
             {"LinksLayer", "CharactersLayer", "BubblesLayer", "FrozenLayer", "WinLabel", "LoseLabel", "BonusLabel"})
            new norv::lib3d::node::Node(norv::Atom(name), &root_);
    }
    norv::lib3d::node::Node* GetRoot() { return &root_; }

private:
    norv::lib3d::node::RootNode root_{"root"};
};

// Plays events in file order against the current player. Each start replaces the level, while the
// player stays the same throughout the run, so progress carries over from one level to the next.
// Between events the run keeps the level, its scene and profile, and the monsters that fish have
// seen.
class EventsRun {
public:
    EventsRun()
    {
        // The codes listen to the keyboard from the players' making on.
        PlayerManager::Instance();
        // The handler belongs to the GameEvents singleton and not to this object, which is why the
        // destructor has to take it out again.
        GameEvents::Get().achievement_unlocked = [](const std::string& name) {
            std::printf("unlock %s\n", name.c_str());
        };
    }
    ~EventsRun()
    {
        // The handler goes first, so nothing the teardown sets off can print an unlock. The level
        // then goes while the players still exist.
        GameEvents::Get().achievement_unlocked = nullptr;
        level_.reset();
        // Nothing is saved.
        PlayerManager::Reset();
        CheatManager::Reset();
    }
    // A copy's destructor would clear the shared handler and reset the managers while the first
    // run still needs them.
    EventsRun(const EventsRun&) = delete;
    EventsRun& operator=(const EventsRun&) = delete;

    void Play(const AchievementEvent& event)
    {
        using Verb = AchievementEvent::Verb;
        // Cheats and starts are handled before the level check, because neither needs a level: a
        // cheat may come ahead of the first start.
        if (event.verb == Verb::Cheat) {
            Type("vruzo" + event.name);
            return;
        }
        if (event.verb == Verb::Start) {
            Start(event);
            return;
        }
        if (level_ == nullptr)
            throw norv::Gluck(where, norv::String(("line " + std::to_string(event.line) + ": \"" + event.text +
                                                   "\" comes before the first start")
                                                      .c_str()));
        Level& level = *level_;
        // Fetched anew for each event, since a turn event ends the current turn and later removals
        // and bombs must go into the record that is current then.
        TurnRecord& record = level.GetTurns().GetCurrent();
        switch (event.verb) {
        case Verb::Frame:
            level.Update(event.dt);
            break;
        case Verb::Star:
            Collect(event.colour);
            break;
        case Verb::FishReach:
            level.GetAchievements().OnFishFeeding(Make(1, 0, 0));
            break;
        case Verb::FishNear:
            // Queued so that a later star event collects this same shape, letting the achievements
            // connect the monster a fish was near with the one collected.
            near_.push_back(&Make(1, 0, 0));
            level.GetAchievements().OnFishNear(*near_.back());
            break;
        case Verb::Chain:
            Chain(event.shapes, event.stars);
            break;
        case Verb::Death:
            Die(event);
            break;
        case Verb::Field:
            // The count replaces the field instead of adding to it: "field 5" followed by "field
            // 2" leaves 2 shapes.
            level.GetShapes().clear();
            for (int i = 0; i < event.shapes; ++i)
                level.AddShape(&Make(1, 0, 0), "file");
            break;
        case Verb::Remove:
            // Only the record changes; no shape leaves the field.
            record.removed_shapes.push_back({event.kind, event.colour, {}, event.frozen, event.bubble});
            break;
        case Verb::Bomb:
            record.bombs_exploded += 1;
            break;
        case Verb::Turn:
            if (event.score)
                level.GetScoreValue().Set(*event.score);
            // The file gives the mana wanted, but AddMana takes a difference: with the level at
            // 80, mana=50 passes -30.
            if (event.mana)
                level.AddMana(*event.mana - level.GetMana());
            // Comes last, so that the score and mana set above belong to the turn being ended.
            level.GetTurns().EndTurn();
            break;
        case Verb::End:
            // The level is kept after its end, so further events still reach it until the next
            // start replaces it.
            level.GameOver(LevelEvents::EndCause::Mana);
            break;
        default:
            break;
        }
    }

private:
    void Start(const AchievementEvent& event)
    {
        // These pointers lead to shapes in the old level's world, so they are dropped before that
        // level is destroyed. The level in turn goes before the scene it was started on.
        near_.clear();
        level_.reset();
        // An ended level's sequence takes its labels with it.
        scene_ = std::make_unique<StandInScene>();
        // Starts from the services of a level that stands alone and replaces two: effects do
        // nothing, and each level gets its own NoPopups.
        LevelServices services = StandAloneLevelServices();
        services.play_effect = [](int) {};
        services.achievements = std::make_shared<NoPopups>();
        // Only the underwater type has a class of its own; day and night differ just in the
        // background number set below.
        level_ = event.type == LevelParameters::UnderwaterBackground ? std::make_unique<UnderwaterLevel>(services)
                                                                     : std::make_unique<Level>(services);
        LevelParameters& parameters = level_->GetParameters();
        parameters.background = event.type;
        parameters.achievements_disabled = event.disabled;
        *parameters.water_level = event.water;
        parameters.star_goal = event.goal;
        parameters.level_energy = event.energy;
        parameters.field_rectangle = {0, 0, Sizes::Instance().GetGameFieldWidth(), 640};
        // Nothing spawns, no fish comes, no bomb is made.
        parameters.maximum_shape_count = 0;
        parameters.fish_interval = -1;
        parameters.lightning_disabled = true;
        parameters.gravity = 0;
        // The parameters are complete before this call, and the profile and the start come after
        // it.
        level_->ApplyParameters();

        LevelManager& levels = PlayerManager::Instance().GetCurrentPlayer().GetLevels();
        // Copies the player's profile into the member, so the changes below do not touch the
        // player's own.
        profile_ = levels.HasLevel(event.number, event.mode) ? levels.GetLevelProfile(event.number, event.mode)
                                                              : LevelProfile{};
        // A level the player does not have gets the event's number and mode and a fixed file name.
        // A file= word overrides the name in either case.
        if (!levels.HasLevel(event.number, event.mode)) {
            profile_.number = event.number;
            profile_.mode = event.mode;
            profile_.file_name = "level";
        }
        if (event.file)
            profile_.file_name = norv::String(event.file->c_str());
        // The level gets a pointer to the member, so profile_ must outlive level_; the order of
        // the declarations below sees to that.
        level_->SetProfile(&profile_);
        level_->Start(scene_->GetRoot());
        // The frames run the clock and the achievements, never the idle
        // test: a stand-in level has no chain to find.
        level_->SetRunning(false);
    }

    // A shape of that kind (the shape kinds' numbers) in the level's world,
    // at height y.
    Shape& Make(int kind, int colour, float y)
    {
        const std::string number = std::to_string(colour);
        // Colour picks the asset for kinds 0, 1 and 5 and is ignored for the others: kind 1 with
        // colour 3 gives "data/monsters/m/Starred/3". Any number not tested falls to the last
        // asset; callers pass only 6 there.
        const std::string asset = kind == 0   ? "data/monsters/m/Normal/" + number
                                  : kind == 1 ? "data/monsters/m/Starred/" + number
                                  : kind == 4 ? "data/monsters/m/Rock/0/rock"
                                  : kind == 5 ? "data/monsters/m/LightningPowerup/" + number
                                              : "data/monsters/m/LifePowerup/0";
        const LevelLoader::ShapeRecord record{norv::String(asset.c_str()), norv::Atom("Stand-in"), 0, y};
        Shape* const shape = Shape::Create(record, &level_->GetWorld());
        // A null result ends the run here, so callers can use the reference without a test.
        if (shape == nullptr)
            throw norv::Gluck(where, norv::String(("No shape of kind " + std::to_string(kind) + " and colour " +
                                                   number)
                                                      .c_str()));
        return *shape;
    }

    // The oldest monster a fish saw and no star took yet, else a new one.
    void Collect(int colour)
    {
        Shape* monster = nullptr;
        if (!near_.empty()) {
            // A queued monster keeps the colour 0 it was made with; the event's colour counts only
            // when a new one is made.
            monster = near_.front();
            near_.pop_front();
        } else {
            monster = &Make(1, colour, 0);
        }
        // The achievements are told last, after the turn and the display have taken the monster
        // in.
        level_->GetTurns().AddCollectedMonster(*monster);
        level_->GetHud()->OnMonsterCollected(*monster);
        level_->GetAchievements().OnStarredCollected(*monster);
    }

    void Chain(int shapes, int stars)
    {
        std::vector<Shape*> chain;
        // The starred shapes come first: shapes=5 stars=2 makes the kinds 1, 1, 0, 0, 0. The
        // parser keeps stars from exceeding shapes.
        for (int i = 0; i < shapes; ++i)
            chain.push_back(&Make(i < stars ? 1 : 0, 0, 0));
        // The underwater level's own step comes before the level's.
        if (level_->GetParameters().background == LevelParameters::UnderwaterBackground &&
            chain.size() >= UnderwaterLevel::CaviarChainLength)
            level_->GetAchievements().OnCaviar();
        level_->GetAchievements().OnChainCollected(chain);
    }

    void Die(const AchievementEvent& event)
    {
        Shape& shape = Make(event.kind, 0, event.y);
        LinksManager& links = level_->GetLinks();
        // Linked before the achievements hear of the death, so they can still find the shape's
        // neighbours. Each link leads to a new plain monster at the same height.
        for (int i = 0; i < event.links; ++i)
            links.Link(&shape, &Make(0, 0, event.y));
        LevelAchievements& achievements = level_->GetAchievements();
        // An uncollected starred monster is reported twice, as lost here and as a monster's death
        // below. A rock is reported only as a rock.
        if (event.kind == 1 && !event.collected)
            achievements.OnStarredLost(shape);
        if (event.kind == 4)
            achievements.OnRockDeath(shape);
        else
            achievements.OnMonsterDeath(shape);
        // The links manager lives on with the level, so the dead shape's links are taken out once
        // the reports are done.
        links.RemoveShape(&shape);
    }

    static void Type(const std::string& typed)
    {
        for (const char c : typed) {
            // The cast through unsigned char keeps a byte above 127 from turning negative and
            // widening to a wrong unit.
            const char16_t unit = static_cast<unsigned char>(c);
            norv::input::Manager::push_event(norv::input::Event("Keyboard", norv::WString(&unit, &unit + 1), 0.0));
        }
        // Dispatched at once, so the typed code has been handled before the next event plays.
        norv::input::Manager::dispatch_events();
    }

    // Members are made from top to bottom before the constructor's body runs, so input exists when
    // the players are made. They go in reverse, the level ahead of its profile, the scene and the
    // engine's parts.
    BackgroundReading reading_;
    norv::animate::Soul::Creator souls_;
    norv::lib3d::NodeTypes node_types_;
    norv::lib3d::node::TextLibrary text_library_;
    norv::lib3d::hard::Manager::Creator devices_;
    norv::input::Manager::Creator input_;
    std::unique_ptr<StandInScene> scene_;
    LevelProfile profile_;
    std::unique_ptr<Level> level_;
    // Does not own the shapes; oldest first, as Collect takes from the front.
    std::deque<Shape*> near_;
};

} // namespace

int achievements_command(const Arguments& arguments)
{
    // The plain listing needs the player's data alone, so no EventsRun is made for it.
    if (arguments.empty()) {
        list(AchievementCollection::Of(PlayerManager::Instance().GetCurrentPlayer()));
        // Nothing is saved.
        PlayerManager::Reset();
        return 0;
    }
    if (arguments.size() != 2 || arguments[0] != "--events")
        usage();
    // The unlocks are standard output's alone.
    norv::logs::write_to_standard_error();
    // The whole file is read before the run begins, so a line that does not parse stops the
    // command before any unlock is printed.
    const std::vector<AchievementEvent> events = read_achievement_events(arguments[1]);
    EventsRun run;
    for (const AchievementEvent& event : events)
        run.Play(event);
    return 0;
}

} // namespace quobble_tool
