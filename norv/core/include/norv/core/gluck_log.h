#pragma once
// A failure about to be wrapped in another error is logged first, so its
// reason survives the wrapping.

#include "norv/core/gluck.h"

namespace norv {

// Logs the failure as an error: "In: ", "Description: " and, for a
// GluckBadResource, "Resource: " lines. Without a log it does nothing.
void log_wrapped(const Gluck& inner);

} // namespace norv
