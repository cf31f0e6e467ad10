#pragma once
// Reading scene resources, shared by create_from_resource and the "Children"
// attribute.
//
// One load, from its top scene through every scene it includes, has a budget:
// at most max_scene_nodes nodes, max_scene_inclusions "Children" scenes and
// max_scene_depth levels of elements and included scenes together, so that a
// few small files can neither expand into millions of nodes nor nest deep
// enough to overflow the stack. A load runs while any of its levels is open.
// Main thread only.

#include "norv/core/filesystem_string.h"
#include "norv/core/gluck.h"
#include "norv/xml/object.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

// The game's largest scene holds a few hundred nodes.
constexpr int max_scene_nodes = 100000;
constexpr int max_scene_inclusions = 1000;
// As deep as one XML document may nest, now across the scenes it includes.
constexpr int max_scene_depth = xml::StreamResourceImpl::max_nesting;

// A failure that names the scene it arose in, and the load's top scene when
// that is another. It passes the loads around it unchanged.
class SceneFailure : public GluckBadResource {
public:
    using GluckBadResource::GluckBadResource;
};

// Parses the top scene of a load into object. False when the resource is
// missing or does not parse (or throws what the parser throws); throws
// SceneFailure when the load runs out of budget, and with the other
// resource's own where, what and name when one that the scene needs (a
// font) fails.
bool load_scene(const FilesystemString& resource, xml::Object& object);

// Parses a scene that a "Children" attribute names into object. Throws
// SceneFailure naming that scene when it is missing, does not parse or
// includes itself, and naming the scene being read when the load runs out of
// budget.
void include_scene(const char* where, const FilesystemString& resource, xml::Object& object);

// Held while one element of the load is read: a level deeper, and for a node
// element, one node more. Throws SceneFailure beyond the budget.
class SceneLevel {
public:
    enum class Kind { merge, node };

    SceneLevel(const char* where, Kind kind);
    ~SceneLevel();
    SceneLevel(const SceneLevel&) = delete;
    SceneLevel& operator=(const SceneLevel&) = delete;
};

} // namespace norv::lib3d::node
