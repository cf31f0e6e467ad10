#pragma once

#include <string>

#include "commands.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/root_node.h"

namespace quobble_tool {

// scene NAME [--save] [--camera NODE] [--anim NAME --at SECONDS]: the scene's
// tree, optionally posed by an animation, drawn through a camera and saved
// back. With --save standard output is the saved scene alone; the rest goes
// to standard error.
int scene_command(const Arguments& arguments);

// The first camera of that name among the root's cameras; GluckBadResource
// "Camera not found" naming the scene otherwise.
norv::lib3d::node::Camera& find_camera(norv::lib3d::node::RootNode& root, const std::string& scene,
                                       const std::string& name);

} // namespace quobble_tool
