/*
 * Carries a shape through its life on the field: its picture, the time it spends outside, its
 * shaking, its links and its death. OnStep drives the outside check and can end in death; Kill and
 * Eat are the other ways there. Each of the three asks PrepareDeath, which unlinks the shape, then
 * plays the animation and sets dying_, which bars a second death. The level and the links manager
 * may be absent, so their users test for null first.
 */
#include "quobble/play/shape.h"

#include <algorithm>
#include <list>
#include <memory>
#include <utility>

#include "norv/core/gluck.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/shake_animation.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/play/links_manager.h"

namespace {

const norv::Atom& ShakeName()
{
    static const norv::Atom name("shake");
    return name;
}

// Outside a level the shared defaults stand in, so parameters_ is never null and IsOutsideFieldIn
// reads it unchecked.
LevelParameters* CurrentParameters()
{
    Level* level = Level::Current();
    return level != nullptr ? &level->GetParameters() : &Shape::DefaultParameters();
}

} // namespace

Shape::Shape(physics::World* world, const norv::Atom& name)
    : physics::Circle(world, 35 * Sizes::Instance().GetScale(), {0, 0}), shape_name_(name),
      parameters_(CurrentParameters())
{
    SetOwner(this);
    SetWorldFrameWriteBack(false);
}

Shape::~Shape()
{
    if (picture_ == nullptr)
        return;
    // Entries are kept by address, so they go even when the scene took the
    // picture first; only a live picture is deleted here.
    norv::lib3d::node::Node* live = GetSceneNode() == picture_ ? picture_ : nullptr;
    if (AnimationPlayer::Exists())
        AnimationPlayer::Instance().RemoveTarget(picture_);
    delete live;
}

LevelParameters& Shape::DefaultParameters()
{
    static LevelParameters parameters;
    return parameters;
}

void Shape::Attach(norv::lib3d::node::Node* scene_node, bool attached)
{
    // Kept beside the base's own node pointer: when the two differ, the destructor knows that the
    // scene already took the picture.
    picture_ = scene_node;
    physics::Circle::Attach(scene_node, attached);
}

void Shape::OnStep(float dt)
{
    // Shake animations are given this field's address, so it has to be refreshed on each step,
    // whether the shape is inside or outside.
    previous_position_ = GetPixelPosition();
    if (IsOutsideField()) {
        if (!outside_) {
            outside_ = true;
            SetShaking(true);
        }
        outside_time_ += dt;
        // PrepareDeath stands last because it unlinks the shape: the short circuit keeps it from
        // running before the limit has passed or once the shape is dying.
        if (GetOutsideTimeLimit() < outside_time_ && !dying_ && PrepareDeath()) {
            PlayDeathAnimation();
            dying_ = true;
            if (Level* level = Level::Current())
                level->GetEvents().OnDeath(*this, LevelEvents::DeathCause::Outside);
        }
    } else {
        if (outside_) {
            outside_ = false;
            SetShaking(false);
        }
        // Coming back clears the clock, so the limit applies to one unbroken stay: two seconds
        // out, a return and two more count as two, not four.
        outside_time_ = 0;
    }
    age_ += dt;
    // A young shape never counts as outside. The flag changes after the check above, so the step
    // that reaches 3 seconds is still exempt.
    young_ = age_ < 3.0f;
}

bool Shape::CanLinkWith(Shape& other)
{
    const LinksManager* links = LinksManager::Current();
    return links == nullptr || !links->AreLinked(this, &other);
}

void Shape::SetShaking(bool on)
{
    if (!on) {
        if (picture_ != nullptr && AnimationPlayer::Exists())
            AnimationPlayer::Instance().Remove(ShakeName(), picture_);
        shaking_ = false;
        return;
    }
    if (shaking_)
        return;
    shaking_ = true;
    if (GetSceneNode() == nullptr)
        return;
    StartShakeAt();
    auto shake = std::make_unique<ShakeAnimation>(picture_, 1.0f, 3.0f, &previous_position_, &shake_position_, false);
    shake->SetLoop(true);
    AnimationPlayer::Instance().Add(picture_, std::move(shake), ShakeName());
}

bool Shape::IsOutsideField()
{
    return IsOutsideFieldIn(Sizes::GetWindowSize().width);
}

bool Shape::IsOutsideFieldIn(unsigned window_width) const
{
    if (young_)
        return false;
    const Sizes& sizes = Sizes::Instance();
    // The field sits at its offset in a window that holds the whole screen,
    // with the rest of the screen beside it as a margin.
    const bool screen_fits = !(double{sizes.GetGameScreenWidth()} > static_cast<double>(window_width));
    const float offset = screen_fits ? sizes.GetFieldOffsetXSetting() : 0.0f;
    const float margin =
        screen_fits ? sizes.GetGameScreenWidth() - sizes.GetGameFieldWidth() - sizes.GetFieldOffsetXSetting() : 0.0f;
    const LevelParameters& parameters = *parameters_;
    const norv::math::Rect<float>& field = parameters.field_rectangle;
    // Room for the mana bar at the top.
    const float top_margin = parameters.level_energy > 0 ? 75 * sizes.GetScale() : 0.0f;
    const float x = GetPixelPosition().x;
    const float y = GetPixelPosition().y;
    // With a screen 1000 wide, a field 700 wide and an offset of 200, the margin is 100, so x may
    // run from field.x - 200 to field.x + 800. When the window is narrower than the screen both
    // are 0 and the field's own edges count. The lower bound for y is the higher of the water and
    // field.y; a position exactly on a bound is inside.
    return *parameters.water_level > y || field.y > y || field.x - offset > x ||
           field.x - offset + (field.width + offset + margin) < x || field.y + field.height - top_margin < y;
}

