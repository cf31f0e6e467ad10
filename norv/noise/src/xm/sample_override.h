#pragma once
// A module's sample can be replaced by a sound file of this program's own
// content: "samples/" + instrument name + "_" + sample name, as WAV, MP3 or
// module.

#include "norv/noise/xm/song.h"

namespace norv::noise::xm {

// When the override file opens, fills the sample's data from its first
// channel as 16-bit sound (an 8-bit sample becomes 16-bit; lengths in frames
// stay) and answers true. Modules loaded as overrides look for none of their
// own, so an override cannot load itself without end.
bool load_sample_override(Sample& sample);

} // namespace norv::noise::xm
