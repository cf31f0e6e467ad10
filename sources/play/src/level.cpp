#include "quobble/play/level.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "norv/core/gluck.h"
#include "norv/lib3d/material/texture_handle.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/instance_registry.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/fish.h"
#include "quobble/play/level_hud_stand_in.h"
#include "quobble/play/link.h"
#include "quobble/play/near_pairs.h"
#include "quobble/play/shape.h"
#include "quobble/play/underwater_level.h"
#include "quobble/profiles/player_manager.h"

namespace {

// The layers the shapes and links draw in: the root or its direct children.
const char* const layer_names[] = {"LinksLayer", "CharactersLayer", "BubblesLayer", "FrozenLayer"};
// The end sequences' labels, anywhere below the root.
const char* const label_names[] = {"WinLabel", "LoseLabel", "BonusLabel"};

// A player this rich never runs out of mana.
constexpr int endless_mana_points = 100000;

// Fills what the caller left out: the stand-in HUD, no tutorial, inactive
// achievements, nobody to show the result or sound the effects, and a
// watcher that hears nothing.
LevelServices complete(LevelServices services)
{
    if (!services.make_hud)
        services.make_hud = LevelHudStandIn::Make;
    if (services.achievements == nullptr)
        services.achievements = std::make_shared<LevelAchievements>();
    return services;
}

LevelEvents& silent_events()
{
    static LevelEvents events;
    return events;
}

} // namespace

Level::Level(LevelServices services)
    : fish_atlas_(std::make_unique<norv::lib3d::material::TextureHandle>(
          norv::FilesystemString("data/shapes/fish.atlas", true), 0)),
      services_(complete(std::move(services))),
      events_(services_.events != nullptr ? services_.events : &silent_events()),
      links_(std::make_unique<LinksManager>()),
      world_(physics::World::CreateFromResource(norv::FilesystemString("data/main.world", true))),
      turns_(this)
{
    cheat_connection_ = CheatManager::Instance().GetManaCode().GetCallbacks().connect([this] { AddMana(FullMana); });
    // Last, so a failed construction leaves no current level behind.
    InstanceRegistry::Slot(InstanceRegistry::TypeId<Level>()) = this;
}

Level::~Level()
{
    // An end sequence or a bolt finishing now would reach a level half gone.
    if (AnimationPlayer::Exists())
        AnimationPlayer::Instance().Clear();
    services_.achievements->SetViewParent(nullptr);
    if (CheatManager::Exists())
        CheatManager::Instance().GetManaCode().GetCallbacks().disconnect(cheat_connection_);
    void*& current = InstanceRegistry::Slot(InstanceRegistry::TypeId<Level>());
    if (current == this)
        current = nullptr;
    // The members go in the order the level needs: the tutorial, the turns,
    // the world with every shape, the links, the cannons, the list, the
    // values, the HUD.
}

Level* Level::Current()
{
    return static_cast<Level*>(InstanceRegistry::Slot(InstanceRegistry::TypeId<Level>()));
}

std::unique_ptr<Level> Level::Load(LevelServices services)
{
    LevelProfile* const profile = CurrentLevelProfile;
    if (profile == nullptr)
        throw norv::Gluck("Level::Load", "No level is chosen");
    const LevelLoader loader(norv::FilesystemString("data/levels/" + profile->file_name + ".xml", true));
    std::unique_ptr<Level> level = Create(loader, std::move(services));
    level->SetProfile(profile);
    return level;
}

std::unique_ptr<Level> Level::Create(const LevelLoader& loader, LevelServices services)
{
    std::unique_ptr<Level> level = loader.GetParameters().background == LevelParameters::UnderwaterBackground
                                       ? std::make_unique<UnderwaterLevel>(std::move(services))
                                       : std::make_unique<Level>(std::move(services));
    level->decorations_ = std::make_unique<Decorations>(loader.GetDecorationList());
    // The water level stays shared with the loader's decorations.
    level->parameters_ = loader.GetParameters();
    for (const LevelLoader::ShapeRecord& record : loader.GetShapes()) {
        if (Shape* shape = Shape::Create(record, level->world_.get()))
            level->AddShape(shape, "file");
    }
    for (const LevelLoader::CannonRecord& record : loader.GetCannons())
        level->cannon_records_.push_back(std::make_unique<Cannon>(record, level->world_.get(), &level->parameters_));
    level->ApplyParameters();
    return level;
}

