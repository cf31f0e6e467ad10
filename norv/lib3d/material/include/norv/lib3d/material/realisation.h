#pragma once
// The realisation pumps of the material caches, in the application's
// pumping order: simple textures, atlases, cube textures, flip-book frame
// lists, flip-book frames. Each walks its cache in key order and loads every
// rep that is not realised.

namespace norv::lib3d::material {

// One pass of every pump; answers how many reps were pending when visited
// (those realised by this pass included). Load failures propagate.
int realise_pending();

} // namespace norv::lib3d::material
