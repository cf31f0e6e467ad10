#pragma once
// Everything on the playfield is a shape: a physics circle of radius
// 35 x scale with a picture, living in the level's world. This is what all
// kinds share: age, the out-of-field watch and the death that follows it,
// the feedback shakes, the plain death animation, the chain search over
// links and the factory that turns a level file's shape record into a shape.
// The world owns its shapes; `delete` takes one off the field.

#include <cstdint>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/node.h"
#include "norv/math/vector2.h"
#include "norv/math/vector3.h"
#include "physics/circle.h"
#include "quobble/play/level_loader.h"
#include "quobble/play/level_parameters.h"

// What the out-of-field watch and the deaths ask of a shape. Trackable, so
// an animation or a lightning bolt may hold a shape that dies before it.
class ShapeBehaviour : public norv::Trackable {
public:
    ~ShapeBehaviour() override = default;

    // On: unless a shake runs already, the looping warning shake; off: the
    // warning shake goes.
    virtual void SetShaking(bool on) = 0;
    // Seconds outside the field before the shape dies.
    virtual float GetOutsideTimeLimit() const { return 1.2f; }
    virtual bool IsOutsideField() = 0;
    // Makes the shape ready to die (its links go); false refuses the death
    // for now.
    virtual bool PrepareDeath() = 0;
    virtual void PlayDeathAnimation() = 0;

    // Set once the death animation has started; a dying shape never dies
    // twice, and the level deletes it in the next frame's clean-up.
    bool IsDying() const { return dying_; }
    float GetOutsideTime() const { return outside_time_; }
    bool IsOutside() const { return outside_; }

protected:
    bool dying_ = false;
    float outside_time_ = 0;
    bool outside_ = false;
};

class Shape : public physics::Circle, public ShapeBehaviour {
public:
    // Kinds (GetKind).
    static constexpr int CharacterKind = 0;
    static constexpr int BornKind = 1;
    static constexpr int StoneKind = 2;
    static constexpr int IndestructibleKind = 3;
    static constexpr int RockKind = 4;
    static constexpr int BombKind = 5;
    static constexpr int BottleKind = 6;

    // Takes the parameter block of the running level, or DefaultParameters()
    // when no level runs.
    Shape(physics::World* world, const norv::Atom& name);
    // Removes the picture's animations (finishing them), deletes the picture
    // and leaves the world.
    ~Shape() override;

    // The factory: a level file's shape record, placed at its position
    // (field pixels) without a picture yet. Null for a record it declines:
    // an unknown kind word or category, a colour index outside 0 to 4, an
    // asset name of fewer than five pieces (those two are logged).
    static Shape* Create(const LevelLoader::ShapeRecord& record, physics::World* world);
    // The block shapes made outside a level read (tools and tests).
    static LevelParameters& DefaultParameters();

    // physics::Node
    void OnStep(float dt) override;
    // The attached node becomes the shape's picture.
    void Attach(norv::lib3d::node::Node* scene_node, bool attached) override;

    virtual void OnLinksChanged() {}
    virtual bool CountsInChain() const { return true; }
    // False for shapes already linked.
    virtual bool CanLinkWith(Shape& other);
    // Run on every shape when the level is won.
    virtual void OnLevelFinished() {}
    virtual int GetKind() const = 0;
    virtual bool IsKind(int kind) const { return kind == GetKind(); }
    virtual int GetChainLength() const { return 0; }
    // "Red", "Yellow", ..., "Gray", "Green"; the link sprite's frame.
    virtual norv::String GetColorName() const = 0;
    // Pixels the drawn link stops short of the centre.
    virtual float GetLinkOffset() const = 0;
    // 0 to 4 for the coloured kinds, -1 for the others.
    virtual int GetColourIndex() const { return -1; }

    // ShapeBehaviour
    void SetShaking(bool on) override;
    // The field test for the game definition's window (IsOutsideFieldIn).
    bool IsOutsideField() override;
    bool PrepareDeath() override;
    void PlayDeathAnimation() override;

    // The shape and every shape reached over links that counts as a
    // character of its colour, depth first in link order. The caller owns
    // the vector, not the shapes.
    std::vector<Shape*> GetChain();
    // The first starred monster of the chain, or null.
    Shape* FindStarredInChain();
    // Death by lightning or a bomb: unless dying, when PrepareDeath agrees.
    // Answers whether the shape died now.
    bool Kill();
    // Death in a fish's mouth: the shape flies to the mouth (the fish's
    // sprite plus the offset) and, unless dying, dies when PrepareDeath
    // agrees, as Kill does, so the kinds that refuse death are never eaten.
    void Eat(norv::lib3d::node::Node* fish, const norv::math::Vector3<float>& mouth);
    // Feedback: strong for a refused tap (1 s, amplitude 3, falling), weak
    // for the idle hint (1.5 s, amplitude 2, a sine swell). Nothing while a
    // shake runs.
    void Shake(bool strong);

    // Whether the shape is outside the field shown in a window of that width:
    // a young shape never is; water, the floor, the sides (which widen by the
    // field's offset and the margin beside it while the game screen fits the
    // window) and the top (lower by 75 x scale while the level has mana)
    // bound it. A value on a limit is inside.
    bool IsOutsideFieldIn(unsigned window_width) const;

    bool IsYoung() const { return young_; }
    float GetAge() const { return age_; }
    bool IsShaking() const { return shaking_; }
    // Pixels at the start of the last step; the shakes jitter around it.
    const norv::math::Vector2<float>& GetPreviousPosition() const { return previous_position_; }
    // Where a running shake put the picture last.
    const norv::math::Vector2<float>& GetShakePosition() const { return shake_position_; }
    norv::lib3d::node::Node* GetPicture() const { return picture_; }
    const norv::Atom& GetShapeName() const { return shape_name_; }
    const LevelParameters& GetParameters() const { return *parameters_; }

    // Where the shape flies when it dies: a newborn starred monster's picture
    // or an eating fish's sprite, plus an offset.
    void SetMergeTarget(norv::lib3d::node::Node* target, const norv::math::Vector3<float>& offset);
    norv::lib3d::node::Node* GetMergeTarget() const;
    const norv::math::Vector3<float>& GetMergeOffset() const { return merge_offset_; }

protected:
    // The plain death: a duplicate of the picture plays "monsters/dying.anim".
    void PlayPlainDeath();
    // Parent for pictures "under a layer": the root or one of its direct
    // children of that name; throws norv::Gluck naming the layer when none.
    static norv::lib3d::node::Node* FindLayer(norv::lib3d::node::Node* root, const char* name);

    norv::math::Vector2<float> previous_position_{0, 0};
    norv::math::Vector2<float> shake_position_{0, 0};
    bool shaking_ = false;
    float age_ = 0;
    bool young_ = true;

private:
    void StartShakeAt();

    // The chain search marks the shapes it has taken with its own number.
    std::uint64_t chain_mark_ = 0;
    norv::Atom shape_name_;
    norv::TrackingPointer merge_target_;
    norv::math::Vector3<float> merge_offset_{0, 0, 0};
    norv::lib3d::node::Node* picture_ = nullptr;
    LevelParameters* parameters_;
};
