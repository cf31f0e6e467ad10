#pragma once
// The seven realisation pumps in the application's order: simple textures,
// atlases, cube textures, models in hardware, model data, flip-book frame
// lists, flip-book frames.

#include <functional>

namespace norv::lib3d {

// One pass of every pump sharing one budget: elapsed() answers the seconds
// since the pass began, and each pump stops loading once a load leaves it
// past budget, though it always loads its first pending entry. Answers how
// many entries were pending when visited. Load failures propagate.
int realise_pending(const std::function<double()>& elapsed, double budget);

} // namespace norv::lib3d
