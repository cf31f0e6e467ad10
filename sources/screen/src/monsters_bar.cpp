/*
 * Lines up slot icons along a curve and flies a copy of each collected monster's picture into the
 * next free one. The constructor makes the slots from the star goal and loads the trail; with a
 * goal of 0 it hides the bar and leaves it disabled. OnMonsterCollected hands out the slots in
 * order, counted by collected_, and FlyIntoSlot hangs the copy under the slot's icon and leaves
 * its motion to the AnimationPlayer. Flights clone trail_, so it has to be loaded before the first
 * one; enabled_ keeps calls out of a bar that has none.
 */
#include "quobble/screen/monsters_bar.h"

#include <utility>

#include "norv/lib3d/node/emitter.h"
#include "norv/lib3d/node/factory.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/kit/quartic_in_out_easing.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/character.h"
#include "quobble/screen/hud_node.h"
#include "quobble/screen/monsters_bar_path.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using Vector3 = norv::math::Vector3<float>;

const char monsters_bar_where[] = "MonstersBar::MonstersBar";
const char trail_scene[] = "data/monsters/trail.scene";
constexpr float IconFlightTime = 1.0f;
// A flown monster sits just in front of its slot.
constexpr float SlotDepth = 0.1f;

// The trail scene's "MonsterTrail", its emitter "Monster Trail" directly
// below it paused: the trail of every flight is a running copy of it.
std::unique_ptr<Node> LoadTrail()
{
    const norv::FilesystemString name(trail_scene, true);
    const std::unique_ptr<Node> scene(norv::lib3d::node::create_from_resource(norv::Atom("trail"), nullptr, name));
    Node* trail = scene->find_node(norv::Atom("MonsterTrail"), true);
    // A missing parent, a missing child and a child of another type all end as a null emitter, so
    // the single throw below covers the three.
    Node* child = trail != nullptr ? trail->find_node(norv::Atom("Monster Trail"), false) : nullptr;
    auto* emitter = child != nullptr ? norv::lib3d::node::node_cast<norv::lib3d::node::Emitter>(child) : nullptr;
    if (emitter == nullptr)
        throw norv::GluckBadResource(monsters_bar_where, "Node \"Monster Trail\" not found", name);
    emitter->pause();
    // The scene is destroyed on return, so the trail has to leave it first; the returned pointer
    // then owns the trail.
    scene->remove_child(trail, true);
    return std::unique_ptr<Node>(trail);
}

// How far a slot's monster of that size would stick out past the screen's
// right and top edges, taken back in the slot's own turned frame.
Vector3 PullBack(Sprite& icon, const Node& clone)
{
    // A picture that is no Sprite counts as having no size, so only the slot's own position can
    // reach past an edge.
    const auto* sprite = dynamic_cast<const Sprite*>(&clone);
    const float width = sprite != nullptr ? static_cast<float>(sprite->get_width()) : 0.0f;
    const float height = sprite != nullptr ? static_cast<float>(sprite->get_height()) : 0.0f;
    const Sizes& sizes = Sizes::Instance();
    const Vector3 at = icon.get_world_position();
    // With a slot at x 980, a width of 100 and a screen 1000 wide this gives 980 + 40 - 1000 = 20,
    // so the monster is pulled 20 to the left. A negative result means it fits and moves nothing.
    const float over_x = at.x + 0.4f * width - sizes.GetGameScreenWidth();
    const float over_y = at.y + 0.4f * height - sizes.GetGameScreenHeight();
    const Vector3 offset{over_x > 0 ? -over_x : 0.0f, over_y > 0 ? -over_y : 0.0f, -SlotDepth};
    return offset * norv::math::Matrix4<float>::rotation({0, 0, icon.get_rotation().z});
}

} // namespace

