#pragma once
// The font descriptions' documents: one element of a known name parsed into
// a loader object from the start of a stream.

#include "norv/resource/resource.h"
#include "norv/xml/object.h"

namespace norv::font {

// False when the document does not load into the target: malformed text, a
// refused attribute or element, another document element. A
// norv::GluckBadResource from a nested load (a face, another font) passes.
bool parse_document(resource::Resource& stream, xml::Object& target, const char* root_name);

} // namespace norv::font
