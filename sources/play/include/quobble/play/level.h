#pragma once
// The running playfield of one level: the physics world with every shape,
// the cannons, the links, the turns, the score and the mana. It turns a
// release of the left button into a collected chain, runs the frame, closes
// every turn and ends the level won or lost. While it exists it is the
// current level.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "norv/input/listener.h"
#include "norv/lib3d/node/node.h"
#include "physics/world.h"
#include "quobble/play/bound_value.h"
#include "quobble/play/cannon.h"
#include "quobble/play/cannon_set.h"
#include "quobble/play/decorations.h"
#include "quobble/play/field_snapshot.h"
#include "quobble/play/level_loader.h"
#include "quobble/play/level_parameters.h"
#include "quobble/play/level_services.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/turn_tracker.h"
#include "quobble/profiles/level_profile.h"

class Fish;
class Shape;

namespace norv::lib3d::material {
class TextureHandle;
}

class Level : public norv::input::Listener {
public:
    // Seconds without a spawn or a turn end before the level looks for a
    // chain to collect, and before it hints at one.
    static constexpr float IdleLossTime = 3.5f;
    static constexpr float IdleHintTime = 5.0f;
    static constexpr int BombScoreStep = 2500;
    // The mana's top, and the zone below it where a tap costs less.
    static constexpr float FullMana = 100;
    static constexpr float RedZoneMana = 15;

    // Registers the level as the current one, loads "data/main.world" and
    // connects the mana cheat.
    explicit Level(LevelServices services);
    // Drops the animations without their finish, clears the current level
    // when it is still this one.
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The current level, or null.
    static Level* Current();

    // The level of CurrentLevelProfile, from "data/levels/" + its file name
    // + ".xml". The loader's errors pass through.
    static std::unique_ptr<Level> Load(LevelServices services);
    // Shapes, cannons, decorations and parameters from the loader.
    static std::unique_ptr<Level> Create(const LevelLoader& loader, LevelServices services);
    // Next fish turn, the world's gravity, mana 0.
    void ApplyParameters();

    // norv::input::Listener: a release of the left button on the field. The
    // mouse axes span the game definition's window, with the field offset as
    // Sizes gives it; without an application (tools, tests) they span the
    // game field itself.
    void on_event(norv::input::Event& event) override;
    virtual void SpawnFromCannons();
    virtual void TapFish(float x, float y);
    // Throws norv::Gluck when the scene lacks a layer or a label the level
    // needs, before anything is started.
    virtual void Start(norv::lib3d::node::Node* root);
    virtual void Update(float dt);
    // Collects a chain; picked is null for lightning and the win's clean-up.
    virtual void CollectChain(const std::vector<Shape*>& chain, Shape* picked);
    // The end of a turn.
    virtual void OnMoveEnd(TurnTracker& turns);

    // Bombs and lightning.
    // The live plain monster in a chain long enough to collect that lies
    // nearest the turn's press position becomes a bomb; the next bomb score grows
    // either way.
    void MakeBomb(TurnTracker& turns);
    // Whether a bomb's lightning is in the animation player.
    bool IsLightningRunning() const;
    // Whether the game screen holds a pause.
    bool IsPaused() const { return services_.is_paused && services_.is_paused(); }
    // The star goal is set and the monsters bar has reached it.
    bool IsStarGoalReached() const;
    // Input and spawning stop while the level is not running.
    void SetRunning(bool running) { running_ = running; }

    // The field point of a tap, in field pixels, y up.
    void Tap(float x, float y);
    int ScoreChain(const std::vector<Shape*>& chain) const;
    std::vector<Shape*> StarredMembers(const std::vector<Shape*>& chain) const;
    void BearMonster(Shape* picked, const std::vector<Shape*>& chain);
    void AddMana(float delta);
    void SpendTapMana();
    void OnManaDanger();
    void OnManaNotDanger();
    // End the level; ignored once finished.
    void GameOver(LevelEvents::EndCause cause);
    void Finish(LevelEvents::EndCause cause);
    // Run by the end sequence when it has played: records the score when
    // won or in Zen, then the game screen shows the result.
    void ReportResult();
    // A shape joins the list (and the watcher hears where it came from).
    void AddShape(Shape* shape, const norv::String& from);
    void PlayEffect(int effect);
    // The score grows and the HUD is told.
    void AddScore(int points);

    // Whether the current player has endless mana.
    static bool HasEndlessMana();
    bool HasMana() const { return parameters_.level_energy > 0; }