MonstersBar::MonstersBar(Node* root, const LevelParameters& parameters)
    : bar_(&RequireHudNode<Sprite>(root, "MonstersBar", monsters_bar_where))
{
    const int goal = parameters.star_goal;
    if (goal == 0) {
        // Leaves before the placeholder is looked up, so icons_ stays empty and trail_ unset.
        bar_->set_visible(false);
        return;
    }
    enabled_ = true;
    Sprite& placeholder = RequireHudNode<Sprite>(root, "Placeholder", monsters_bar_where);
    placeholder.set_filter_texture(true);
    // Read before the loop below, which moves the placeholder itself as slot 0; the other slots
    // are still placed from this original position.
    const Vector3 origin = placeholder.get_position();
    icons_.push_back(&placeholder);

    const MonstersBarPath path;
    // Starts at 1 because the placeholder is the first slot: a goal of 5 makes four duplicates.
    for (int k = 1; k < goal; ++k)
        icons_.push_back(static_cast<Sprite*>(placeholder.duplicate()));
    const float scale = Sizes::Instance().GetScale();
    const int count = static_cast<int>(icons_.size());
    // Spreads the slots evenly by t: five icons get 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < count; ++i) {
        // A single icon gets 0 / 0, which lands at the curve's end.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        // Slots alternate between the two sides of the curve: even ones move 15 against its
        // normal, odd ones 10 along it, both before scaling.
        const float offset = i % 2 == 0 ? 15.0f : -10.0f;
        const norv::math::Vector2<float> at = path.PositionAt(t);
        const norv::math::Vector2<float> normal = path.NormalAt(t);
        icons_[i]->set_position({(at.x - offset * normal.x) * scale + origin.x,
                                 -(at.y - offset * normal.y) * scale + origin.y, origin.z});
        // The turn grows with the index, slot 0 staying straight; PullBack has to allow for it.
        icons_[i]->set_rotation({0, 0, static_cast<float>(i)});
    }
    trail_ = LoadTrail();
}

MonstersBar::~MonstersBar() = default;

void MonstersBar::OnMonsterCollected(Shape& monster)
{
    // Every slot taken: the level counts the monster, the bar has no room.
    if (!enabled_ || collected_ >= static_cast<int>(icons_.size()))
        return;
    // The colour is recorded and the slot used up even if the monster has no picture to fly.
    collected_colours_.push_back(monster.GetColourIndex());
    Sprite& icon = *icons_[collected_];
    ++collected_;
    if (Node* picture = monster.GetPicture())
        FlyIntoSlot(*picture, monster, icon);
}

void MonstersBar::FlyIntoSlot(Node& picture, Shape& monster, Sprite& icon)
{
    Node* clone = picture.clone();
    icon.add_child(clone, true);
    clone->set_ignore_parent(false);
    // Set after the clone has its new parent, so that it starts where the monster was seen and not
    // at the slot. The depth comes last, since this call sets z as well.
    clone->set_world_position(picture.get_world_position());
    clone->set_world_z(icon.get_world_z() - SlotDepth);

    Node* trail = trail_->clone();
    clone->add_child(trail, true);
    trail->set_world_position(clone->get_world_position() + Vector3{0, 0, 1.0f});

    // Both ends are positions relative to the icon, so the clone must already be attached and
    // placed when they are read.
    auto flight = std::make_unique<MoveAnimation>(clone, IconFlightTime, clone->get_position(), PullBack(icon, *clone));
    flight->SetEasing(std::make_unique<QuarticInOutEasing>());
    auto shrink = std::make_unique<ParallelAnimation>(clone);
    shrink->Add(std::move(flight));
    shrink->Add(std::make_unique<KeyframeAnimation>(clone, norv::String("monsters/monster_reduce.anim")));
    AnimationPlayer& player = AnimationPlayer::Instance();
    player.Add(clone,
               std::make_unique<SequenceAnimation>(
                   std::move(shrink),
                   std::make_unique<KeyframeAnimation>(clone, norv::String("monsters/monster_highlight.anim"))),
               norv::Atom("move"));

    // It goes on playing its look in the slot.
    const auto* character = dynamic_cast<const Character*>(&monster);
    if (character != nullptr && character->GetCreatureAnimation() != nullptr) {
        // The look loops without end, so it is added beside the sequence and not as a step of it.
        auto look = std::make_unique<KeyframeAnimation>(clone, *character->GetCreatureAnimation());
        look->SetLoop(true);
        player.Add(clone, std::move(look), norv::Atom("atlasAnimation"));
    }
}
