#pragma once
// Where a hint's framed text box lies, for the blocker over it.

#include <optional>

#include "game/controls/control_impl.h"
#include "norv/lib3d/node/node.h"

// The world x and y of the box origin of the scene's "Frame" (searched
// through the whole scene) and the box's width and height; none when the
// scene has no "Frame" that is a built TutorialNode.
std::optional<game::controls::SetRect> FindFrameBox(norv::lib3d::node::Node* scene);
