#pragma once
// The pictures the shape kinds make: filtered sprites named after their
// shape.

#include <vector>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"

class Shape;

// The depth of a field object's and a plain monster's picture.
constexpr float PictureDepth = 10.0f;

// A new sprite under parent, with texture filtering on.
norv::lib3d::node::Sprite* MakeSprite(const norv::Atom& name, norv::lib3d::node::Node* parent);
// count sprites of the picture under layer at the shape's picture, each
// further one a little deeper (0.05) and smaller (by 0.1): a monster's
// bubbles or ice. Absolute ones ignore the layer's transform.
std::vector<norv::lib3d::node::Node*> MakeSpriteStack(const Shape& shape, norv::lib3d::node::Node* layer,
                                                      const norv::String& picture, int count, float first_depth,
                                                      bool absolute);
// Deletes the sprites and empties the list.
void DeleteSprites(std::vector<norv::lib3d::node::Node*>& sprites);
// A field object's picture: a sprite of the picture under the root at the
// shape's position and depth 10, moved by the body from now on.
void MakeFieldPicture(Shape& shape, norv::lib3d::node::Node* root, const norv::String& picture);