void Level::ApplyParameters()
{
    // The first fish comes at the first turn end; a negative interval keeps
    // them away.
    next_fish_turn_ = parameters_.fish_interval > 0 ? 0 : static_cast<int>(parameters_.fish_interval);
    if (parameters_.gravity_point_strength != 0) {
        world_->SetGravityPoint(true, parameters_.gravity_point, parameters_.gravity_point_strength);
        world_->SetGravity({0, 0});
    } else {
        world_->SetGravityPoint(false, parameters_.gravity_point, parameters_.gravity);
        world_->SetGravity({0, -parameters_.gravity});
    }
    SetMana(0);
}

void Level::CheckScene(norv::lib3d::node::Node* root) const
{
    const auto check = [root](const char* name, bool anywhere) {
        if (root == nullptr || root->find_node(norv::Atom(name), anywhere) == nullptr)
            throw norv::Gluck("Level::Start", norv::String("Node \"") + name + "\" not found");
    };
    for (const char* name : layer_names)
        check(name, false);
    for (const char* name : label_names)
        check(name, true);
}

void Level::Start(norv::lib3d::node::Node* root)
{
    CheckScene(root);
    root_ = root;
    hud_.reset();
    hud_ = services_.make_hud(*this, root, parameters_);
    score_.Bind([this](int score) { hud_->OnScoreChanged(score); });
    // A level without energy, or with less, has no mana and no bar for it.
    if (HasMana())
        mana_.Bind([this](float mana) { hud_->OnManaChanged(mana); });

    // Binding may make pictures, never bodies; a copy keeps the walk safe.
    const std::vector<physics::Node*> nodes = world_->GetNodes();
    for (physics::Node* node : nodes)
        node->SetRootNode(root);

    cannons_ = std::make_unique<CannonSet>(std::move(cannon_records_));
    cannon_records_.clear();
    AttachDecorations(root);

    if (services_.load_tutorial && profile_ != nullptr)
        tutorial_ = services_.load_tutorial(*this, profile_->file_name, root);
    if (tutorial_ != nullptr)
        tutorial_->CheckConditions(turns_);
    hud_->ClearLog();
    links_->Start(world_.get(), root);
    services_.achievements->SetViewParent(root);
    services_.achievements->OnLevelStart(*this);

    // Whatever the file says, the mana stays within its bar.
    const float energy = std::clamp(static_cast<float>(parameters_.level_energy), 0.0f, FullMana);
    SetMana(HasEndlessMana() ? FullMana : energy);
    running_ = true;
    level_time_ = 0;
    // The pictures are new and show no chain yet.
    grouped_.Clear();
}

void Level::Update(float dt)
{
    services_.achievements->OnFrameStart();
    UpdateFishes(dt);
    level_time_ += dt;
    world_->Step(dt);
    decorations_->Update(dt);
    if (tutorial_ != nullptr && tutorial_->IsHintShown())
        tutorial_->AddHintTime(dt);
    if (running_) {
        cannons_->CoolBy(dt);
        if (static_cast<int>(shapes_.size()) < parameters_.maximum_shape_count)
            SpawnFromCannons();
        CheckIdle(dt);
    }
    DeleteDyingShapes();
    links_->Update();
    MakeLinks();
    if (!finished_)
        services_.achievements->OnUpdate(*this, dt);
    AnimationPlayer::Instance().Update(dt);
}

void Level::AttachDecorations(norv::lib3d::node::Node* root)
{
    decorations_->Attach(root);
    if (Water* water = decorations_->GetWater())
        water->SetParameters(parameters_.water_rise, parameters_.water_up_time, parameters_.water_down_time,
                             parameters_.water_up_transition_time);
    for (const std::unique_ptr<Decorations::Placed>& placed : decorations_->GetPlaced()) {
        const auto* sprite = static_cast<const norv::lib3d::node::Sprite*>(placed->sprite.get());
        events_->OnDecoration(placed->image, sprite->get_position(), sprite->get_color());
    }
}

void Level::SpawnFromCannons()
{
    if (Shape* shot = Shoot())
        AddShot(shot);
}

Shape* Level::Shoot()
{
    idle_time_ = 0;
    return cannons_->Shoot(root_);
}

void Level::AddShot(Shape* shot)
{
    AddShape(shot, cannons_->GetLastCannon()->GetName().get_name());
}

void Level::AddShape(Shape* shape, const norv::String& from)
{
    shapes_.push_back(shape);
    ++shapes_added_;
    const norv::math::Vector2<float> velocity = shape->GetLinearVelocity();
    events_->OnShapeAdded(*shape, from, std::hypot(velocity.x, velocity.y) * world_->GetPixelsInMeter());
}

