/*
 * Builds the sprites that shapes show. Both makers go through MakeSprite, so their sprites share
 * its filtering; MakeFieldPicture attaches its sprite to the shape, while MakeSpriteStack hands
 * its sprites back to the caller, who can release them with DeleteSprites.
 */
#include "shape_pictures.h"

#include "quobble/play/shape.h"

norv::lib3d::node::Sprite* MakeSprite(const norv::Atom& name, norv::lib3d::node::Node* parent)
{
    auto* sprite = new norv::lib3d::node::Sprite(name, parent);
    sprite->set_filter_texture(true);
    return sprite;
}

namespace {

constexpr float StackDepthStep = 0.05f;
constexpr float StackShrink = 0.1f;

} // namespace

std::vector<norv::lib3d::node::Node*> MakeSpriteStack(const Shape& shape, norv::lib3d::node::Node* layer,
                                                      const norv::String& picture, int count, float first_depth,
                                                      bool absolute)
{
    // The shape must already have a picture, since the stack takes its x and y from it.
    const norv::math::Vector3<float>& at = shape.GetPicture()->get_position();
    std::vector<norv::lib3d::node::Node*> stack;
    for (int i = 0; i < count; ++i) {
        norv::lib3d::node::Sprite* sprite = MakeSprite(shape.GetShapeName(), layer);
        sprite->set_texture(norv::FilesystemString(picture, true), false);
        // Three sprites from depth 5 get sizes 1.0, 0.9 and 0.8 at depths 5.0, 5.05 and 5.1.
        const float size = 1.0f - StackShrink * static_cast<float>(i);
        sprite->set_position({at.x, at.y, first_depth + StackDepthStep * static_cast<float>(i)});
        sprite->set_scale({size, size, 1.0f});
        sprite->set_ignore_parent(absolute);
        stack.push_back(sprite);
    }
    return stack;
}

void DeleteSprites(std::vector<norv::lib3d::node::Node*>& sprites)
{
    for (norv::lib3d::node::Node* sprite : sprites)
        delete sprite;
    // Emptied so that a second call cannot delete the same nodes again.
    sprites.clear();
}

void MakeFieldPicture(Shape& shape, norv::lib3d::node::Node* root, const norv::String& picture)
{
    norv::lib3d::node::Sprite* sprite = MakeSprite(shape.GetShapeName(), root);
    sprite->set_texture(norv::FilesystemString(picture, true), false);
    const norv::math::Vector2<float>& at = shape.GetPixelPosition();
    sprite->set_position({at.x, at.y, PictureDepth});
    shape.Attach(sprite, false);
}
