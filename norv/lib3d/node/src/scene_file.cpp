#include "scene_file.h"

#include <algorithm>
#include <vector>

#include "norv/core/gluck_log.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"

namespace norv::lib3d::node {

namespace {

struct Load {
    // Open elements and scenes, across every scene of the load.
    int depth = 0;
    int nodes = 0;
    int inclusions = 0;
    // The scenes being read, the top one first.
    std::vector<FilesystemString> scenes;
};

Load& current_load()
{
    static Load load;
    return load;
}

// The top scene is named too when the failure arose in another.
[[noreturn]] void fail_in(const char* where, const String& what, const FilesystemString& scene)
{
    const std::vector<FilesystemString>& scenes = current_load().scenes;
    String description = what;
    if (!scenes.empty() && !(scenes.front() == scene))
        description += " (read through \"Children\" from " + scenes.front().get_text() + ")";
    throw SceneFailure(where, description, scene);
}

// In the scene being read; a plain failure when the load reads none.
[[noreturn]] void fail(const char* where, const String& what)
{
    const std::vector<FilesystemString>& scenes = current_load().scenes;
    if (scenes.empty())
        throw Gluck(where, what);
    fail_in(where, what, scenes.back());
}

// One more level; a load that starts afresh gets a fresh budget.
void enter(const char* where)
{
    Load& load = current_load();
    if (load.depth == max_scene_depth)
        fail(where, String::format("Elements are nested more than %d levels deep", max_scene_depth));
    if (load.depth++ == 0) {
        load.nodes = 0;
        load.inclusions = 0;
    }
}

class Reading {
public:
    explicit Reading(const FilesystemString& scene)
    {
        enter("norv::lib3d::node::load_scene");
        current_load().scenes.push_back(scene);
    }
    ~Reading()
    {
        Load& load = current_load();
        load.scenes.pop_back();
        --load.depth;
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

bool read(const FilesystemString& resource, xml::Object& object)
{
    const Reading reading(resource);
    const auto stream = xml::open_document(resource);
    xml::StreamResource parser(stream.get(), resource);
    try {
        return parser.parse(object);
    } catch (const SceneFailure&) {
        throw;
    } catch (const GluckBadResource& failure) {
        // Another resource the scene needs (a font) failed: its own error
        // ends the load, passing the loads around it.
        if (failure.get_resource() == resource)
            throw;
        throw SceneFailure(failure.get_where(), failure.get_what(), failure.get_resource());
    }
}

} // namespace

bool load_scene(const FilesystemString& resource, xml::Object& object)
{
    return read(resource, object);
}

void include_scene(const char* where, const FilesystemString& resource, xml::Object& object)
{
    Load& load = current_load();
    if (load.inclusions == max_scene_inclusions)
        fail(where, String::format("Scene includes more than %d \"Children\" scenes", max_scene_inclusions));
    ++load.inclusions;
    const auto& scenes = load.scenes;
    if (std::find(scenes.begin(), scenes.end(), resource) != scenes.end())
        fail_in(where, "Scene includes itself through \"Children\"", resource);
    bool loaded = false;
    try {
        loaded = read(resource, object);
    } catch (const SceneFailure&) {
        throw;
    } catch (const Gluck& failure) {
        // Missing or malformed: reported below, as this scene's failure.
        log_wrapped(failure);
    }
    if (!loaded)
        fail_in(where, "error parsing resource", resource);
}

SceneLevel::SceneLevel(const char* where, Kind kind)
{
    enter(where);
    Load& load = current_load();
    if (kind == Kind::node && ++load.nodes > max_scene_nodes) {
        --load.depth;
        fail(where, String::format("Scene holds more than %d nodes", max_scene_nodes));
    }
}

SceneLevel::~SceneLevel()
{
    --current_load().depth;
}

} // namespace norv::lib3d::node
