#pragma once
// Where the game reads its content: the archive "data.pak" beside the program,
// then plain files below the program's folder; each asked for the locale
// folder's copy of a name first.

#include <memory>

#include "norv/resource/source.h"

// The resource manager's factory for the game's root source.
std::unique_ptr<norv::resource::Source> ResourceConfiguration();