bool Shape::PrepareDeath()
{
    if (LinksManager* links = LinksManager::Current())
        links->RemoveShape(this);
    return true;
}

void Shape::PlayDeathAnimation()
{
    PlayPlainDeath();
}

void Shape::PlayPlainDeath()
{
    if (GetSceneNode() == nullptr)
        return;
    // The dying animation runs on a duplicate, because the destructor may delete picture_ before
    // the animation has ended.
    norv::lib3d::node::Node* copy = picture_->duplicate();
    AnimationPlayer::Instance().Add(copy, std::make_unique<KeyframeAnimation>(copy, "monsters/dying.anim", true),
                                    norv::Atom("dying"));
}

// Answers this shape first, then the characters of its colour reachable through links, in walk
// order. If A links to B and C, and B also to D, all of one colour, the result is A, B, D, C. A
// shape of another colour or kind is neither added nor walked through.
std::vector<Shape*> Shape::GetChain()
{
    std::vector<Shape*> chain{this};
    const LinksManager* links = LinksManager::Current();
    if (links == nullptr)
        return chain;
    const int colour = GetColourIndex();
    // Depth first: each level of the walk remembers where it is in its
    // shape's link list.
    using Position = std::list<Shape*>::const_iterator;
    std::vector<std::pair<Position, Position>> walk;
    static std::uint64_t searches = 0;
    // A fresh number for each search means that marks left by earlier searches need no clearing.
    const std::uint64_t mark = ++searches;
    chain_mark_ = mark;
    const std::list<Shape*>& first = links->GetNeighbours(this);
    walk.emplace_back(first.begin(), first.end());
    while (!walk.empty()) {
        auto& [next, end] = walk.back();
        if (next == end) {
            walk.pop_back();
            continue;
        }
        // The position moves on before the emplace_back below, which may reallocate walk and leave
        // next and end dangling.
        Shape* shape = *next++;
        if (shape->chain_mark_ == mark || !shape->IsKind(CharacterKind) || shape->GetColourIndex() != colour)
            continue;
        shape->chain_mark_ = mark;
        chain.push_back(shape);
        const std::list<Shape*>& neighbours = links->GetNeighbours(shape);
        walk.emplace_back(neighbours.begin(), neighbours.end());
    }
    return chain;
}

Shape* Shape::FindStarredInChain()
{
    for (Shape* shape : GetChain()) {
        if (shape->GetKind() == BornKind)
            return shape;
    }
    return nullptr;
}

// Answers whether this call did the killing. No OnDeath event is raised here, unlike in OnStep and
// Eat.
bool Shape::Kill()
{
    if (dying_ || !PrepareDeath())
        return false;
    PlayDeathAnimation();
    dying_ = true;
    return true;
}

void Shape::Eat(norv::lib3d::node::Node* fish, const norv::math::Vector3<float>& mouth)
{
    // Set before the animation, since an override of PlayDeathAnimation such as RockShape's reads
    // it. It is stored even when the shape is already dying.
    SetMergeTarget(fish, mouth);
    if (dying_ || !PrepareDeath())
        return;
    PlayDeathAnimation();
    dying_ = true;
    if (Level* level = Level::Current())
        level->GetEvents().OnDeath(*this, LevelEvents::DeathCause::Eaten);
}

void Shape::Shake(bool strong)
{
    if (shaking_ || GetSceneNode() == nullptr)
        return;
    StartShakeAt();
    // Strong: a second of falling amplitude 3; weak: a swell of 1.5 s, 2.
    auto shake = std::make_unique<ShakeAnimation>(picture_, strong ? 1.0f : 1.5f, strong ? 3.0f : 2.0f,
                                                  &previous_position_, &shake_position_, strong);
    // The shape may be gone when the shake ends, so the callback holds a tracking pointer and does
    // nothing once that gives null.
    shake->SetFinishCallback([alive = norv::TrackingPointer(this)](BaseAnimation*) {
        if (norv::Trackable* shape = alive.get())
            static_cast<Shape*>(static_cast<ShapeBehaviour*>(shape))->shaking_ = false;
    });
    AnimationPlayer::Instance().Add(picture_, std::move(shake), ShakeName());
    shaking_ = true;
}

void Shape::StartShakeAt()
{
    // Links meet a shaking shape at its shake position, which has no jitter
    // until the shake's first update.
    shake_position_ = previous_position_;
}

void Shape::SetMergeTarget(norv::lib3d::node::Node* target, const norv::math::Vector3<float>& offset)
{
    merge_target_.assign(target);
    merge_offset_ = offset;
}

norv::lib3d::node::Node* Shape::GetMergeTarget() const
{
    return static_cast<norv::lib3d::node::Node*>(merge_target_.get());
}

// Looks at the root and its direct children, no deeper, and throws when neither matches, so the
// result is never null.
norv::lib3d::node::Node* Shape::FindLayer(norv::lib3d::node::Node* root, const char* name)
{
    const norv::Atom layer(name);
    if (root->get_name() == layer)
        return root;
    for (norv::lib3d::node::Node* child : root->get_children()) {
        if (child->get_name() == layer)
            return child;
    }
    throw norv::Gluck("Shape::FindLayer", norv::String("Node \"") + name + "\" not found");
}
