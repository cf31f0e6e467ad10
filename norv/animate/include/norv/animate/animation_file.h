#pragma once
// ".anim" files: animations read through the resource manager.

#include "norv/animate/animation.h"
#include "norv/core/filesystem_string.h"

namespace norv::animate {

// The animation in the resource of that name (the full name, extension
// included). A missing resource, malformed XML or an element or value the
// animation refuses throws norv::GluckBadResource naming the resource.
Animation load_animation(const FilesystemString& name);

} // namespace norv::animate