void Level::DeleteDyingShapes()
{
    for (auto shape = shapes_.begin(); shape != shapes_.end();) {
        if ((*shape)->IsDying()) {
            delete *shape;
            shape = shapes_.erase(shape);
        } else {
            ++shape;
        }
    }
}

void Level::MakeLinks()
{
    // A pass leaves each near pair linked or refused for the two's kinds,
    // which stay: until a shape moves, comes or goes or a link changes, a
    // new pass would link nothing.
    if (Unchanged(linked_, true))
        return;
    const float reach = Link::Length * Sizes::Instance().GetScale();
    // Pairs in list order, each once, as a walk over every pair would take
    // them; a grid of cells the size of the reach finds the near ones.
    const std::vector<std::pair<Shape*, Shape*>> pairs = NearPairs(shapes_, reach);
    std::vector<Shape*> linked;
    for (const auto& [first, second] : pairs) {
        if (first->CanLinkWith(*second)) {
            links_->Link(first, second);
            linked.push_back(first);
        }
    }
    // Links only join chains here, so a chain's last new link would leave
    // every member with the whole chain's length: grouping each chain once,
    // after the pass, leaves the same with one walk a chain, not one a link.
    RegroupChains(linked);
    linked_.Take(shapes_, FieldMarks());
}

void Level::RegroupChains(const std::vector<Shape*>& shapes)
{
    // A chain is the same from each of its members.
    std::unordered_set<const Shape*> grouped;
    for (Shape* shape : shapes) {
        if (grouped.contains(shape))
            continue;
        shape->OnLinksChanged();
        for (const Shape* member : shape->GetChain())
            grouped.insert(member);
    }
}

FieldSnapshot::Marks Level::FieldMarks() const
{
    return {links_.get(), links_->GetChanges(), shapes_added_, parameters_.minimum_chain_length};
}

bool Level::Unchanged(const FieldSnapshot& snapshot, bool places) const
{
    // Shapes ask the newest manager, which may not be the level's.
    if (LinksManager::Current() != links_.get())
        return false;
    return places ? snapshot.SamePlaces(shapes_, FieldMarks()) : snapshot.SameShapes(shapes_, FieldMarks());
}

void Level::CheckIdle(float dt)
{
    idle_time_ += dt;
    if (idle_time_ > IdleLossTime) {
        // Regrouping reads the list, the links, the kinds and colours and
        // the shortest chain, and writes only each member's chain length and
        // animation speed from them. The others that write those (the link
        // pass, a bomb taking a monster's links, a new picture) come with a
        // link change or a new shape, so on the same field it would write
        // what is there.
        if (!Unchanged(grouped_, false)) {
            RegroupChains({shapes_.begin(), shapes_.end()});
            grouped_.Take(shapes_, FieldMarks());
        }
        const bool collectable = std::any_of(shapes_.begin(), shapes_.end(), [this](const Shape* shape) {
            return shape->GetChainLength() >= parameters_.minimum_chain_length;
        });
        if (!collectable) {
            idle_time_ = 0;
            GameOver(LevelEvents::EndCause::Idle);
        }
    }
    if (idle_time_ > IdleHintTime && !shapes_.empty())
        ShowHints();
}

void Level::ShowHints()
{
    // A chain holds a starred monster or not whichever member asks: one
    // walk a chain.
    std::unordered_set<const Shape*> starred, plain;
    for (Shape* shape : shapes_) {
        const int length = shape->GetChainLength();
        bool starred_chain = false;
        if (shape->IsKind(Shape::CharacterKind) && length >= parameters_.minimum_chain_length) {
            if (!starred.contains(shape) && !plain.contains(shape)) {
                const std::vector<Shape*> chain = shape->GetChain();
                const bool holds = std::any_of(chain.begin(), chain.end(),
                                               [](const Shape* member) { return member->GetKind() == Shape::BornKind; });
                (holds ? starred : plain).insert(chain.begin(), chain.end());
            }
            starred_chain = starred.contains(shape);
        }
        if (starred_chain || length >= parameters_.born_threshold)
            shape->Shake(false);
    }
    idle_time_ = 0;
}

void Level::PlayEffect(int effect)
{
    events_->OnEffect(effect);
    if (services_.play_effect)
        services_.play_effect(effect);
}

void Level::AddScore(int points)
{
    score_.Set(score_.Get() + points);
}

void Level::SetMana(float mana)
{
    if (mana == mana_.Get())
        return;
    mana_.Set(mana);
    events_->OnManaChanged(mana);
}

bool Level::HasEndlessMana()
{
    return PlayerManager::Instance().GetCurrentPlayer().GetPoints() >= endless_mana_points;
}
