/*
 * A monster in one or more bubbles that pull it upwards. The bubble sprites belong to a layer of
 * their own, so OnStep moves them after the picture and the destructor deletes them.
 */
#include "quobble/play/bubble_shape.h"

#include <algorithm>

#include "shape_pictures.h"

namespace {

constexpr float BubbleDepth = 9.5f;

} // namespace

BubbleShape::BubbleShape(physics::World* world, const norv::Atom& name, int colour_index, float bubble_count)
    : Character(world, name, colour_index), bubble_count_(bubble_count)
{
    // A bubble rises, the double one twice as hard.
    SetGravityScale(-bubble_count_);
}

BubbleShape::~BubbleShape()
{
    DeleteSprites(bubbles_);
}

bool BubbleShape::CreateSceneNode(norv::lib3d::node::Node* root)
{
    // Looked up first, because a missing layer throws and no picture has been made yet.
    norv::lib3d::node::Node* layer = FindLayer(root, "BubblesLayer");
    if (!Character::CreateSceneNode(root))
        return false;
    // The fraction is cut off, but at least one bubble is drawn: 2.0 gives 2 and 0.5 gives 1.
    const int count = std::max(static_cast<int>(bubble_count_), 1);
    bubbles_ = MakeSpriteStack(*this, layer, "data/shapes/bubble", count, BubbleDepth, true);
    return true;
}

void BubbleShape::OnStep(float dt)
{
    Character::OnStep(dt);
    if (bubbles_.empty())
        return;
    const norv::math::Vector3<float>& at = GetPicture()->get_position();
    for (norv::lib3d::node::Node* bubble : bubbles_)
        bubble->set_position({at.x, at.y, BubbleDepth});
}
