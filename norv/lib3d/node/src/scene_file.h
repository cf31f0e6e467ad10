#pragma once
// Reading scene resources, shared by the "Children" attribute and
// create_from_resource.

#include "norv/core/filesystem_string.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {

// Parses the whole resource into object. False when the resource is missing,
// does not parse, or is already being read further up this load: a scene
// that includes itself would otherwise recurse without end.
bool load_scene(const FilesystemString& resource, xml::Object& object);

} // namespace norv::lib3d::node