    int GetScore() const { return score_.Get(); }
    float GetMana() const { return mana_.Get(); }
    BoundValue<int>& GetScoreValue() { return score_; }
    BoundValue<float>& GetManaValue() { return mana_; }
    LevelParameters& GetParameters() { return parameters_; }
    const LevelParameters& GetParameters() const { return parameters_; }
    std::list<Shape*>& GetShapes() { return shapes_; }
    const std::list<Shape*>& GetShapes() const { return shapes_; }
    TurnTracker& GetTurns() { return turns_; }
    LinksManager& GetLinks() { return *links_; }
    Decorations& GetDecorations() { return *decorations_; }
    physics::World& GetWorld() { return *world_; }
    CannonSet* GetCannons() const { return cannons_.get(); }
    LevelHud* GetHud() const { return hud_.get(); }
    LevelTutorial* GetTutorial() const { return tutorial_.get(); }
    LevelAchievements& GetAchievements() { return *services_.achievements; }
    LevelEvents& GetEvents() { return *events_; }
    LevelServices& GetServices() { return services_; }
    const LevelProfile* GetProfile() const { return profile_; }
    void SetProfile(const LevelProfile* profile) { profile_ = profile; }
    norv::lib3d::node::Node* GetRoot() const { return root_; }
    bool IsRunning() const { return running_; }
    bool IsFinished() const { return finished_; }
    bool IsLost() const { return lost_; }
    float GetLevelTime() const { return level_time_; }
    float GetIdleTime() const { return idle_time_; }
    int GetNextFishTurn() const { return next_fish_turn_; }
    int GetNextBombScore() const { return next_bomb_score_; }
    // Field pixels, y up; -50 until the water rises.
    float GetWaterLevel() const { return *parameters_.water_level; }
    // In the order they came.
    const std::vector<std::unique_ptr<Fish>>& GetFishes() const { return fishes_; }

protected:
    // A shot of the cannon set into the root, or null; the idle time starts
    // again either way.
    Shape* Shoot();
    // The shot joins the list under its cannon's name.
    void AddShot(Shape* shot);
    // The frame's steps.
    void CheckIdle(float dt);
    void MakeLinks();
    // Each shape's OnLinksChanged, once for each chain among them.
    void RegroupChains(const std::vector<Shape*>& shapes);
    FieldSnapshot::Marks FieldMarks() const;
    // Whether the field still matches the snapshot under the level's own
    // links manager, places included or not.
    bool Unchanged(const FieldSnapshot& snapshot, bool places) const;
    void DeleteDyingShapes();

private:
    void End(bool won, LevelEvents::EndCause cause);
    // Tells the HUD and the watcher when the value changes.
    void SetMana(float mana);
    void CheckScene(norv::lib3d::node::Node* root) const;
    // Under the root, with the water's parameters; the watcher hears of each
    // sprite placed.
    void AttachDecorations(norv::lib3d::node::Node* root);
    void ShowHints();
    // The turn end's fish, when its turn has come.
    void MakeFish(int finished_turns);
    void UpdateFishes(float dt);

    float idle_time_ = 0;
    // Keeps the fish's picture loaded while the level lives.
    std::unique_ptr<norv::lib3d::material::TextureHandle> fish_atlas_;
    std::vector<std::unique_ptr<Fish>> fishes_;
    int next_fish_turn_ = -1;
    const LevelProfile* profile_ = nullptr;
    LevelParameters parameters_;
    LevelServices services_;
    LevelEvents* events_;
    std::unique_ptr<LevelHud> hud_;
    int cheat_connection_ = -1;
    BoundValue<int> score_;
    BoundValue<float> mana_;
    std::list<Shape*> shapes_;
    std::uint64_t shapes_added_ = 0;
    // The field after the last link pass and the last regrouping of every
    // chain.
    FieldSnapshot linked_;
    FieldSnapshot grouped_;
    std::vector<std::unique_ptr<Cannon>> cannon_records_;
    std::unique_ptr<CannonSet> cannons_;
    std::unique_ptr<LinksManager> links_;
    std::unique_ptr<physics::World> world_;
    norv::lib3d::node::Node* root_ = nullptr;
    TurnTracker turns_;
    std::unique_ptr<Decorations> decorations_ = std::make_unique<Decorations>();
    std::unique_ptr<LevelTutorial> tutorial_;
    bool running_ = false;
    bool finished_ = false;
    bool lost_ = false;
    int next_bomb_score_ = BombScoreStep;
    float level_time_ = 0;
};
