#pragma once
// What a screen file must provide, found by name when the screen starts: a
// missing part fails there, naming itself, rather than later.

#include "norv/core/atom.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"

namespace game {
class ScreenSite;
namespace controls {
class Button;
class ScrollImpl;
} // namespace controls
} // namespace game

// The screen's Button of that name; otherwise norv::Gluck (where,
// "Unable to find key " + name).
game::controls::Button& FindButton(game::ScreenSite& site, const norv::Atom& name, const char* where);
// The same for the screen's Scroll.
game::controls::ScrollImpl& FindScroll(game::ScreenSite& site, const norv::Atom& name, const char* where);
// The node of that name under the given one (below it at any depth when
// recursive); otherwise norv::Gluck (where, "Node \"NAME\" not found").
norv::lib3d::node::Node& FindNode(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                  const char* where);
// As FindNode, and it must be a Text.
norv::lib3d::node::Text& FindText(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                  const char* where);
// As FindNode, and it must be a Sprite.
norv::lib3d::node::Sprite& FindSprite(norv::lib3d::node::Node& under, const char* name, bool recursive,
                                      const char* where);
