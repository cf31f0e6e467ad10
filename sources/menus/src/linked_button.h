#pragma once
// A button made in code for a node of the screen (a page dot, a level):
// linked to it, so its hit rectangle follows the node, and in the screen's
// control collection, which owns it. It has no name of its own; the
// node keeps its name.

#include "norv/lib3d/node/node.h"

namespace game {
class ScreenSite;
namespace controls {
class Button;
}
} // namespace game

game::controls::Button& AddLinkedButton(game::ScreenSite& site, norv::lib3d::node::Node& node);
