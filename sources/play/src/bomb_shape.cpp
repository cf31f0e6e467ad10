/*
 * Puts a bomb in a monster's place and works out what its explosion catches. MakeFrom gives the
 * bomb the monster's position, colour and links, and CreateSceneNode hangs a looping bomb sprite
 * on the picture. Explode has Blast gather the shapes to kill, going on from bomb to bomb, and
 * hands the finished set to a LightningChain that the animation player runs on the current level.
 */
#include "quobble/play/bomb_shape.h"

#include <memory>
#include <vector>

#include "quobble/kit/animation_player.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/shake_animation.h"
#include "quobble/play/level.h"
#include "quobble/play/lightning_chain.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/turn_tracker.h"
#include "shape_pictures.h"

namespace {

// Just in front of the monster that carries it.
constexpr float BombDepth = -0.5f;
constexpr float ShakeDuration = 1.0f;
constexpr float ShakeAmplitude = 5.0f;

} // namespace

BombShape::BombShape(physics::World* world, const norv::Atom& name, int colour_index)
    : Character(world, name, colour_index)
{
}

BombShape* BombShape::MakeFrom(Shape& monster, physics::World* world)
{
    auto* bomb = new BombShape(world, norv::Atom(), monster.GetColourIndex());
    bomb->SetPosition(monster.GetPixelPosition());
    Level* level = Level::Current();
    // The links move over before the monster is killed, since a shape's death removes the links it
    // still has.
    if (LinksManager* links = LinksManager::Current())
        links->Transfer(&monster, bomb);
    if (level != nullptr)
        level->GetEvents().OnTransfer(monster, *bomb);
    if (monster.Kill() && level != nullptr)
        level->GetEvents().OnDeath(monster, LevelEvents::DeathCause::Replaced);
    bomb->OnLinksChanged();
    return bomb;
}

bool BombShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    if (!Character::CreateSceneNode(root))
        return false;
    norv::lib3d::node::Node* picture = GetPicture();
    norv::lib3d::node::Sprite* bomb = MakeSprite(norv::Atom("Bomb"), picture);
    bomb->set_atlas_frame(norv::FilesystemString("data/shapes/bomb.atlas", true), 0);
    bomb->set_position({0, 0, BombDepth});
    // The shake's centre until the first step sets it.
    previous_position_ = GetPixelPosition();
    AnimationPlayer& player = AnimationPlayer::Instance();
    auto animation = std::make_unique<KeyframeAnimation>(bomb, norv::String("shapes/bomb.anim"));
    animation->SetLoop(true);
    player.Add(bomb, std::move(animation), norv::Atom("Bomb Animation"));
    // The shake is given the address of previous_position_, so its centre moves with the shape,
    // and it must not outlive the bomb.
    auto shake = std::make_unique<ShakeAnimation>(picture, ShakeDuration, ShakeAmplitude, &previous_position_,
                                                  nullptr, false);
    shake->SetLoop(true);
    player.Add(picture, std::move(shake), norv::Atom("BombShake"));
    return true;
}

void BombShape::Explode(TurnTracker& turns)
{
    KillSet kill;
    Blast(turns, kill);
    norv::lib3d::node::Node* picture = GetPicture();
    auto lightning = std::make_unique<LightningChain>(picture != nullptr ? picture->get_parent() : nullptr, turns,
                                                      *this, std::move(kill));
    Level* level = Level::Current();
    if (level == nullptr)
        return;
    // The kill set now belongs to the lightning, so it is read from there, before the lightning
    // itself moves into the player.
    level->GetEvents().OnExplode(*this, lightning->GetPending());
    AnimationPlayer::Instance().Add(level, std::move(lightning), norv::Atom(LightningChain::PlayerName));
}

void BombShape::Blast(TurnTracker& turns, KillSet& kill)
{
    const LinksManager* links = LinksManager::Current();
    const std::vector<Shape*> chain = GetChain();
    // Set before any recursion: two bombs that catch each other would otherwise set each other off
    // without end.
    exploded_ = true;
    ++turns.GetCurrent().bombs_exploded;
    if (links == nullptr)
        return;
    std::vector<Shape*> pending;
    pending.reserve(chain.size());
    // Room for at least the chain and a ring of others around it.
    kill.reserve(kill.size() + 2 * chain.size());
    for (Shape* member : chain) {
        for (Shape* linked : links->GetNeighbours(member)) {
            if (kill.contains(linked))
                continue;
            if (linked->IsKind(CharacterKind)) {
                // The bomb's own chain comes in this way too, its members
                // being linked to each other: a monster of its colour linked
                // to it is one of them.
                std::vector<Shape*> other_chain;
                if (linked->GetColourIndex() != GetColourIndex())
                    other_chain = linked->GetChain();
                // An empty other_chain stands for the bomb's own chain. With a red bomb in a chain
                // of 3 linked to a blue chain of 2, the first red neighbour brings in all 3 reds
                // and the first blue one both blues, so kill holds 5.
                for (Shape* caught : other_chain.empty() ? chain : other_chain) {
                    kill.insert(caught);
                    pending.push_back(caught);
                }
            } else if (!linked->IsDying() && linked->GetKind() != StoneKind &&
                       linked->GetKind() != IndestructibleKind) {
                // Other kinds, rocks for example, are caught alone: their own links are not
                // followed.
                kill.insert(linked);
            }
        }
    }
    // Blast adds to kill as it recurses, so the walk goes over the local pending list, which the
    // recursion leaves alone.
    for (Shape* caught : pending) {
        if (caught->GetKind() == BombKind) {
            auto* bomb = static_cast<BombShape*>(caught);
            if (!bomb->exploded_)
                bomb->Blast(turns, kill);
        }
    }
}
